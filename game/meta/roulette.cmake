# The roulette a soul-tower clear opens.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Roulette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RouletteReward.cpp)
