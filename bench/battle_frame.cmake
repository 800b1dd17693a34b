# One frame of a normal stage in the real battle scene, and the whole runner's pace on it.
tv_add_bench(bench_battle_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/battle_frame.cpp DEPS tolvarin_app tv_game)
