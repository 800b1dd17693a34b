# tolvarin-server under a flood of small frames; it starts the program as a child process.
if(TARGET tolvarin-server)
  add_executable(bench_server_flood ${CMAKE_CURRENT_LIST_DIR}/server_flood.cpp)
  target_include_directories(bench_server_flood PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_server_flood PRIVATE tv_corrow tv_net benchmark::benchmark_main)
  target_compile_definitions(bench_server_flood PRIVATE TOLVARIN_SERVER="$<TARGET_FILE:tolvarin-server>")
  add_dependencies(bench_server_flood tolvarin-server)
endif()
