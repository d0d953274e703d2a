# The translations are complete and up to date: lupdate, run on the sources as the
# update_translations target runs it but into copies of translations/*.ts, changes nothing and
# leaves no text unfinished. Arguments: LUPDATE, LUPDATE_OPTIONS (those of update_translations,
# separated by blanks), PROJECT_IN (the project file CMake wrote for lupdate), GENERATOR (Qt's
# GenerateLUpdateProject.cmake), SOURCE_DIR, WORK_DIR.
cmake_policy(SET CMP0007 NEW)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DIN_FILE=${PROJECT_IN}" "-DOUT_FILE=${WORK_DIR}/project.json"
            -P "${GENERATOR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The lupdate project could not be made")
endif()
file(GLOB committed "${SOURCE_DIR}/translations/*.ts")
set(copies)
foreach(ts IN LISTS committed)
    get_filename_component(name "${ts}" NAME)
    configure_file("${ts}" "${WORK_DIR}/${name}" COPYONLY)
    list(APPEND copies "${WORK_DIR}/${name}")
endforeach()
separate_arguments(options UNIX_COMMAND "${LUPDATE_OPTIONS}")
execute_process(
    COMMAND "${LUPDATE}" -project "${WORK_DIR}/project.json" ${options} -ts ${copies}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed")
endif()
set(faults 0)
foreach(ts IN LISTS committed)
    get_filename_component(name "${ts}" NAME)
    file(READ "${ts}" before)
    file(READ "${WORK_DIR}/${name}" after)
    if(NOT before STREQUAL after)
        message(SEND_ERROR "${name} is not up to date with the sources (texts new or gone): run "
                           "`cmake --build build --target update_translations` and translate")
        math(EXPR faults "${faults} + 1")
    endif()
    # Semicolons would split CMake's lists: they are set aside while the entries are listed.
    string(REPLACE ";" "<semicolon>" flat "${after}")
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n\r\t]*(<[a-z]+>[^<]*</[a-z]+>[ \n\r\t]*)*<translation type=\"(unfinished|vanished|obsolete)\"" open "${flat}")
    list(LENGTH open count)
    if(count GREATER 0)
        message(SEND_ERROR "${name}: ${count} text(s) unfinished or gone")
        foreach(entry IN LISTS open)
            string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" text "${entry}")
            string(REPLACE "<semicolon>" ";" text "${text}")
            message("  ${text}")
        endforeach()
        math(EXPR faults "${faults} + 1")
    endif()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "The translations are incomplete")
endif()
