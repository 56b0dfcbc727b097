# Every folder of src/ that holds code is one static library whose sources are
# every .cpp and .h under it; a new unit is picked up by adding its files. No
# library's folder lies inside another's.
#
# The rings are checked by the compiler: a library sees only its own headers
# and those of the libraries it is allowed to use. Each library gets an
# include folder of its own, build/include/<library>/<folder> (a link to
# src/<folder>), so "#include "charging/panel/X.h"" resolves only in a
# library that lists rehab_charging_panel among what it uses. An include
# that runs against the rings fails with "No such file or directory".

set(REHAB_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# rehab_folder(<library> <folder under src/> USES <libraries> LINKS <others>)
function(rehab_folder name folder)
  cmake_parse_arguments(R "" "" "USES;LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  get_property(declared GLOBAL PROPERTY REHAB_FOLDERS)
  foreach(other IN LISTS declared)
    string(FIND "${other}/" "${folder}/" inside)
    string(FIND "${folder}/" "${other}/" around)
    if(inside EQUAL 0 OR around EQUAL 0)
      message(FATAL_ERROR "src/${folder} and src/${other}: one library's folder lies inside the other's")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY REHAB_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY REHAB_LIBRARY_OF_${folder} ${name})
  set(root ${REHAB_INCLUDE_ROOT}/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(kind STATIC)
  set(units ${sources})
  list(FILTER units INCLUDE REGEX "\\.cpp$")
  if(NOT units)
    # A subsystem whose windows are not built yet: nothing to compile.
    set(kind INTERFACE)
  endif()
  add_library(${name} ${kind} ${sources})
  if(kind STREQUAL INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${R_USES} ${R_LINKS})
  else()
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${R_USES} ${R_LINKS})
  endif()
endfunction()

