# Tests live in tests/<folder mirroring src>. Every folder that holds
# *_test.cpp files becomes one test program; files named *_dbtest.cpp become a
# second program labelled "db", which ./dev test runs again on PostgreSQL.
#
# A test program links what it tests and nothing more: the libraries whose
# headers its sources include (the library of the folder a header lies in; a
# test-kit header brings the part of the kit that holds it). A test of platform/report so waits only for the platform's
# libraries, not for the whole program. The windows of the subsystems it links
# are registered before the tests run, as start-up registers them: a window
# opened by name through the registry is there when its subsystem is linked.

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

# rehab_libraries_included(<out> <files...>): the libraries whose headers the
# files include, following the test's own files they include (a helper of
# another test folder, "../charging/chart/chart_support.h", among them).
function(rehab_libraries_included out)
  get_property(folders GLOBAL PROPERTY REHAB_FOLDERS)
  set(libraries)
  set(read)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo f)
    if(f IN_LIST read)
      continue()
    endif()
    list(APPEND read ${f})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
    get_filename_component(here ${f} DIRECTORY)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      if(EXISTS ${here}/${header})
        get_filename_component(local ${here}/${header} REALPATH)
        list(APPEND todo ${local})
        continue()
      endif()
      get_property(kit GLOBAL PROPERTY REHAB_LIBRARY_OF_${header})
      if(kit)
        list(APPEND libraries ${kit})
        continue()
      endif()
      set(best "")
      foreach(folder IN LISTS folders)
        string(FIND "${header}" "${folder}/" at)
        if(at EQUAL 0)
          set(best ${folder})
          break()  # no library's folder lies inside another's
        endif()
      endforeach()
      if(best)
        get_property(library GLOBAL PROPERTY REHAB_LIBRARY_OF_${best})
        list(APPEND libraries ${library})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES libraries)
  set(${out} ${libraries} PARENT_SCOPE)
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
        # their includes configures the build again.
        rehab_libraries_included(libraries ${files} ${helpers})
        list(APPEND libraries ${REHAB_TEST_OPENS_${exe}})
        add_executable(${exe} ${files} ${helpers})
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
