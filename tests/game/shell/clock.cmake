# The lobby clock against the loopback web clock, and the options, power-save and tool tests.
tv_add_test(test_shell_clock SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClockTest.cpp DEPS tv_game tv_server_clock LABELS threads)
tv_add_test(test_shell_options SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptionsTest.cpp DEPS tv_game LABELS core threads)
