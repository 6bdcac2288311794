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
  if(PALIMOR_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  endif()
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
  # Tests of the program's libraries get the edition object made first.
  set(program_libs ${ARG_LIBS})
  list(FILTER program_libs INCLUDE REGEX
    "^Palimor(Services|DeviceObjects|ColorValues|Widgets|PrintingRecords|EngineFacade|Cxf|Cgats|DisplayRecords|Workflow|Edition|Instruments|Assets|Scanner|Application|DisplayControl|Shell)$")
  if(program_libs)
    target_link_libraries(${name} PRIVATE PalimorTestEdition)
    target_compile_definitions(${name} PRIVATE PALIMOR_TEST_WITH_EDITION)
  endif()
  palimor_moc_test_sources(${name} ${ARG_SOURCES})
  # Test code is glue around the libraries, which keep their optimisation.
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} REUSE_FROM PalimorTestPch)
  if(ARG_DATA_DIR)
    target_compile_definitions(${name} PRIVATE PALIMOR_TEST_DATA_DIR="${ARG_DATA_DIR}")
  endif()
  target_compile_definitions(${name} PRIVATE
    PALIMOR_STAGE_DIR="${PALIMOR_STAGE_DIR}"
    PALIMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  # A test function's limit: its data rows together, on a loaded machine.
  set(env "QT_QPA_PLATFORM=offscreen" "QTEST_FUNCTION_TIMEOUT=900000")
  if(ARG_X11)
    set(env "PALIMOR_NEEDS_X11=1" "QTEST_FUNCTION_TIMEOUT=900000")
    list(APPEND ARG_LABELS x11)
    # One test at a time on an X server: the simulated instruments measure
    # what the screen shows, and another test's window would be in it.
    # tools/test.sh hands each test one of its servers (CTest resource "x11");
    # the test also locks its server while it runs (tests/support).
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "x11:1")
  endif()
  if(PALIMOR_SANITIZE)
    # Tests that look inside the engine use its classes, whose type
    # information the engine keeps hidden: no vptr checks in test code.
    target_compile_options(${name} PRIVATE -fno-sanitize=vptr)
    # Full stacks through Qt (built without frame pointers), so that the
    # suppressions match; umockdev's preload may come before the runtime.
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0"
      "ASAN_OPTIONS=fast_unwind_on_malloc=0:malloc_context_size=30:verify_asan_link_order=0"
      "UBSAN_OPTIONS=print_stacktrace=1"
      # Mesa's llvmpipe registers the unwind tables of the code it compiles
      # while holding the unwinder's lock; the slow unwinder above, run for
      # that allocation, then waits for the same lock. softpipe compiles none.
      "GALLIUM_DRIVER=softpipe"
      # The program runs several times slower: the tests wait longer for it.
      "PALIMOR_TEST_WAIT_FACTOR=6" "QTEST_FUNCTION_TIMEOUT=1800000")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${env}"
    SKIP_RETURN_CODE 77)
endfunction()

# A test runs moc itself on the sources that need it: one moc call instead of the
# automatic moc step, which costs a CMake run and a compiled file per program.
function(palimor_moc_test_sources name)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  set(moc_dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_moc")
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE)
    get_filename_component(base "${source}" NAME_WE)
    if(path MATCHES "\\.cpp$")
      file(STRINGS "${path}" moc_include REGEX "^#include \"${base}\\.moc\"")
      if(moc_include)
        qt5_generate_moc("${path}" "${moc_dir}/${base}.moc" TARGET ${name})
        target_sources(${name} PRIVATE "${moc_dir}/${base}.moc")
        target_include_directories(${name} PRIVATE "${moc_dir}")
      endif()
    elseif(path MATCHES "\\.h$")
      file(STRINGS "${path}" object_macro REGEX "Q_OBJECT")
      if(object_macro)
        qt5_generate_moc("${path}" "${moc_dir}/moc_${base}.cpp" TARGET ${name})
        target_sources(${name} PRIVATE "${moc_dir}/moc_${base}.cpp")
      endif()
    endif()
  endforeach()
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
# shared by all libraries; the tests share a second one, built unoptimised as
# they are. Qt Test stays out: its headers change with each test's QT_*_LIB macros.
function(palimor_add_pch)
  palimor_add_pch_carrier(PalimorPch)
  if(PALIMOR_BUILD_TESTS)
    palimor_add_pch_carrier(PalimorTestPch -O0)
  endif()
endfunction()

function(palimor_add_pch_carrier name)
  file(WRITE "${CMAKE_BINARY_DIR}/pch/${name}.cpp" "// precompiled header carrier\n")
  add_library(${name} STATIC "${CMAKE_BINARY_DIR}/pch/${name}.cpp")
  palimor_target_defaults(${name})
  target_compile_options(${name} PRIVATE ${ARGN})
  # Only QtCore's definitions: GCC refuses a header precompiled with macros
  # that its user does not define, and every target links QtCore.
  target_link_libraries(${name} PUBLIC Qt5::Core)
  target_include_directories(${name} PRIVATE
    $<TARGET_PROPERTY:Qt5::Gui,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt5::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
  target_precompile_headers(${name} PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <vector> <string> <memory> <map>)
endfunction()

# Sources that include X11 headers (which define Status, Bool, None, ... as
# macros) are compiled alone, so that the macros never reach a neighbour.
# Compiles the libraries (not the tests) of a folder tree added with plain
# add_library in batches too, but for the targets listed after EXCEPT.
function(palimor_unity_libraries dir)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$" AND NOT target IN_LIST ARG_EXCEPT)
      get_target_property(unity ${target} UNITY_BUILD)
      if(NOT unity)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    if(NOT subdir MATCHES "/(tests|benchmarks)$")
      palimor_unity_libraries("${subdir}" EXCEPT ${ARG_EXCEPT})
    endif()
  endforeach()
endfunction()

function(palimor_guard_unity_batches dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(c|cpp|cxx|cc)$")
        continue()
      endif()
      if(IS_ABSOLUTE "${source}")
        set(path "${source}")
      else()
        set(path "${source_dir}/${source}")
      endif()
      if(EXISTS "${path}")
        file(STRINGS "${path}" x11_lines REGEX "^#[ ]*include[ ]*<X11/")
        if(x11_lines)
          set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    palimor_guard_unity_batches("${subdir}")
  endforeach()
endfunction()
