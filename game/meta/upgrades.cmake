# Stat upgrades, achievements and relics.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AchievementsWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeroHp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HoldRepeat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RedGemStateUpgrade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RelicsWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateUpgrade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TradeGuard.cpp)
