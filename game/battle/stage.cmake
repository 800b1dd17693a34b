# Stage play: the director and its monsters, hit points and death, the stage windows, the hero,
# monster and pet behaviour, and the battle content read from data/battle/.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BattleContent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DemonObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DieCheckWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnemyAI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HealthObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JoystickToEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonsterSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectSpawner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetAI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerAnimEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerAttack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Playermovement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageEventUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageUIInfo.cpp)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(tv_game PRIVATE nlohmann_json::nlohmann_json)
