# ticles_add_subdirs(<dir>...): add each listed folder that already has a CMakeLists.txt.
# Subsystems arrive one at a time; a folder that does not exist yet is simply skipped.
function(ticles_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# ticles_unity(<target>...): compile the target's sources a batch at a time, which saves
# parsing the same headers over and over. A source that does not combine with its neighbours
# (two files with the same name in an anonymous namespace) is set apart with
# SKIP_UNITY_BUILD_INCLUSION rather than renamed. Off with -DTICLES_UNITY_BUILD=OFF, to check
# that every file includes what it uses.
function(ticles_unity)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${TICLES_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
    if(TICLES_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ takes every source of a batch for a header, and warns of a class with a member
      # of a type from its own file's anonymous namespace: still private to the batch.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()

# ticles_add_test(<name> SOURCES <files>... [LIBS <targets>...] [LABELS <labels>...] [COST <n>])
# One GoogleTest executable; every test in it is registered with ctest. Each label also gets a
# build target, tests_<label>, that builds every test program with that label (the sanitizer
# builds build only what they run). COST: a guess at the slowest test's seconds, so that ctest
# starts the long programs first on a fresh build (later runs use the measured times).
function(ticles_add_test name)
  cmake_parse_arguments(T "" "COST" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ticles_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Where the sources and the generated songs and sounds are, for tests that read them.
  target_compile_definitions(${name} PRIVATE TICLES_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TICLES_BINARY_DIR="${PROJECT_BINARY_DIR}")
  ticles_unity(${name})
  set(properties LABELS "${T_LABELS}")
  if(T_COST)
    list(APPEND properties COST ${T_COST})
  endif()
  gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
  foreach(label IN LISTS T_LABELS)
    if(NOT TARGET tests_${label})
      add_custom_target(tests_${label})
    endif()
    add_dependencies(tests_${label} ${name})
  endforeach()
endfunction()

# ticles_add_bench(<name> SOURCES <files>... [LIBS <targets>...])
# Benchmarks are not part of the default build (no preset that builds everything runs them):
# `cmake --build --preset bench` builds them all through the `benchmarks` target.
function(ticles_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  ticles_unity(${name})
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
endfunction()
