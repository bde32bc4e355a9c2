# cmake -DDESKTOP=<desktop entry> -DMETAINFO=<AppStream metadata> -P check_metadata.cmake
# The desktop entry and the AppStream metadata as the desktop's tools judge them:
# not a hint, a warning or (with the pedantic checks) a remark.
cmake_minimum_required(VERSION 3.25)
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${DESKTOP} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${METAINFO}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EWIP]: ")
    message(FATAL_ERROR "appstreamcli validate:\n${out}")
endif()

# One id names the entry, the icon and the metadata; and the metadata launches the entry.
get_filename_component(id ${DESKTOP} NAME_WLE)
file(STRINGS ${DESKTOP} icon REGEX "^Icon=")
file(READ ${METAINFO} metainfo)
if(NOT icon STREQUAL "Icon=${id}" OR NOT metainfo MATCHES "<id>${id}</id>"
   OR NOT metainfo MATCHES "<launchable type=\"desktop-id\">${id}.desktop</launchable>")
    message(FATAL_ERROR "the desktop entry, its icon and the metadata are not all ${id}")
endif()
# The types the entry opens are those the metadata says it provides.
file(READ ${DESKTOP} desktop)
string(REGEX MATCH "\nMimeType=([^\n]*);\n" types "${desktop}")
set(types "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "<mediatype>[^<]*</mediatype>" provided "${metainfo}")
string(REGEX REPLACE "</?mediatype>" "" provided "${provided}")
if(NOT types STREQUAL provided OR NOT "text/x-cgats" IN_LIST types OR NOT "application/x-cxf" IN_LIST types)
    message(FATAL_ERROR "the entry opens '${types}', the metadata provides '${provided}'")
endif()
