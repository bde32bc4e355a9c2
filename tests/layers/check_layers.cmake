# Checks that each folder's code includes only what lies below it:
#   cmake -DROOT=<source tree> -P check_layers.cmake
# Prints every include that breaks a rule and fails when there is one.

cmake_minimum_required(VERSION 3.25)

# Each folder with what it must never include. A file belongs to the longest
# folder that holds it (Common/gui/ before Common/).
set(project_folders app cli window report views standards comparison documents Common platform xml color)
set(qt_gui_headers "<QtGui/" "<QtWidgets/" "<QtPrintSupport/")

# folder | the folders it never includes | "gui": no Qt Gui or Widgets | "qt": nothing of Qt
set(rules
    "color|app,cli,window,report,views,standards,comparison,documents,Common,platform,xml|gui|qt"
    "xml|app,cli,window,report,views,standards,comparison,documents,Common,platform|gui|"
    "platform|app,cli,window,report,views,standards,comparison,documents,Common,platform/gui|gui|"
    "platform/gui|app,cli,window,report,views,standards,comparison,documents,Common||"
    "Common|app,cli,window,report,views,standards,comparison,documents,Common/gui,platform/gui|gui|"
    "Common/gui|app,cli,window,report,views,standards,comparison,documents||"
    "documents|app,cli,window,report,views,standards,comparison,Common,platform/gui|gui|"
    "comparison|app,cli,window,report,views,standards,Common,platform/gui|gui|"
    "standards|app,cli,window,report,views,Common,platform/gui|gui|"
    "cli|app,window,report,views,Common/gui,platform/gui|gui|"
    "report|app,cli,window,views||"
    "views|app,cli,window,report,standards,comparison||"
    "window|app,cli||"
)

function(folder_of relative out)
    set(best "")
    foreach(rule IN LISTS rules)
        string(REPLACE "|" ";" parts "${rule}")
        list(GET parts 0 folder)
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" best_length)
        if(relative MATCHES "^${folder}/" AND length GREATER best_length)
            set(best "${folder}")
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(rule_of folder out_forbidden out_gui out_qt)
    foreach(rule IN LISTS rules)
        string(REPLACE "|" ";" parts "${rule}")
        list(GET parts 0 name)
        if(name STREQUAL folder)
            list(GET parts 1 forbidden)
            list(GET parts 2 gui)
            list(GET parts 3 qt)
            string(REPLACE "," ";" forbidden "${forbidden}")
            set(${out_forbidden} "${forbidden}" PARENT_SCOPE)
            set(${out_gui} "${gui}" PARENT_SCOPE)
            set(${out_qt} "${qt}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

if(NOT ROOT)
    message(FATAL_ERROR "Give the source tree: -DROOT=<folder>")
endif()

set(broken 0)
foreach(top IN LISTS project_folders)
    file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
    foreach(relative IN LISTS sources)
        folder_of("${relative}" folder)
        if(folder STREQUAL "")
            continue()
        endif()
        rule_of("${folder}" forbidden gui qt)
        file(STRINGS "${ROOT}/${relative}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" target "${line}")
            string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" name "${target}")
            set(fault "")
            foreach(other IN LISTS forbidden)
                if(name MATCHES "^${other}/")
                    set(fault "${folder}/ may not include ${other}/")
                endif()
            endforeach()
            if(gui STREQUAL "gui")
                foreach(prefix IN LISTS qt_gui_headers)
                    string(FIND "${target}" "${prefix}" at)
                    if(at EQUAL 0)
                        set(fault "${folder}/ needs no display: no Qt Gui or Widgets")
                    endif()
                endforeach()
            endif()
            if(qt STREQUAL "qt" AND target MATCHES "^<Q")
                set(fault "${folder}/ uses nothing of Qt")
            endif()
            if(NOT fault STREQUAL "")
                message("${relative} includes ${target}: ${fault}")
                math(EXPR broken "${broken} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(broken GREATER 0)
    message(FATAL_ERROR "${broken} includes break the layers")
endif()
message("Every include points down the layers")
