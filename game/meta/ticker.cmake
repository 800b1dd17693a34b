# The price ticker screen; its replies are JSON.
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(tv_game PRIVATE nlohmann_json::nlohmann_json)
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ticker/SoloCahrtBtn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ticker/SoloManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ticker/SoloPanels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ticker/TickerReply.cpp)
