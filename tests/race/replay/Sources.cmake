list(APPEND RINGROAD_RACE_TEST_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/AfterRaceReplayTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/CompressAndDecompressTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/GhostReplayTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/GoldenRaceTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/PlaybackReaderTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/PlaybackWriterTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/RaceSignalsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/RecordedRaceTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/ZorCarGhostTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/ZorCarRecodeTest.cpp
)
