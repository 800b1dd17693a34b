# The offline-time reward window the lobby clock opens, in a completion window of its own.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QuestComplateWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardSlotTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeRewardWindow.cpp)
