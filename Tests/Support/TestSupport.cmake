# Included by every suite that links tamso_test_support: the first one adds the library.
include_guard(GLOBAL)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${PROJECT_BINARY_DIR}/Tests/Support)
