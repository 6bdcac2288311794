# Sanitizer and fuzzing builds (README, "Fuzzing and sanitizer builds").
#   -DPALIMOR_SANITIZE=address,undefined  every target with those sanitizers
#   -DPALIMOR_FUZZ=ON                     clang; the libFuzzer harnesses of
#                                         tests/fuzz, everything with address
#                                         and undefined sanitizers and coverage
set(PALIMOR_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
option(PALIMOR_FUZZ "Build the libFuzzer harnesses of tests/fuzz (clang)" OFF)

if(PALIMOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PALIMOR_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(NOT PALIMOR_SANITIZE)
    set(PALIMOR_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(PALIMOR_SANITIZE)
  # Every report stops the process, so that a test or a fuzzer fails on it.
  add_compile_options(-fsanitize=${PALIMOR_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${PALIMOR_SANITIZE})
endif()

# clang links the sanitizer runtimes into executables only: shared libraries
# keep references to them, which -Wl,--no-undefined would refuse.
function(palimor_allow_sanitizer_references directory)
  if(NOT PALIMOR_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      get_target_property(options ${target} LINK_OPTIONS)
      if(options)
        list(REMOVE_ITEM options -Wl,--no-undefined)
        set_target_properties(${target} PROPERTIES LINK_OPTIONS "${options}")
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    palimor_allow_sanitizer_references(${subdirectory})
  endforeach()
endfunction()
