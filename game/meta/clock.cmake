# The offline-time reward window the lobby clock opens.
target_sources(tv_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TimeRewardWindow.cpp)
