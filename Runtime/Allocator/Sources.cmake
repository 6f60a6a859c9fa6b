file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER sources EXCLUDE REGEX "/GlobalNewDelete\\.cpp$")
target_sources(TamsoCore PRIVATE ${sources})

# The replaced global operators new and delete. Nothing references them by name, so as an
# archive member they would be linked only by chance: their object goes on the link line of
# every executable that links TamsoCore.
add_library(TamsoGlobalNewDelete OBJECT ${CMAKE_CURRENT_LIST_DIR}/GlobalNewDelete.cpp)
target_include_directories(TamsoGlobalNewDelete PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(TamsoCore INTERFACE TamsoGlobalNewDelete $<TARGET_OBJECTS:TamsoGlobalNewDelete>)

# The engine core is linked statically: nothing interposes its functions, so the compiler may
# inline across them although the code is position independent.
target_compile_options(TamsoCore PRIVATE -fno-semantic-interposition)
