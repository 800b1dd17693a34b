# The player state: the encrypted store, the progress store, its checksum groups and the
# progress operations.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlayDataChecksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDataCurrency.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDataItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDataShop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SecurityPrefs.cpp)
