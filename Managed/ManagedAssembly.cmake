# Managed assemblies compiled with Mono's C# compiler at build time.
#
# tamso_managed_assembly(<target> ASSEMBLY <file name> OUTPUT_DIR <folder>
#                        SOURCE_DIRS <folder>... [SOURCES <file>...] [REFERENCES <assembly path>...]
#                        [DEPENDS <target>...])
# compiles every .cs file below the source folders, and the files listed (generated ones), into
# <folder>/<file name>, with its symbol file beside it, against the class libraries of the build
# tree's Data/Managed.

find_program(TAMSO_MCS mcs REQUIRED)

function(tamso_managed_assembly target)
  cmake_parse_arguments(ARG "" "ASSEMBLY;OUTPUT_DIR" "SOURCE_DIRS;SOURCES;REFERENCES;DEPENDS" ${ARGN})
  set(sources ${ARG_SOURCES})
  foreach(dir IN LISTS ARG_SOURCE_DIRS)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${dir}/*.cs)
    list(APPEND sources ${dir_sources})
  endforeach()
  list(SORT sources)
  set(output ${ARG_OUTPUT_DIR}/${ARG_ASSEMBLY})
  set(references -r:${TAMSO_MANAGED_DIR}/mscorlib.dll)
  foreach(reference IN LISTS ARG_REFERENCES)
    list(APPEND references -r:${reference})
  endforeach()
  add_custom_command(
    OUTPUT ${output} ${output}.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
    COMMAND ${TAMSO_MCS} -noconfig -nostdlib -target:library -debug -optimize+ -warnaserror+
            -nologo -out:${output} ${references} ${sources}
    DEPENDS ${sources} ${ARG_REFERENCES} ${TAMSO_MANAGED_DIR}/mscorlib.dll tamso_class_libraries ${ARG_DEPENDS}
    COMMENT "Compiling managed assembly ${ARG_ASSEMBLY}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# tamso_managed_runtime(<target> DIR <folder> FILES <file>... [DEPENDS <target>...])
# <target> links the named files of the build tree's Data/Managed (class libraries, the engine
# assembly, and what the DEPENDS targets compile there) into <folder>, where a player or a test
# program loads them. Hard links: the dozens of folders that load the runtime share one copy of
# its files on disk.
function(tamso_managed_runtime target)
  cmake_parse_arguments(ARG "" "DIR" "FILES;DEPENDS" ${ARGN})
  set(outputs)
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(dir ${file} DIRECTORY)
    add_custom_command(OUTPUT ${ARG_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_DIR}/${dir}
      COMMAND ${CMAKE_COMMAND} -E create_hardlink ${TAMSO_MANAGED_DIR}/${file} ${ARG_DIR}/${file}
      DEPENDS ${TAMSO_MANAGED_DIR}/${file} tamso_class_libraries tamso_engine_assembly ${ARG_DEPENDS} VERBATIM)
    list(APPEND outputs ${ARG_DIR}/${file})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()
