# The whole game for two simulated hours at full speed, as the runner plays it.
tv_add_bench(bench_whole_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/whole_run.cpp DEPS tolvarin_app)
