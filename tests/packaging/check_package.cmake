# cmake -DSOURCE=<source dir> -DSCRATCH=<folder> -P check_package.cmake
# Builds the Debian package with scripts/package (a Release build of its own,
# incremental after the first), unpacks it into a scratch root, runs the
# program from there and has lintian judge it. Nothing is installed.
cmake_minimum_required(VERSION 3.25)
set(fixtures ${SOURCE}/tests/fixtures)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/root ${SCRATCH}/config ${SCRATCH}/runtime)

function(run what)
    cmake_parse_arguments(PARSE_ARGV 1 run "" "EXPECT;OUTPUT" "COMMAND")
    execute_process(COMMAND ${run_COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT DEFINED run_EXPECT)
        set(run_EXPECT 0)
    endif()
    if(NOT rc STREQUAL run_EXPECT)
        message(FATAL_ERROR "${what}: exit status ${rc}, expected ${run_EXPECT}\n${out}\n${err}")
    endif()
    if(run_OUTPUT)
        set(${run_OUTPUT} "${out}" PARENT_SCOPE)
    endif()
endfunction()

run("scripts/package" COMMAND ${SOURCE}/scripts/package OUTPUT built)
string(REGEX MATCH "[^\n]*\\.deb" deb "${built}")
set(deb ${SOURCE}/${deb})
if(NOT deb MATCHES "/labmatch_[0-9][^_]*_[a-z0-9]+\\.deb$" OR NOT EXISTS ${deb})
    message(FATAL_ERROR "scripts/package built no labmatch_<version>_<arch>.deb:\n${built}")
endif()

run("dpkg-deb --field" COMMAND dpkg-deb --field ${deb} Depends Description OUTPUT control)
if(NOT control MATCHES "libqt6widgets6" OR NOT control MATCHES "liblcms2-2" OR NOT control MATCHES "libqt6sql6-sqlite")
    message(FATAL_ERROR "the dependencies are not the libraries' packages:\n${control}")
endif()
run("dpkg-deb -x" COMMAND dpkg-deb -x ${deb} ${SCRATCH}/root)
set(root ${SCRATCH}/root)
foreach(f usr/share/doc/labmatch/copyright usr/share/doc/labmatch/changelog.Debian.gz
          usr/share/metainfo/org.labmatch.labmatch.metainfo.xml
          usr/share/icons/hicolor/256x256/apps/org.labmatch.labmatch.png)
    if(NOT EXISTS ${root}/${f})
        message(FATAL_ERROR "not in the package: ${f}")
    endif()
endforeach()
file(READ ${root}/usr/share/doc/labmatch/copyright copyright)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
    message(FATAL_ERROR "the copyright file is not machine-readable:\n${copyright}")
endif()

# Every ELF file carries Debian's hardening: full relro and the stack
# protector; fortify's checked functions show where a file calls them.
file(GLOB_RECURSE elves ${root}/usr/bin/* ${root}/usr/lib/*.so)
list(LENGTH elves count)
if(NOT count EQUAL 4)
    message(FATAL_ERROR "expected the program and its three modules, found: ${elves}")
endif()
foreach(elf IN LISTS elves)
    run("readelf ${elf}" COMMAND readelf --wide --dynamic --program-headers --dyn-syms ${elf} OUTPUT headers)
    foreach(mark "GNU_RELRO" "FLAGS[^\n]*BIND_NOW|FLAGS_1[^\n]*NOW" "__stack_chk_fail")
        if(NOT headers MATCHES "${mark}")
            message(FATAL_ERROR "${elf} lacks ${mark}: not built with the hardening flags")
        endif()
    endforeach()
    if(headers MATCHES "__[a-z]+_chk@")
        set(fortified TRUE)
    endif()
    run("readelf --sections ${elf}" COMMAND readelf --wide --sections ${elf} OUTPUT sections)
    if(sections MATCHES "\\.debug_|\\.symtab")
        message(FATAL_ERROR "${elf} is not stripped")
    endif()
endforeach()

if(NOT fortified)
    message(FATAL_ERROR "no file calls fortify's checked functions: not built with _FORTIFY_SOURCE")
endif()

# The unpacked program finds its modules beside it, wherever it lies.
set(labmatch ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${SCRATCH}/config XDG_RUNTIME_DIR=${SCRATCH}/runtime
    QT_QPA_PLATFORM=offscreen ${root}/usr/bin/labmatch)
run("labmatch list" COMMAND ${labmatch} list ${fixtures}/batch-a.cxf OUTPUT out)
if(NOT out MATCHES "3  A3     54.000    14.000    -6.000")
    message(FATAL_ERROR "labmatch list:\n${out}")
endif()
run("labmatch compare" EXPECT 1 COMMAND ${labmatch} compare ${fixtures}/reference.cxf ${fixtures}/sample.cxf OUTPUT out)
if(NOT out MATCHES "ΔE CMC\\(2:1\\)      3.5618")
    message(FATAL_ERROR "labmatch compare:\n${out}")
endif()
run("labmatch report" EXPECT 1 COMMAND ${labmatch} report ${fixtures}/reference.cxf ${fixtures}/sample.cxf
    -o ${SCRATCH}/report.pdf)
file(READ ${SCRATCH}/report.pdf head LIMIT 8)
if(NOT head MATCHES "^%PDF-1\\.")
    message(FATAL_ERROR "labmatch report wrote no PDF")
endif()

# Debian's judgement: no error and no warning (the infos are shown).
run("lintian" COMMAND lintian --fail-on error,warning --display-info --info ${deb} OUTPUT out)
message(STATUS "lintian:\n${out}")
file(REMOVE_RECURSE ${SCRATCH})
