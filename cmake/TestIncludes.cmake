# What a test program's files include decides what it links (TestPrograms.cmake).
# The includes are read when the build is configured; a change of a test's
# body configures nothing again. The build reads them again as it starts
# (Ninja builds what its own build file depends on first): a file of the
# program changed since, it writes the program's record of what its files
# include, and only when that record changed is the build configured again,
# before anything else is built, so that the program links what its files
# include now. (Another generator configures again at the build after.)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)  # run as a script: the build's own policies
endif()

# rehab_test_includes(<headers> <files> <file...>): the headers the files
# include by name ("#include "…"" lines), following the test's own files
# they include (a helper of another test folder,
# "../charging/chart/chart_support.h", among them); and every file read.
function(rehab_test_includes headers_out files_out)
  set(headers)
  set(read)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo f)
    if(f IN_LIST read)
      continue()
    endif()
    list(APPEND read ${f})
    get_filename_component(here ${f} DIRECTORY)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      if(EXISTS ${here}/${header})
        get_filename_component(local ${here}/${header} REALPATH)
        list(APPEND todo ${local})
      else()
        list(APPEND headers ${header})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES headers)
  list(SORT headers)
  set(${headers_out} ${headers} PARENT_SCOPE)
  set(${files_out} ${read} PARENT_SCOPE)
endfunction()

# rehab_write_includes_record(<record> READ <files> HEADERS <headers>): writes
# the record of what a program's files include (every file read, every
# header named), only where it changed; the configuration depends on it.
function(rehab_write_includes_record record)
  cmake_parse_arguments(R "" "" "READ;HEADERS" ${ARGN})
  set(read ${R_READ})
  list(SORT read)
  string(JOIN "\n" content ${read} "" ${R_HEADERS})
  set(old "")
  if(EXISTS ${record})
    file(READ ${record} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${record} "${content}")
  endif()
endfunction()

# At build time: cmake -DROOTS=<a file listing the program's files>
# -DRECORD=<record> -DSTAMP=<stamp> -DDEPFILE=<depfile> -P TestIncludes.cmake.
# The files read are the stamp's depfile: a change of any, and one of them
# gone, reads them again.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(STRINGS ${ROOTS} roots)
  set(present)
  foreach(f IN LISTS roots)
    if(EXISTS ${f})
      list(APPEND present ${f})
    endif()
  endforeach()
  rehab_test_includes(headers read ${present})
  rehab_write_includes_record(${RECORD} READ ${read} HEADERS ${headers})
  set(deps "")
  foreach(f IN LISTS roots read)
    string(REPLACE " " "\\ " f "${f}")
    string(APPEND deps " \\\n  ${f}")
  endforeach()
  file(WRITE ${DEPFILE} "${STAMP}:${deps}\n")
  file(TOUCH ${STAMP})
endif()
