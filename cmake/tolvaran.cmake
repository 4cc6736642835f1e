# Shared build rules of every deliverable: the run tree, compile flags, tests.

# The run tree has the shape of the product's installation folder.
set(TOLVARAN_TREE ${CMAKE_BINARY_DIR}/tree)
set(TOLVARAN_TEST_DIR ${CMAKE_BINARY_DIR}/tests)
# The demo project, written by tools/demoproject during the build.
set(TOLVARAN_DEMO_DIR ${CMAKE_BINARY_DIR}/demo)
foreach(dir bin lib/layout lib/auto lib/curve lib/chan user user/tables user/print_options
            user/auto_rules temp firmware)
  file(MAKE_DIRECTORY ${TOLVARAN_TREE}/${dir})
endforeach()
file(MAKE_DIRECTORY ${TOLVARAN_TEST_DIR})

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TOLVARAN_TREE}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TOLVARAN_TREE}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/implib)

# run_tree builds the run tree alone (programs, libraries, plug-ins), not the
# tests: scripts/run builds it. Every program or library that lands in the run
# tree joins it by itself once all folders are read; anything else the tree
# needs (data files made by a custom target, say) joins with
# tolvaran_add_to_run_tree(<target>...).
add_custom_target(run_tree)
function(tolvaran_add_to_run_tree)
  add_dependencies(run_tree ${ARGN})
endfunction()

# Targets of folder dir and its subfolders whose programs or libraries land in the run tree.
function(tolvaran_run_tree_targets dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      get_target_property(runtime_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
      get_target_property(library_dir ${target} LIBRARY_OUTPUT_DIRECTORY)
      if(type STREQUAL "MODULE_LIBRARY")
        set(output_dir ${library_dir})
      else()
        set(output_dir ${runtime_dir})
      endif()
      string(FIND "${output_dir}" "${TOLVARAN_TREE}/" at)
      if(at EQUAL 0)
        list(APPEND found ${target})
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    tolvaran_run_tree_targets(${subdir} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every program and library of the run tree carries a version resource with
# the product's version, so that the About box shows real versions.
set(TOLVARAN_VERSION 6.2.0.0)
function(tolvaran_version_resource target)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(VERSION_TYPE VFT_APP)
    set(VERSION_FILE ${name}.exe)
  else()
    set(VERSION_TYPE VFT_DLL)
    set(VERSION_FILE ${name}.dll)
  endif()
  set(VERSION_NAME ${name})
  set(VERSION_DOTS ${TOLVARAN_VERSION})
  string(REPLACE "." "," VERSION_COMMAS ${TOLVARAN_VERSION})
  set(rc ${CMAKE_BINARY_DIR}/version/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

function(tolvaran_fill_run_tree)
  tolvaran_run_tree_targets(${CMAKE_SOURCE_DIR} targets)
  if(targets)
    tolvaran_add_to_run_tree(${targets})
    foreach(target ${targets})
      tolvaran_version_resource(${target})
    endforeach()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tolvaran_fill_run_tree)

# Windows programs and tests run under Wine through our wrapper.
set(TOLVARAN_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLVARAN_WINE_RUN})

add_compile_definitions(UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0700
                        NOMINMAX STRICT)
# Hardware faults become C++ exceptions, so every frame needs unwind tables
# that also cover instructions that fault.
add_compile_options(-fnon-call-exceptions -fasynchronous-unwind-tables -Wall
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-class-memaccess>)
# One C++ run time for all modules: exceptions and heap blocks cross DLL borders.
add_link_options(-shared-libgcc)

# The shared run time DLLs go beside the programs.
function(tolvaran_copy_runtime)
  file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${TOOLCHAIN_PREFIX}/*-posix)
  list(SORT gcc_dirs)
  list(GET gcc_dirs -1 gcc_dir)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(libgcc libgcc_s_seh-1.dll)
  else()
    set(libgcc libgcc_s_dw2-1.dll)
  endif()
  foreach(dll ${gcc_dir}/libstdc++-6.dll ${gcc_dir}/${libgcc}
              /usr/${TOOLCHAIN_PREFIX}/lib/libwinpthread-1.dll)
    if(NOT EXISTS ${dll})
      message(FATAL_ERROR "missing run time DLL ${dll}")
    endif()
    file(COPY ${dll} DESTINATION ${TOLVARAN_TREE}/bin)
  endforeach()
endfunction()
tolvaran_copy_runtime()

# GoogleTest from Debian's sources, cross-built.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Test programs and their helpers are built often and run once: they compile
# at a lower optimisation than the run tree.
set(TOLVARAN_TEST_OPTIMIZE -O0)

# Parsing the Windows headers and GoogleTest takes most of a small file's
# compile time: libraries read them from a precompiled header of their own,
# and all test programs share one.
function(tolvaran_precompile target)
  target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/common.h)
endfunction()
add_library(test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/test_pch.cpp)
target_link_libraries(test_pch PRIVATE gtest)
target_compile_options(test_pch PRIVATE ${TOLVARAN_TEST_OPTIMIZE})
target_precompile_headers(test_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/test.h)

# The Wine prefix of the tests is made once, before tests run in parallel.
enable_testing()
add_test(NAME wine_prefix COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix ${CMAKE_BINARY_DIR})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)

# tolvaran_add_test(<name> SOURCES ... [LIBS ...] [GUI] [SERIAL] [PROJECT <folder>])
# A GoogleTest executable under the build's tests folder, run by CTest under Wine.
# GUI tests each take a GUI slot (their own X display and Wine prefix, given by
# scripts/test), so focus and activation are never fought over by two processes.
# With PROJECT the program is started on a fresh copy of that project folder,
# named first on its command line (scripts/with-project): programs that load
# basislib open their project while the library loads, before any test code runs.
function(tolvaran_add_test name)
  cmake_parse_arguments(T "GUI;SERIAL" "TIMEOUT;PROJECT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport_main testsupport gmock gtest ${T_LIBS})
  target_precompile_headers(${name} REUSE_FROM test_pch)
  target_compile_options(${name} PRIVATE ${TOLVARAN_TEST_OPTIMIZE})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOLVARAN_TEST_DIR})
  if(T_PROJECT)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-project ${T_PROJECT} $<TARGET_FILE:${name}>)
    add_dependencies(${name} demo) # the projects tests start on are copies of the demo
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${T_TIMEOUT}
                       ENVIRONMENT "TOLVARAN_BUILD=${CMAKE_BINARY_DIR}")
  if(T_GUI)
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS gui:1 LABELS gui)
  endif()
  if(T_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL ON)
  endif()
endfunction()

# tolvaran_add_program(<name> SOURCES ... [LIBS ...]): a Windows program in the run tree's bin folder.
# Tests that print on the test printer: their pages are read back after them
# (tavik_printed_pages), and they print one at a time, since a test finds its
# pages by the job's title and the time it printed.
function(tolvaran_printing_tests)
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_SETUP printed_pages)
  set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK test_printer)
endfunction()

function(tolvaran_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} WIN32 ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
endfunction()

# tolvaran_add_library(<name> EXPORT_MACRO <MACRO_BUILD> [LIBS ...] [SYSLIBS ...])
# A shared library of the run tree from <dir>/src/*.cpp and <dir>/res/*.rc, public headers in
# <dir>/include, with one test executable per <dir>/tests/*_test.cpp (named <name>_<file>;
# files named *_gui_test.cpp run in GUI slots) and helper programs from
# <dir>/tests/programs/*.cpp built beside the tests.
function(tolvaran_add_library name)
  cmake_parse_arguments(L "" "EXPORT_MACRO" "LIBS;SYSLIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS src/*.cpp)
  file(GLOB resources CONFIGURE_DEPENDS res/*.rc)
  add_library(${name} SHARED ${sources} ${resources})
  target_include_directories(${name} PUBLIC include)
  target_compile_definitions(${name} PRIVATE ${L_EXPORT_MACRO})
  target_link_libraries(${name} PUBLIC ${L_LIBS} ${L_SYSLIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  tolvaran_precompile(${name})
  # 32-bit stdcall exports also go out under their plain names (WinMain, not
  # WinMain@16), as other Windows tools write them and GetProcAddress finds them.
  if(TOLVARAN_ARCH STREQUAL "i686")
    target_link_options(${name} PRIVATE -Wl,--add-stdcall-alias)
  endif()
  tolvaran_add_tests(${name} LIBS ${name} ${L_LIBS})
endfunction()

# tolvaran_add_tests(<prefix> [DIR <folder>] [PROJECT <folder>] LIBS ... [DEPENDS ...]): the tests
# and test helper programs of <folder>/tests (default: the current folder's tests); PROJECT as for
# tolvaran_add_test; DEPENDS names targets built before them (plug-ins the tests load).
function(tolvaran_add_tests prefix)
  cmake_parse_arguments(T "" "DIR;PROJECT" "LIBS;DEPENDS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(helpers)
  file(GLOB programs CONFIGURE_DEPENDS ${T_DIR}/tests/programs/*.cpp)
  foreach(src ${programs})
    get_filename_component(prog ${src} NAME_WE)
    add_executable(${prog} WIN32 ${src})
    target_link_libraries(${prog} PRIVATE ${T_LIBS} testsupport)
    target_compile_options(${prog} PRIVATE ${TOLVARAN_TEST_OPTIMIZE})
    set_target_properties(${prog} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOLVARAN_TEST_DIR})
    list(APPEND helpers ${prog})
  endforeach()
  file(GLOB tests CONFIGURE_DEPENDS ${T_DIR}/tests/*_test.cpp)
  foreach(src ${tests})
    get_filename_component(test ${src} NAME_WE)
    set(options)
    if(test MATCHES "_gui_test$")
      list(APPEND options GUI)
    endif()
    if(T_PROJECT)
      list(APPEND options PROJECT ${T_PROJECT})
    endif()
    tolvaran_add_test(${prefix}_${test} SOURCES ${src} LIBS ${T_LIBS} ${options})
    if(helpers OR T_DEPENDS)
      add_dependencies(${prefix}_${test} ${helpers} ${T_DEPENDS})
    endif()
  endforeach()
endfunction()

# tolvaran_add_plugin(<name> FOLDER <run-tree folder> [LIBS ...] [SYSLIBS ...])
# A plug-in library that registers itself when it is loaded (layout plug-ins in
# lib/layout), laid out as tolvaran_add_library's libraries: src/*.cpp and
# res/*.rc, public headers in include; built as <name>.dll into that folder of
# the run tree. Its tests (tests/*_test.cpp) load it from there, so they are
# built after it without linking it.
function(tolvaran_add_plugin name)
  cmake_parse_arguments(P "" "FOLDER" "LIBS;SYSLIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS src/*.cpp)
  file(GLOB resources CONFIGURE_DEPENDS res/*.rc)
  add_library(${name} SHARED ${sources} ${resources})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC include)
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS} ${P_SYSLIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
                        RUNTIME_OUTPUT_DIRECTORY ${TOLVARAN_TREE}/${P_FOLDER})
  if(TOLVARAN_ARCH STREQUAL "i686")
    target_link_options(${name} PRIVATE -Wl,--add-stdcall-alias)
  endif()
  tolvaran_add_tests(${name} LIBS ${P_LIBS} DEPENDS ${name})
endfunction()

# tolvaran_add_ordinal_plugin(<target> FOLDER <run-tree folder> NAME <file name> DEF <file.def>
#                             SOURCES ... [LIBS ...] [OUTPUT_DIR <folder>])
# A plug-in library bound by its numbered entry points only, as the .def file's
# ordinal table gives them (channel types in lib/chan, curve types in
# lib/curve), built as <NAME>.dll into that folder of the run tree (or into
# OUTPUT_DIR, for the tests' own plug-ins).
function(tolvaran_add_ordinal_plugin target)
  cmake_parse_arguments(P "" "FOLDER;NAME;DEF;OUTPUT_DIR" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_library(${target} SHARED ${P_SOURCES} ${P_DEF})
  target_link_libraries(${target} PRIVATE ${P_LIBS})
  target_compile_definitions(${target} PRIVATE ${P_DEFINITIONS})
  if(NOT P_OUTPUT_DIR)
    set(P_OUTPUT_DIR ${TOLVARAN_TREE}/${P_FOLDER})
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${P_NAME}
                        RUNTIME_OUTPUT_DIRECTORY ${P_OUTPUT_DIR})
endfunction()

# The native device simulators and their CTest fixtures.
include(${CMAKE_CURRENT_LIST_DIR}/simulators.cmake)
