find_package(OpenSSL 3 REQUIRED)
tv_add_bench(bench_state_prefs SOURCES ${CMAKE_CURRENT_LIST_DIR}/state_prefs.cpp DEPS tv_game OpenSSL::Crypto)
