# The lobby clock, play time, the options switches and sliders, the power-save screen and the
# developer tools.
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LobbyTimeSaver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebClock.cpp)
target_sources(tv_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BtnToggle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClockAndOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FPSDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PowerSaveMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screencapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundOnOff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundVolume.cpp)
