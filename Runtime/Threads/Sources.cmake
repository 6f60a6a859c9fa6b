target_sources(TamsoCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Mutex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Thread.cpp
)
