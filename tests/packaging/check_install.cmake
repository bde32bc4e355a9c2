# cmake -DBUILD=<build dir> -DVERSION=<project version> -DLIBDIR=<library folder> -DFIXTURES=<fixtures>
#       -DAPP_ID=<application id> -DICON_SIZES=<sizes> -P check_install.cmake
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
    ${LIBDIR}/labmatch/labmatch-report.so
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/mime/packages/labmatch.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/labmatch/Info.plist)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f IN LISTS expected)
    if(NOT EXISTS ${prefix}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
# Each rendering has the size its folder names (the PNG header's width and height).
foreach(size IN LISTS ICON_SIZES)
    file(READ ${prefix}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png header OFFSET 16 LIMIT 8 HEX)
    math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hex}" 2 -1 hex)
    string(LENGTH "${hex}" digits)
    math(EXPR pad "8 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    if(NOT header STREQUAL "${zeros}${hex}${zeros}${hex}")
        message(FATAL_ERROR "the ${size}x${size} icon is not ${size} pixels square: ${header}")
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
if(NOT plist MATCHES "<key>CFBundleIdentifier</key>[ \t\r\n]*<string>${APP_ID}</string>")
    message(FATAL_ERROR "Info.plist does not carry the application id ${APP_ID}")
endif()
if(plist MATCHES "@")
    message(FATAL_ERROR "Info.plist has an unconfigured variable")
endif()

file(STRINGS ${prefix}/share/applications/${APP_ID}.desktop desktop)
foreach(line "Exec=labmatch %F" "Icon=${APP_ID}" "MimeType=application/x-cxf;text/x-cgats;")
    if(NOT line IN_LIST desktop)
        message(FATAL_ERROR "desktop entry lacks '${line}'")
    endif()
endforeach()

# The tools below are optional; each check runs when its tool is present.

find_program(XMLLINT xmllint)
if(XMLLINT)
    execute_process(COMMAND ${XMLLINT} --noout
            ${prefix}/share/mime/packages/labmatch.xml
            ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
            ${prefix}/share/icons/hicolor/scalable/apps/${APP_ID}.svg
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
       OR NOT EXISTS ${prefix}/share/mime/application/x-cxf.xml OR NOT EXISTS ${prefix}/share/mime/text/x-cgats.xml)
        message(FATAL_ERROR "update-mime-database:\n${out}")
    endif()
endif()

file(REMOVE_RECURSE ${prefix})
