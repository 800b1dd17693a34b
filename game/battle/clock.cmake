# The follow camera (its main camera is what the power-save screen switches), the drag that
# orbits it, billboards and the windows that switch it off.
target_sources(tv_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CamFollow.cpp)
