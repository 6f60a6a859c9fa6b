target_sources(TamsoCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
)
