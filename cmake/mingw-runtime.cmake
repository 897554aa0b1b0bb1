# DRILL_MINGW_RUNTIME: the compiler's runtime libraries, with their full paths. The program's
# folder carries them, and runs under Wine find them where they are.
set(DRILL_MINGW_RUNTIME)
foreach(library libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
        message(FATAL_ERROR "The compiler does not know where ${library} is")
    endif()
    get_filename_component(runtime_path ${runtime_path} REALPATH)
    list(APPEND DRILL_MINGW_RUNTIME ${runtime_path})
endforeach()
