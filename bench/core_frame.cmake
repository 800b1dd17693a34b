tv_add_bench(bench_core_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/core_frame.cpp DEPS tv_core)
