# Its own main prints the ratio of the two benchmarks, so it links the library without benchmark_main.
add_executable(bench_net_frames ${CMAKE_CURRENT_LIST_DIR}/net_frames.cpp)
target_include_directories(bench_net_frames PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_net_frames PRIVATE tv_corrow tv_corrow_service benchmark::benchmark)
