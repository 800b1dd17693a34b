# The stage selection windows (chapters, field dungeons, soul tower, demon hunt) and the stage
# result windows.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DemonWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DungeonWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageFlowManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageWindow.cpp)
