target_sources(TamsoCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MemoryLabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryManager.cpp
)
