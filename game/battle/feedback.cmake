# Hit feedback: floating damage numbers, the hit-point bar, the models' hit and death effects.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DamageText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldHpBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetWorkHealth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HitFeedbackTemplates.cpp)
