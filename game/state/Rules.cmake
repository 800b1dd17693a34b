# The rules of the player state: stat model, damage roll, rewards, prices, random-box odds,
# big-number text, grades, icons and combat power.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BigNumberText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EquipRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Grades.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDataManagerRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PowerManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RulesMsg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatRules.cpp)
