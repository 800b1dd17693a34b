tv_add_bench(bench_coupon_check SOURCES ${CMAKE_CURRENT_LIST_DIR}/coupon_check.cpp DEPS tv_game)
