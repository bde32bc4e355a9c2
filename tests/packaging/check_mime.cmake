# cmake -DMIME_XML=<labmatch-mime.xml> -DSCRATCH=<folder> -P check_mime.cmake
# Builds a MIME database of the system's types and ours in a scratch data folder,
# as update-mime-database builds it once the package is installed, and asks xdg-mime,
# as a desktop would, the type of a file of each kind. The database stays for
# the program's own look (packaging_types_tests).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/home ${SCRATCH}/config ${SCRATCH}/files ${SCRATCH}/share/mime/packages)
file(GLOB system_types /usr/share/mime/packages/*.xml)
file(COPY ${system_types} DESTINATION ${SCRATCH}/share/mime/packages)
file(COPY_FILE ${MIME_XML} ${SCRATCH}/share/mime/packages/labmatch.xml)
find_program(UPDATE_MIME_DATABASE update-mime-database REQUIRED)
find_program(XDG_MIME xdg-mime REQUIRED)
execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${SCRATCH}/share/mime
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "[Ee]rror|[Ww]arning")
    message(FATAL_ERROR "update-mime-database:\n${out}")
endif()

# name | contents | expected type. The globs alone, whatever the text; the first
# word alone, without a name's help; and what is neither.
set(cases
    "chart.ti1|# a target\n|text/x-cgats"
    "chart.ti2|# a target\n|text/x-cgats"
    "chart.ti3|# a target\n|text/x-cgats"
    "chart.cie|# a target\n|text/x-cgats"
    "chart.it8|# a target\n|text/x-cgats"
    "chart.cgats|# a target\n|text/x-cgats"
    "CHART.TI3|# a target\n|text/x-cgats"
    "cgats17|CGATS.17\nNUMBER_OF_FIELDS 1\n|text/x-cgats"
    "it87|IT8.7/2\nNUMBER_OF_FIELDS 1\n|text/x-cgats"
    "cti1|CTI1\n|text/x-cgats"
    "cti2|CTI2\n|text/x-cgats"
    "cti3|CTI3   \n\nDESCRIPTOR \"chart\"\n|text/x-cgats"
    "prose|The CGATS committee wrote CGATS.17.\n|text/plain"
    "indented|  CGATS.17\n|text/plain"
    "palette.cxf|<?xml version=\"1.0\"?>\n<x/>\n|application/x-cxf"
    "cxf3|<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"/>\n|application/x-cxf")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 contents)
    list(GET case 2 expected)
    string(REPLACE "\\n" "\n" contents "${contents}")
    file(WRITE ${SCRATCH}/files/${name} "${contents}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${SCRATCH}/home
            XDG_DATA_DIRS=${SCRATCH}/share XDG_CONFIG_HOME=${SCRATCH}/config
            --unset=XDG_CURRENT_DESKTOP --unset=DESKTOP_SESSION --unset=KDE_FULL_SESSION --unset=GNOME_DESKTOP_SESSION_ID
            ${XDG_MIME} query filetype ${SCRATCH}/files/${name}
        RESULT_VARIABLE rc OUTPUT_VARIABLE type ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0 OR NOT type STREQUAL expected)
        string(APPEND failures "${name}: '${type}' (${err}), expected ${expected}\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "xdg-mime query filetype:\n${failures}")
endif()
