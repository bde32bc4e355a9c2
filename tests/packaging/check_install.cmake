# cmake -DBUILD=<build dir> -DVERSION=<project version> -DLIBDIR=<library folder> -DFIXTURES=<fixtures>
#       -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
set(prefix ${BUILD}/packaging_install_test)
file(REMOVE_RECURSE ${prefix})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (is labmatch built?):\n${err}")
endif()

set(expected
    bin/labmatch
    ${LIBDIR}/labmatch/labmatch-window.so
    ${LIBDIR}/labmatch/labmatch-on-demand.so
    share/applications/labmatch.desktop
    share/mime/packages/labmatch-cxf.xml
    share/icons/hicolor/scalable/apps/labmatch.svg
    share/labmatch/Info.plist)
foreach(f IN LISTS expected)
    if(NOT EXISTS ${prefix}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()

# The installed command finds its window module and paints the window.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LABMATCH_QUIT_AFTER_FIRST_PAINT=1
        XDG_CONFIG_HOME=${prefix}/config XDG_RUNTIME_DIR=${prefix}/runtime
        ${prefix}/bin/labmatch ${FIXTURES}/reference.cxf ${FIXTURES}/sample.cxf
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed labmatch did not open its window:\n${err}")
endif()

file(READ ${prefix}/share/labmatch/Info.plist plist)
if(NOT plist MATCHES "<key>CFBundleShortVersionString</key>[ \t\r\n]*<string>${VERSION}</string>")
    message(FATAL_ERROR "Info.plist does not carry version ${VERSION}")
endif()
if(plist MATCHES "@")
    message(FATAL_ERROR "Info.plist has an unconfigured variable")
endif()

file(STRINGS ${prefix}/share/applications/labmatch.desktop desktop)
foreach(line "Exec=labmatch %F" "Icon=labmatch" "MimeType=application/x-cxf;")
    if(NOT line IN_LIST desktop)
        message(FATAL_ERROR "desktop entry lacks '${line}'")
    endif()
endforeach()

# The tools below are optional; each check runs when its tool is present.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/labmatch.desktop
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "desktop-file-validate:\n${out}")
    endif()
endif()

find_program(XMLLINT xmllint)
if(XMLLINT)
    execute_process(COMMAND ${XMLLINT} --noout
            ${prefix}/share/mime/packages/labmatch-cxf.xml
            ${prefix}/share/icons/hicolor/scalable/apps/labmatch.svg
            ${prefix}/share/labmatch/Info.plist
        RESULT_VARIABLE rc ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "xmllint:\n${out}")
    endif()
endif()

find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
    execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${prefix}/share/mime
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0 OR out MATCHES "[Ee]rror|[Ww]arning"
       OR NOT EXISTS ${prefix}/share/mime/application/x-cxf.xml)
        message(FATAL_ERROR "update-mime-database:\n${out}")
    endif()
endif()

file(REMOVE_RECURSE ${prefix})
