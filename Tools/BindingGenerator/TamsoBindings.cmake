# Internal calls generated from the binding tables of Bindings/ (see README.md here).
#
# tamso_bindings(<target> SET <name> GROUPS <group>... [TABLE_DIR <folder>] [TYPES <table>...]
#                [ASSEMBLY <name>])
# turns each <TABLE_DIR>/<group>.bindings (Bindings/ by default) into a native unit compiled into
# the library <target> and a managed source for the assembly <name> (TamsoEngine by default), and
# writes the set's registration, Register<name>Bindings() and Get<name>BindingGroups(), declared in
# "Bindings/<name>Bindings.h". A group is given as its table's path under TABLE_DIR without the
# extension (Graphics/Cameras/Camera for Bindings/Graphics/Cameras/Camera.bindings); its name is
# the file's.
# The type tables default to Bindings/Types.bindings. Everything is written into the build tree
# (generated/Bindings, the groups in generated/Bindings/Groups), and written again only when a
# table, a type table or the generator changes.
#
# The managed sources of an assembly gather in the global properties
# TAMSO_MANAGED_BINDINGS_<assembly> (files) and TAMSO_MANAGED_BINDING_TARGETS_<assembly> (the
# targets writing them), which the assembly's build reads.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TAMSO_BINDING_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/generate_bindings.py)
file(GLOB TAMSO_BINDING_GENERATOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.py)
set(TAMSO_BINDING_TYPES ${PROJECT_SOURCE_DIR}/Bindings/Types.bindings)
set(TAMSO_GENERATED_BINDINGS_DIR ${PROJECT_BINARY_DIR}/generated/Bindings)

function(tamso_bindings target)
  cmake_parse_arguments(ARG "" "SET;TABLE_DIR;ASSEMBLY" "GROUPS;TYPES" ${ARGN})
  if(NOT ARG_SET OR NOT ARG_GROUPS)
    message(FATAL_ERROR "tamso_bindings(${target}) needs SET and GROUPS")
  endif()
  if(NOT ARG_TABLE_DIR)
    set(ARG_TABLE_DIR ${PROJECT_SOURCE_DIR}/Bindings)
  endif()
  if(NOT ARG_TYPES)
    set(ARG_TYPES ${TAMSO_BINDING_TYPES})
  endif()
  if(NOT ARG_ASSEMBLY)
    set(ARG_ASSEMBLY TamsoEngine)
  endif()
  set(out ${TAMSO_GENERATED_BINDINGS_DIR})

  set(native_units)
  set(managed_sources)
  set(group_names)
  foreach(entry IN LISTS ARG_GROUPS)
    set(table ${ARG_TABLE_DIR}/${entry}.bindings)
    get_filename_component(group ${entry} NAME)
    list(APPEND group_names ${group})
    set(native_unit ${out}/Groups/${group}.cpp)
    set(managed_source ${out}/Groups/${group}.cs)
    file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${table})
    add_custom_command(OUTPUT ${native_unit} ${managed_source}
      COMMAND Python3::Interpreter ${TAMSO_BINDING_GENERATOR} group ${table} --types ${ARG_TYPES}
              --cpp ${native_unit} --cs ${managed_source} --source ${source}
      DEPENDS ${table} ${ARG_TYPES} ${TAMSO_BINDING_GENERATOR_SOURCES}
      COMMENT "Generating the internal calls of ${source}"
      VERBATIM)
    list(APPEND native_units ${native_unit})
    list(APPEND managed_sources ${managed_source})
  endforeach()

  set(set_header ${out}/${ARG_SET}Bindings.h)
  set(set_unit ${out}/${ARG_SET}Bindings.cpp)
  add_custom_command(OUTPUT ${set_header} ${set_unit}
    COMMAND Python3::Interpreter ${TAMSO_BINDING_GENERATOR} set ${ARG_SET} ${group_names} --types ${ARG_TYPES}
            --header ${set_header} --cpp ${set_unit}
    DEPENDS ${ARG_TYPES} ${TAMSO_BINDING_GENERATOR_SOURCES}
    COMMENT "Generating the registration of the binding set ${ARG_SET}"
    VERBATIM)

  set(generation tamso_bindings_${ARG_SET})
  add_custom_target(${generation} DEPENDS ${native_units} ${managed_sources} ${set_header} ${set_unit})
  target_sources(${target} PRIVATE ${native_units} ${set_unit})
  add_dependencies(${target} ${generation})
  set_property(GLOBAL PROPERTY TAMSO_BINDING_SET_GROUPS_${ARG_SET} ${group_names})
  set_property(GLOBAL APPEND PROPERTY TAMSO_MANAGED_BINDINGS_${ARG_ASSEMBLY} ${managed_sources})
  set_property(GLOBAL APPEND PROPERTY TAMSO_MANAGED_BINDING_TARGETS_${ARG_ASSEMBLY} ${generation})
endfunction()

# tamso_binding_registration(<target> SETS <set>...)
# Compiles into the target the one registration of a process's internal calls,
# RegisterAllInternalCalls() and GetAllBindingGroups() in "Bindings/AllInternalCalls.h": the
# groups of the sets in the order given, each set declared before by tamso_bindings.
function(tamso_binding_registration target)
  cmake_parse_arguments(ARG "" "" "SETS" ${ARGN})
  set(out ${TAMSO_GENERATED_BINDINGS_DIR})
  set(set_arguments)
  set(generations)
  foreach(set_name IN LISTS ARG_SETS)
    get_property(groups GLOBAL PROPERTY TAMSO_BINDING_SET_GROUPS_${set_name})
    if(NOT groups)
      message(FATAL_ERROR "tamso_binding_registration(${target}): the set ${set_name} is not declared")
    endif()
    list(APPEND set_arguments --set ${set_name} ${groups})
    list(APPEND generations tamso_bindings_${set_name})
  endforeach()
  set(header ${out}/AllInternalCalls.h)
  set(unit ${out}/AllInternalCalls.cpp)
  add_custom_command(OUTPUT ${header} ${unit}
    COMMAND Python3::Interpreter ${TAMSO_BINDING_GENERATOR} registration ${set_arguments} --types ${TAMSO_BINDING_TYPES}
            --header ${header} --cpp ${unit}
    DEPENDS ${TAMSO_BINDING_TYPES} ${TAMSO_BINDING_GENERATOR_SOURCES}
    COMMENT "Generating the registration of every internal call"
    VERBATIM)
  add_custom_target(tamso_binding_registration DEPENDS ${header} ${unit})
  add_dependencies(tamso_binding_registration ${generations})
  target_sources(${target} PRIVATE ${unit})
  add_dependencies(${target} tamso_binding_registration)
endfunction()
