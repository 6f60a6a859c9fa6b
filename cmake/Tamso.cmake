# Helpers shared by every area of the engine.

# Sanitized builds: leaks inside system libraries are suppressed by one file, for every test and
# every build-time tool (the bundle builders, test discovery).
set(TAMSO_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/Tests/Sanitizer/lsan.supp)
set(TAMSO_TSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/Tests/Sanitizer/tsan.supp)
# The leak checker's options. Its runtime records each block of dynamic thread-local storage it sees
# handed out (a library loaded at run time, such as the GL driver's code generator) and scans it at
# the check; to find a block's bounds it takes a block that starts 16 bytes into a page for the
# layout of a C library older than ours, and reads the 16 bytes before it as that layout's header.
# Our C library gets the block from malloc, so one that happens to start there has a heap chunk
# header read as its bounds, and the check's scan of that made-up range crashes. Blocks this C
# library allocates are heap chunks reached through the thread's block vector, so not recording
# them loses no root.
set(TAMSO_LSAN_OPTIONS suppressions=${TAMSO_LSAN_SUPPRESSIONS}:intercept_tls_get_addr=0)
set(TAMSO_SANITIZER_ENVIRONMENT)
if(TAMSO_SANITIZE)
  set(TAMSO_SANITIZER_ENVIRONMENT LSAN_OPTIONS=${TAMSO_LSAN_OPTIONS})
elseif(TAMSO_TSAN)
  set(TAMSO_SANITIZER_ENVIRONMENT TSAN_OPTIONS=suppressions=${TAMSO_TSAN_SUPPRESSIONS})
endif()
if(TAMSO_SANITIZER_ENVIRONMENT)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env ${TAMSO_SANITIZER_ENVIRONMENT}")
endif()

# Batched translation units: the sources of every library, test program, benchmark and fuzzer are
# compiled a few at a time, each batch as one translation unit, so that the headers they share are
# parsed once a batch. Batches are small, so that a change to one source rebuilds a few others
# with it. A source that cannot share a unit (one whose system headers define names that clash
# with the engine's) sets SKIP_UNITY_BUILD_INCLUSION on itself. TAMSO_BATCH_SIZE 1 compiles
# every source alone, which shows a source that relies on what an earlier one in its batch
# included; 0 compiles each target as one unit, which shows every clash of file-local names a
# later batching could meet.
set(TAMSO_BATCH_SIZE 8 CACHE STRING "Sources compiled together as one translation unit (1: each alone, 0: a target at once)")
function(tamso_batch_sources target)
  if(NOT TAMSO_BATCH_SIZE EQUAL 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAMSO_BATCH_SIZE})
    # A batch includes its sources as if they were headers: GCC then takes a class that derives
    # from or holds a source's file-local type for one a header declares, and warns that it has
    # wider linkage than its parts. Each source alone is a translation unit of its own, so the
    # warning says nothing about the code.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# tamso_library(<target> SOURCES <files...> [DEPENDS ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose headers are included as "Runtime/<Area>/<File>.h". Every directory
# lists its own source files by name. A library built from several directories (the foundation
# core) is made by the first of them; the others add their files and dependencies to it.
function(tamso_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT TARGET ${target})
    add_library(${target} STATIC)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC Threads::Threads)
    tamso_batch_sources(${target})
  endif()
  target_sources(${target} PRIVATE ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# Settings every test program and test helper library shares. Test code is compiled for build
# speed: GoogleTest and GoogleMock come precompiled, once, and the test sources are not optimised
# (the engine libraries they test are). The precompiled header is reused only by code compiled
# with the same code-generation options and the same macros it saw: every test target defines
# _REENTRANT, which the system libraries' flags (Mono, SDL2) pass to some of them.
function(tamso_test_settings target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Tests)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  if(NOT TAMSO_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(TAMSO_TEST_DEBUG_FLAG)
    target_compile_options(${target} PRIVATE ${TAMSO_TEST_DEBUG_FLAG})
  endif()
  if(NOT target STREQUAL tamso_test_header)
    target_precompile_headers(${target} REUSE_FROM tamso_test_header)
  endif()
endfunction()

# The one target that compiles the GoogleTest and GoogleMock header for every test target. It is
# compiled as the test programs are, position-independent for an executable (-fPIE), not for a
# shared library (-fPIC) as object libraries otherwise are.
function(tamso_test_header)
  add_library(tamso_test_header OBJECT ${PROJECT_SOURCE_DIR}/Tests/TestHeader.cpp)
  set_target_properties(tamso_test_header PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(tamso_test_header PRIVATE -fPIE)
  tamso_test_settings(tamso_test_header)
  target_precompile_headers(tamso_test_header PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# tamso_test_library(<target> SOURCES ... [DEPENDS ...])
# A static library of helpers shared by test programs, compiled like them.
function(tamso_test_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE -fPIE)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Tests)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  tamso_test_settings(${target})
  tamso_batch_sources(${target})
endfunction()

# tamso_test(<target> SOURCES ... [DEPENDS ...] [TIMEOUT seconds])
# One GoogleTest executable per area, registered with CTest as one test that runs the whole
# program: starting a program and its runtime costs more than most of its tests, and a program's
# tests must pass run together.
function(tamso_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS;PROPERTIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} tamso_test_main)
  target_link_options(${target} PRIVATE ${TAMSO_TEST_LINK_DEBUG_OPTIONS})
  tamso_test_settings(${target})
  tamso_batch_sources(${target})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(TAMSO_SANITIZER_ENVIRONMENT)
    list(APPEND ARG_PROPERTIES ENVIRONMENT ${TAMSO_SANITIZER_ENVIRONMENT})
  endif()
  add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
endfunction()

# tamso_fuzzer(<target> SOURCES ... [DEPENDS ...] [RUNS n] [MAX_LEN bytes] [MALLOC_LIMIT_MB mb])
# A libFuzzer target, built only with TAMSO_FUZZ (clang). A bounded run, starting from the seed
# corpus in the Seeds folder beside the fuzzer, is registered as a test. Inputs are at most MAX_LEN
# bytes (64 KiB); a single allocation above MALLOC_LIMIT_MB (64 MiB) fails the run, so the
# limit states the most a reader may allocate for such an input.
function(tamso_fuzzer target)
  cmake_parse_arguments(ARG "" "RUNS;MAX_LEN;MALLOC_LIMIT_MB" "SOURCES;DEPENDS" ${ARGN})
  if(NOT TAMSO_FUZZ)
    return()
  endif()
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 65536)
  endif()
  if(NOT ARG_MALLOC_LIMIT_MB)
    set(ARG_MALLOC_LIMIT_MB 64)
  endif()
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/Seeds)
  if(NOT IS_DIRECTORY ${seeds})
    message(FATAL_ERROR "The fuzzer ${target} has no seed corpus: ${seeds}")
  endif()
  # Inputs that once failed a run, read first by every run.
  set(regressions ${CMAKE_CURRENT_SOURCE_DIR}/Regressions)
  if(NOT IS_DIRECTORY ${regressions})
    set(regressions "")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
  tamso_batch_sources(${target})
  add_dependencies(tamso_fuzzers ${target})
  add_test(NAME ${target} COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${target}> -DRUNS=${ARG_RUNS}
           -DMAX_LEN=${ARG_MAX_LEN} -DMALLOC_LIMIT_MB=${ARG_MALLOC_LIMIT_MB}
           -DCORPUS=${CMAKE_CURRENT_BINARY_DIR}/${target}-corpus -DSEEDS=${seeds} -DREGRESSIONS=${regressions}
           -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  # The fuzzers are built with AddressSanitizer: the leak checker runs with the sanitized trees'
  # options.
  set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 600 ENVIRONMENT
                       "LSAN_OPTIONS=${TAMSO_LSAN_OPTIONS}")
endfunction()

# tamso_benchmark(<target> SOURCES ... [DEPENDS ...])
function(tamso_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  tamso_batch_sources(${target})
endfunction()

# Both halves of the internal calls, generated from Bindings/.
include(${PROJECT_SOURCE_DIR}/Tools/BindingGenerator/TamsoBindings.cmake)
