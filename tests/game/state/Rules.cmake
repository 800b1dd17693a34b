# Tests of the player-state rules (stat model, damage roll, rewards, prices, random-box odds,
# big-number text, grades, icons, combat power).
tv_add_test(test_state_rules_bignumber SOURCES ${CMAKE_CURRENT_LIST_DIR}/BigNumberTextTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_grades SOURCES ${CMAKE_CURRENT_LIST_DIR}/GradesTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_equip SOURCES ${CMAKE_CURRENT_LIST_DIR}/EquipRulesTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_totals SOURCES ${CMAKE_CURRENT_LIST_DIR}/StatRulesTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_ladders SOURCES ${CMAKE_CURRENT_LIST_DIR}/RandomBoxLadderTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_images SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageManagerTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_hero SOURCES ${CMAKE_CURRENT_LIST_DIR}/HeroRulesTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_damage SOURCES ${CMAKE_CURRENT_LIST_DIR}/DamageRollTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_equipsum SOURCES ${CMAKE_CURRENT_LIST_DIR}/EquipSumTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_boxes SOURCES ${CMAKE_CURRENT_LIST_DIR}/RandomBoxDrawTest.cpp DEPS tv_game LABELS core)
tv_add_test(test_state_rules_power SOURCES ${CMAKE_CURRENT_LIST_DIR}/CombatPowerTest.cpp DEPS tv_game LABELS core)
