# The quest chain, its rewards and completion window, and the tutorial pointers.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QuestButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuestLockDisable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuestManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuestTable.cpp)
