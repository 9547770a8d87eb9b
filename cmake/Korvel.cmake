# Shared build helpers.
#
# Layers: app -> shell -> subsystems -> data -> platform -> Qt and the libraries below.
# A library's public include folder holds only its own headers, so a file can include only
# what its library links: "data/logic/Unitdata.h" resolves for a library that links data_logic
# and for no other.

# Warnings for every target of ours. In the program's own code (not tests and benchmarks) text to
# and from bytes names its encoding: peer files are Windows-1252, not UTF-8.
function(korvel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-unused-parameter)
  file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(here MATCHES "^(src|app|tools|plugins)(/|$)")
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  endif()
  if(KORVEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Makes build/include/<target>/<folder> a link to src/<folder> and gives the target that
# include folder: its own headers and nothing else.
function(korvel_own_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# korvel_library(NAME FOLDER folder SOURCES ... [DEPS ...])
# A static library of the sources of src/<folder>, whose headers are included as
# "<folder>/Name.h". DEPS are public: what it links, its users may include.
function(korvel_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    message(FATAL_ERROR "korvel_library(${name}): FOLDER is required")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  korvel_own_headers(${name} ${ARG_FOLDER})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  korvel_warnings(${name})
endfunction()

# korvel_subsystem(NAME [LOGIC_DEPS ...] [FORMS_DEPS ...])
# The two libraries of src/<NAME>: <NAME>_logic from logic/ (Qt Core, data and the platform
# layers it names; never Widgets) and <NAME>_forms from forms/ (Qt Widgets, its logic library,
# the platform user-interface layer and what FORMS_DEPS adds). A folder without sources still
# gets its library, so dependants never need to ask whether it exists.
function(korvel_subsystem name)
  cmake_parse_arguments(ARG "" "" "LOGIC_DEPS;FORMS_DEPS" ${ARGN})
  file(GLOB logic_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/logic/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/logic/*.h)
  file(GLOB forms_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.h)
  foreach(dep ${ARG_LOGIC_DEPS})
    if(dep MATCHES "Widgets|_forms$|platform_ui|platform_report_preview|platform_report_print")
      message(FATAL_ERROR "${name}_logic may not link ${dep}")
    endif()
  endforeach()
  if(NOT logic_sources)
    set(logic_sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  if(NOT forms_sources)
    set(forms_sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  korvel_library(${name}_logic FOLDER ${name}/logic SOURCES ${logic_sources} DEPS ${ARG_LOGIC_DEPS} Qt6::Core)
  korvel_library(${name}_forms FOLDER ${name}/forms SOURCES ${forms_sources}
    DEPS ${name}_logic ${ARG_FORMS_DEPS} platform_ui Qt6::Widgets)
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt,
# so parallel work on separate layers never edits one shared list.
function(korvel_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# korvel_test(NAME SOURCES ... [DEPS ...] [SHARDS n])
# One GoogleTest executable, run by ctest on Qt's offscreen platform. With SHARDS, ctest runs it as
# n tests NAME.1 .. NAME.n, each a GoogleTest shard, so a large suite runs in parallel.
function(korvel_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korvel_test_support ${ARG_DEPS})
  korvel_warnings(${name})
  set(environment "QT_QPA_PLATFORM=offscreen;KORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR};KORVEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    add_test(NAME ${name}.${number} COMMAND ${name})
    set_tests_properties(${name}.${number} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 600)
  endforeach()
endfunction()
