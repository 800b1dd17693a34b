# tv_add_library(NAME SOURCES ... [DEPS ...]): one static library per layer folder.
# The project root is the include root, so headers are included as "engine/core/GameObject.h".
function(tv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

set(TOLVARIN_TEST_CLOCK_URL "http://127.0.0.1:9/")

# tv_add_test(NAME SOURCES ... [DEPS ...] [LABELS ...]): one GoogleTest program, each test a ctest case.
# Label "core" marks the tests that also run under the sanitizers.
function(tv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main Threads::Threads)
  include(GoogleTest)
  # Tests never reach outside this machine: the web clock points at a closed loopback port
  # unless a test serves one itself.
  set(properties ENVIRONMENT "TOLVARIN_CLOCK_URL=${TOLVARIN_TEST_CLOCK_URL}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties}
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# tv_add_bench(NAME SOURCES ... [DEPS ...])
function(tv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
