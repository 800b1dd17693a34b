# Stage maps from data/maps, obstacle fading, and the small scene effects.
find_package(nlohmann_json 3 REQUIRED)
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MapLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectAlphaManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneEffects.cpp)
target_link_libraries(tv_game PRIVATE nlohmann_json::nlohmann_json)
