# The equipment, costume, skill and pet screens.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Costume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CountedItemList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CountedItemSlot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EquipItemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EquipItemSlot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EquipList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemSlotLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemSlotTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PetList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinShop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkillList.cpp)
