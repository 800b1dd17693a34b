# The per-frame engine services at battle-scene sizes: animators, agents and trigger contacts.
tv_add_bench(bench_engine_services SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_services.cpp
             DEPS tv_anim tv_nav tv_physics)
