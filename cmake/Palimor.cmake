# Helpers shared by every subsystem's CMakeLists.

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

# Compile settings of every target of the project.
function(palimor_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_compile_definitions(${target} PRIVATE
    QT_NO_FOREACH QT_DEPRECATED_WARNINGS_SINCE=0x050F00
    PALIMOR_VERSION="${PROJECT_VERSION}")
endfunction()

# palimor_add_library(<target> SOURCES ... [LIBS ...] [INCLUDES ...])
# A static library of one subsystem. Public include dirs are the folders given.
function(palimor_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  palimor_target_defaults(${target})
  target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${target} REUSE_FROM PalimorPch)
endfunction()

# palimor_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [DATA_DIR dir] [X11])
# One Qt Test executable registered with CTest. Widgets run offscreen unless X11
# is given, in which case the test uses the Xvfb that tools/test.sh starts.
function(palimor_add_test name)
  if(NOT PALIMOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "X11" "DATA_DIR" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  palimor_target_defaults(${name})
  target_link_libraries(${name} PRIVATE PalimorTestSupport Qt5::Test ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM PalimorPch)
  if(ARG_DATA_DIR)
    target_compile_definitions(${name} PRIVATE PALIMOR_TEST_DATA_DIR="${ARG_DATA_DIR}")
  endif()
  target_compile_definitions(${name} PRIVATE
    PALIMOR_STAGE_DIR="${PALIMOR_STAGE_DIR}"
    PALIMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen")
  if(ARG_X11)
    set(env "PALIMOR_NEEDS_X11=1")
    list(APPEND ARG_LABELS x11)
  endif()
  if(PALIMOR_SANITIZE)
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${env}"
    SKIP_RETURN_CODE 77)
endfunction()

# palimor_add_benchmark(<name> SOURCES ... [LIBS ...]): Google Benchmark programs, built
# into build/benchmarks and run by hand (never by CTest).
function(palimor_add_benchmark name)
  if(NOT PALIMOR_BUILD_BENCHMARKS)
    return()
  endif()
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  palimor_target_defaults(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
endfunction()

# One precompiled header of the Qt headers that nearly every file includes,
# shared by all libraries and tests.
function(palimor_add_pch)
  file(WRITE "${CMAKE_BINARY_DIR}/pch/PalimorPch.cpp" "// precompiled header carrier\n")
  add_library(PalimorPch STATIC "${CMAKE_BINARY_DIR}/pch/PalimorPch.cpp")
  palimor_target_defaults(PalimorPch)
  # Only QtCore's definitions: GCC refuses a header precompiled with macros
  # that its user does not define, and every target links QtCore.
  target_link_libraries(PalimorPch PUBLIC Qt5::Core)
  target_include_directories(PalimorPch PRIVATE
    $<TARGET_PROPERTY:Qt5::Gui,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt5::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  target_precompile_headers(PalimorPch PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <vector> <string> <memory> <map>)
endfunction()
