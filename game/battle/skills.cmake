# The skill pad, skill objects and the skill states' behaviours.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SkillPadGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkillButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkillManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkillObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkillStateBehaviours.cpp)
