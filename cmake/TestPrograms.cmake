# Tests live in tests/<folder mirroring src>. Every folder that holds
# *_test.cpp files becomes one test program; files named *_dbtest.cpp become a
# second program labelled "db", which ./dev test runs again on PostgreSQL.
#
# A test program links what it tests and nothing more: the libraries whose
# headers its sources include (the library of the folder a header lies in; a
# test-kit header brings the part of the kit that holds it). A test of
# platform/report so waits only for the platform's libraries, not for the
# whole program. The includes are read as the build is configured, and read
# again as each build starts; only a change of what they name configures the
# build again, never a change of a test's body (TestIncludes.cmake). The windows of the subsystems it links
# are registered before the tests run, as start-up registers them: a window
# opened by name through the registry is there when its subsystem is linked.

include(${CMAKE_CURRENT_LIST_DIR}/TestIncludes.cmake)

# rehab_testkit_part(<library> <files...>): a part of the test kit; an include
# of one of its headers links it.
function(rehab_testkit_part name)
  cmake_parse_arguments(K "" "" "FILES;LINKS" ${ARGN})
  set(sources)
  foreach(f IN LISTS K_FILES)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/testkit/${f}.h)
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/testkit/${f}.cpp)
      list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/testkit/${f}.cpp)
    endif()
    set_property(GLOBAL PROPERTY REHAB_LIBRARY_OF_testkit/${f}.h ${name})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PUBLIC ${K_LINKS})
endfunction()

# rehab_libraries_of(<out> <headers...>): the libraries whose headers these
# are (the library of the folder a header lies in; a test-kit header's part
# of the kit).
function(rehab_libraries_of out)
  get_property(folders GLOBAL PROPERTY REHAB_FOLDERS)
  set(libraries)
  foreach(header IN LISTS ARGN)
    get_property(kit GLOBAL PROPERTY REHAB_LIBRARY_OF_${header})
    if(kit)
      list(APPEND libraries ${kit})
      continue()
    endif()
    foreach(folder IN LISTS folders)
      string(FIND "${header}" "${folder}/" at)
      if(at EQUAL 0)
        get_property(library GLOBAL PROPERTY REHAB_LIBRARY_OF_${folder})
        list(APPEND libraries ${library})
        break()  # no library's folder lies inside another's
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# rehab_test_includes_watched(<test program> FILES <its files> READ <files
# read> HEADERS <headers>): what the program's files include is read again
# as each build starts (TestIncludes.cmake); the build is configured again
# when that changed, not at each change of a test's body.
function(rehab_test_includes_watched exe)
  cmake_parse_arguments(W "" "" "FILES;READ;HEADERS" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/tests/includes)
  set(record ${dir}/${exe}.txt)
  set(roots ${dir}/${exe}.files)
  set(stamp ${dir}/${exe}.read)
  string(JOIN "\n" listed ${W_FILES})
  file(CONFIGURE OUTPUT ${roots} CONTENT "${listed}\n")
  rehab_write_includes_record(${record} READ ${W_READ} HEADERS ${W_HEADERS})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${record})
  add_custom_command(OUTPUT ${stamp} BYPRODUCTS ${record}
    COMMAND ${CMAKE_COMMAND} -DROOTS=${roots} -DRECORD=${record} -DSTAMP=${stamp} -DDEPFILE=${stamp}.d
            -P ${CMAKE_SOURCE_DIR}/cmake/TestIncludes.cmake
    DEPFILE ${stamp}.d
    DEPENDS ${roots} ${CMAKE_SOURCE_DIR}/cmake/TestIncludes.cmake
    COMMENT "Reading what ${exe} includes" VERBATIM)
  # A target of its own, which waits for no other (the program's would wait
  # for its libraries, which wait for the build file this reading precedes).
  add_custom_target(${exe}_includes DEPENDS ${stamp})
endfunction()

# rehab_libraries_below(<out> <libraries...>): the libraries with every one
# they use, all the way down.
function(rehab_libraries_below out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo library)
    if(NOT TARGET ${library} OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    get_target_property(kind ${library} TYPE)
    if(kind STREQUAL INTERFACE_LIBRARY)
      get_target_property(used ${library} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(used ${library} LINK_LIBRARIES)
    endif()
    if(used)
      list(APPEND todo ${used})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The windows a test program registers: those of every subsystem it links
# (each folder with a Windows.h, whose RegisterWindows lies in the folder's
# namespace), or, where it links the shell, the shell's list, which holds
# every subsystem's.
function(rehab_window_registration exe libraries)
  rehab_libraries_below(linked ${libraries})
  set(includes "")
  set(calls "")
  get_property(app GLOBAL PROPERTY REHAB_LIBRARY_OF_app)
  if(app IN_LIST linked)
    set(includes "#include \"app/WindowList.h\"\n")
    set(calls "    app::RegisterWindows(shared::WindowRegistry::instance());\n")
  else()
    get_property(folders GLOBAL PROPERTY REHAB_FOLDERS)
    foreach(folder IN LISTS folders)
      get_property(library GLOBAL PROPERTY REHAB_LIBRARY_OF_${folder})
      if(EXISTS ${CMAKE_SOURCE_DIR}/src/${folder}/Windows.h AND library IN_LIST linked)
        string(REPLACE "/" "::" space "${folder}")
        string(APPEND includes "#include \"${folder}/Windows.h\"\n")
        string(APPEND calls "    ${space}::RegisterWindows(shared::WindowRegistry::instance());\n")
      endif()
    endforeach()
  endif()
  if(includes)
    set(includes "#include \"shared/windows/WindowRegistry.h\"\n${includes}")
  endif()
  set(source ${CMAKE_BINARY_DIR}/tests/generated/${exe}_windows.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
"// Made by the build: the windows of the subsystems this test program links.
@includes@#include \"testmain/ProgramWindows.h\"

void testmain::RegisterProgramWindows()
{
@calls@}
" @ONLY)
  target_sources(${exe} PRIVATE ${source})
endfunction()

# rehab_test_opens(<test program> <libraries...>): the subsystems whose windows
# the windows a test program drives open by name through the registry (no
# include shows it): they are linked and their windows registered.
macro(rehab_test_opens exe)
  set(REHAB_TEST_OPENS_${exe} ${ARGN})
endmacro()

function(rehab_tests)
  file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/*_test.cpp ${CMAKE_SOURCE_DIR}/tests/*_dbtest.cpp)
  set(dirs)
  foreach(f IN LISTS all_tests)
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" base ${rel})
    foreach(kind test dbtest)
      file(GLOB files CONFIGURE_DEPENDS ${d}/*_${kind}.cpp)
      if(files)
        set(exe ${base}_${kind})
        file(GLOB helpers CONFIGURE_DEPENDS ${d}/*_support.cpp ${d}/*_support.h)
        # What the program links follows what its files include: a change of
        # their includes (not of a test's body) configures the build again.
        rehab_test_includes(headers read ${files} ${helpers})
        rehab_libraries_of(libraries ${headers})
        list(APPEND libraries ${REHAB_TEST_OPENS_${exe}})
        add_executable(${exe} ${files} ${helpers})
        rehab_test_includes_watched(${exe} FILES ${files} ${helpers} READ ${read} HEADERS ${headers})
        target_link_libraries(${exe} PRIVATE rehab_testmain ${libraries})
        target_include_directories(${exe} PRIVATE ${d})
        rehab_window_registration(${exe} "${libraries}")
        if(kind STREQUAL dbtest)
          add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1)
          set_tests_properties(${exe} PROPERTIES LABELS db TIMEOUT 900)
        else()
          add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1)
          set_tests_properties(${exe} PROPERTIES LABELS unit TIMEOUT 600)
        endif()
        set_tests_properties(${exe} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
      endif()
    endforeach()
  endforeach()
endfunction()
