# tv_add_library(NAME SOURCES ... [DEPS ...]): one library per layer folder, static unless
# TOLVARIN_SHARED_LIBS is on (the sanitizer trees: there every test program would otherwise carry
# its own instrumented copy of the game, some 150 MB each).
# The project root is the include root, so headers are included as "engine/core/GameObject.h".
function(tv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(TOLVARIN_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# The test programs' shared main (tests/support/TestMain.cpp): keeps the web clock on loopback and
# makes a broken random script fail its test.
set(TOLVARIN_TEST_CLOCK_URL "http://127.0.0.1:9/")
add_library(tv_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support/TestMain.cpp)
target_include_directories(tv_test_main PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_test_main PUBLIC GTest::gmock GTest::gtest Threads::Threads tv_core)

# tv_add_test(NAME SOURCES ... [DEPS ...] [LABELS ...] [SERIAL] [TIMEOUT S]): one GoogleTest program,
# each test a ctest case.
# Every test runs under AddressSanitizer and UndefinedBehaviorSanitizer (scripts/test). Label
# "threads" marks the programs that start threads or use sockets: they also run under
# ThreadSanitizer. Label "long" marks scenarios that take more than about 20 s.
function(tv_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  # The ThreadSanitizer tree runs only the tests labelled threads: the others stay defined (so
  # that what a CMakeLists.txt adds to them still applies) but are neither built nor listed.
  if(TOLVARIN_TSAN AND NOT "threads" IN_LIST ARG_LABELS)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} tv_test_main)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tv_test_main)
  include(GoogleTest)
  # The labels are set from a ctest-time script on the discovered list: passed through the
  # discovery's PROPERTIES, a second label ("core;threads") would be cut off.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TEST_LIST ${name}_TESTS)
  # SERIAL: the program's tests run while no other test does (a whole-runner repeat whose
  # timing margins a fully loaded machine can squeeze).
  set(properties)
  if(ARG_LABELS)
    string(APPEND properties " LABELS \"${ARG_LABELS}\"")
  endif()
  if(ARG_SERIAL)
    string(APPEND properties " RUN_SERIAL TRUE")
  endif()
  # TIMEOUT: seconds, for a program whose tests run longer than the test command's default
  # allows (one that plays against a server in real time).
  if(ARG_TIMEOUT)
    string(APPEND properties " TIMEOUT ${ARG_TIMEOUT}")
  endif()
  if(properties)
    set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${label_script}
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES${properties})\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
  endif()
endfunction()

# tv_add_bench(NAME SOURCES ... [DEPS ...])
function(tv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
