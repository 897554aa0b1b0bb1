# Started with no display the program says so in one line on standard error and exits with 1:
# no abort, no core dump.
foreach(display "" ":no-such-display")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            DISPLAY=${display} ${PROGRAM}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 30)
    string(STRIP "${err}" err)
    string(REGEX MATCHALL "\n" newlines "${err}")
    list(LENGTH newlines extraLines)
    if(NOT status EQUAL 1)
        message(FATAL_ERROR "DISPLAY='${display}': exit status '${status}', expected 1; stderr: ${err}")
    endif()
    if(NOT err MATCHES "^pythagoras-drill: ")
        message(FATAL_ERROR "DISPLAY='${display}': unexpected message: ${err}")
    endif()
    if(NOT extraLines EQUAL 0)
        message(FATAL_ERROR "DISPLAY='${display}': more than one line: ${err}")
    endif()
    message(STATUS "DISPLAY='${display}': ${err}")
endforeach()
