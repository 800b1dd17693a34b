# Random boxes, shops and product grants, the mission pass, rewarded ads and timed buffs.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BattlePassWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EquipItemBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameMSWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProductShops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomBoxWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardAdManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardToast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopWindow.cpp)
