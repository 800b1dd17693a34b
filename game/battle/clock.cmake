# The follow camera's main-camera reference, which the power-save screen switches.
target_sources(tv_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CamFollow.cpp)
