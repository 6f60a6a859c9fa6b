# How the tree is compiled and linked: the compiler cache, the linker and the debug information.
# These settings decide most of a build's time and size (`scripts/ci-budget` prints both).

# Debug information in every target. Line tables are enough for backtraces and sanitizer reports
# (functions, files and lines); `full` adds variables and types for a debugging session, at
# several times the build tree's size and link time.
set(TAMSO_DEBUG_INFO line CACHE STRING "Debug information: none, line or full")
set_property(CACHE TAMSO_DEBUG_INFO PROPERTY STRINGS none line full)
if(TAMSO_DEBUG_INFO STREQUAL "none")
  set(tamso_debug_flag -g0)
elseif(TAMSO_DEBUG_INFO STREQUAL "line")
  set(tamso_debug_flag -g1)
elseif(TAMSO_DEBUG_INFO STREQUAL "full")
  set(tamso_debug_flag -g)
else()
  message(FATAL_ERROR "TAMSO_DEBUG_INFO is none, line or full, not '${TAMSO_DEBUG_INFO}'")
endif()
# The build type's flags come first on the command line: this one overrides their -g.
add_compile_options(${tamso_debug_flag})
# Programs keep their debug information compressed: about two fifths of a test program's size,
# for a fraction of a second more of its link. Debuggers and symbolizers read it as it is.
if(NOT TAMSO_DEBUG_INFO STREQUAL "none")
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# Each function and datum in a section of its own, so that a program links only the code it
# reaches: a test program takes a small part of the engine libraries it links.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

# Test programs carry no debug information in the default build: their failures name file and
# line through the test macros, and the engine's own programs keep theirs. A full-debug build, and
# the sanitizer and fuzz builds, whose reports name lines, keep it in the tests too.
set(TAMSO_TEST_DEBUG_FLAG)
set(TAMSO_TEST_LINK_DEBUG_OPTIONS)
if(TAMSO_DEBUG_INFO STREQUAL "line" AND NOT TAMSO_SANITIZE AND NOT TAMSO_TSAN AND NOT TAMSO_FUZZ)
  set(TAMSO_TEST_DEBUG_FLAG -g0)
  set(TAMSO_TEST_LINK_DEBUG_OPTIONS -Wl,--strip-debug)
endif()

# The compiler cache. Paths below the source folder are hashed relative to it, so that every clone
# and work tree shares the cached objects.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The test suites use a precompiled header; these settings let ccache cache them.
  set(tamso_ccache env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${tamso_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${tamso_ccache})
endif()

# The linker: mold links the test programs several times faster than the default one.
set(TAMSO_LINKER mold CACHE STRING "Linker: mold, lld or default (the compiler's own)")
set_property(CACHE TAMSO_LINKER PROPERTY STRINGS mold lld default)
if(NOT TAMSO_LINKER STREQUAL "default")
  find_program(TAMSO_LD_${TAMSO_LINKER} ld.${TAMSO_LINKER})
  if(TAMSO_LD_${TAMSO_LINKER})
    add_link_options(-fuse-ld=${TAMSO_LINKER})
    if(TAMSO_LINKER STREQUAL "mold")
      # mold finishes in a child process of its own unless told not to: the build would then not
      # wait for all of its work, nor count its time.
      add_link_options(-Wl,--no-fork)
    endif()
  else()
    message(STATUS "ld.${TAMSO_LINKER} not found: linking with the compiler's own linker")
  endif()
endif()
