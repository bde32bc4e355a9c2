# Runs lupdate over the sources into a copy of the .ts file and fails on any
# message left unfinished or vanished from the sources, naming each:
#   cmake -DLUPDATE=<lupdate> -DTS=<file.ts> -DSOURCES=<list file> -DSCRATCH=<folder> -P check_translations.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
get_filename_component(name ${TS} NAME)
file(COPY ${TS} DESTINATION ${SCRATCH})
execute_process(COMMAND ${LUPDATE} -locations none @${SOURCES} -ts ${SCRATCH}/${name}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${output}")
endif()

file(READ ${SCRATCH}/${name} updated)
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"(unfinished|vanished|obsolete)\"" untranslated "${updated}")
if(untranslated)
    list(LENGTH untranslated count)
    string(REPLACE ";" "\n" untranslated "${untranslated}")
    message(FATAL_ERROR "${untranslated}\n${count} messages of ${name} are unfinished or vanished; "
                        "run `cmake --build <build> --target update_translations` and translate them")
endif()
message(STATUS "Every message of ${name} is translated")
