# The window's path takes no arguments of its own: a stray one gets one line on standard error
# naming it, status 2 and nothing on standard output, and the program ends by itself without
# opening the window (a window would keep it running until the timeout). Without a runtime folder
# the toolkit has something to say while it starts; that stays unsaid here.
set(cases "foo" "foo,bar" "-stray" "drill.pdf")
foreach(arguments IN LISTS cases)
    string(REPLACE "," ";" arguments "${arguments}")
    list(GET arguments 0 first)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen ${PROGRAM} ${arguments}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 20)
    string(REGEX MATCHALL "\n" newlines "${err}")
    list(LENGTH newlines lines)
    set(what "pythagoras-drill ${arguments}")
    if(NOT status STREQUAL "2")
        message(FATAL_ERROR "${what}: exit status '${status}', expected 2; stderr: ${err}")
    endif()
    if(NOT lines EQUAL 1 OR NOT err MATCHES "\n$")
        message(FATAL_ERROR "${what}: expected one line on stderr, got ${lines}: ${err}")
    endif()
    if(NOT err MATCHES "^pythagoras-drill: " OR NOT err MATCHES "${first}")
        message(FATAL_ERROR "${what}: the line does not name the argument: ${err}")
    endif()
    if(NOT out STREQUAL "")
        message(FATAL_ERROR "${what}: wrote to standard output: ${out}")
    endif()
    message(STATUS "${what}: ${err}")
endforeach()
