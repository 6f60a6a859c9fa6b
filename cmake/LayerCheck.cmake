# The layer table's functions: entries, configuration in table order, the dependency check and
# the table file the include scan reads.

set(TAMSO_LAYER_TARGETS)
set(TAMSO_SIBLING_LAYER_GROUPS)

# tamso_layer(<layer number> <target> <directories...>)
macro(tamso_layer layer target)
  list(APPEND TAMSO_LAYER_TARGETS ${target})
  set(TAMSO_LAYER_OF_${target} ${layer})
  set(TAMSO_DIRECTORIES_OF_${target} ${ARGN})
endmacro()

# tamso_sibling_layers(<layer number> <layer number>...)
# Layers side by side: each stands on the layers below them all, and none uses another.
macro(tamso_sibling_layers)
  string(REPLACE ";" "," tamso_sibling_group "${ARGN}")
  list(APPEND TAMSO_SIBLING_LAYER_GROUPS ${tamso_sibling_group})
endmacro()

# True in <result> when the two layers are different members of one sibling group.
function(tamso_layers_are_siblings result first second)
  set(${result} FALSE PARENT_SCOPE)
  if(first EQUAL second)
    return()
  endif()
  foreach(group IN LISTS TAMSO_SIBLING_LAYER_GROUPS)
    string(REPLACE "," ";" members "${group}")
    if(first IN_LIST members AND second IN_LIST members)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Configures every area in table order.
function(tamso_add_layers)
  foreach(target IN LISTS TAMSO_LAYER_TARGETS)
    foreach(dir IN LISTS TAMSO_DIRECTORIES_OF_${target})
      add_subdirectory(${dir})
    endforeach()
  endforeach()
endfunction()

# Fails the configuration at the first library of the table that names a dependency on one
# listed after it or on one of a sibling layer, naming the edge.
function(tamso_check_layers)
  set(position 0)
  foreach(target IN LISTS TAMSO_LAYER_TARGETS)
    set(position_of_${target} ${position})
    math(EXPR position "${position} + 1")
  endforeach()
  foreach(target IN LISTS TAMSO_LAYER_TARGETS)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "Layer table: ${target} (${TAMSO_DIRECTORIES_OF_${target}}) is listed but not built")
    endif()
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(dependency IN LISTS direct interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dependency "${dependency}")
      if(NOT DEFINED position_of_${dependency})
        continue()
      endif()
      string(CONCAT edge "${target} (layer ${TAMSO_LAYER_OF_${target}}, ${TAMSO_DIRECTORIES_OF_${target}}) depends on "
                        "${dependency} (layer ${TAMSO_LAYER_OF_${dependency}}, ${TAMSO_DIRECTORIES_OF_${dependency}})")
      tamso_layers_are_siblings(siblings ${TAMSO_LAYER_OF_${target}} ${TAMSO_LAYER_OF_${dependency}})
      if(position_of_${dependency} GREATER position_of_${target})
        message(FATAL_ERROR "Layer violation: ${edge}, which lies above it")
      elseif(siblings)
        message(FATAL_ERROR "Layer violation: ${edge}, which lies beside it")
      endif()
    endforeach()
  endforeach()
endfunction()

# Writes the table for the include scan: one line per library, "<layer> <target> <directories...>",
# and one per sibling group, "siblings <layers...>".
function(tamso_write_layer_table path)
  set(text "")
  foreach(group IN LISTS TAMSO_SIBLING_LAYER_GROUPS)
    string(REPLACE "," " " members "${group}")
    string(APPEND text "siblings ${members}\n")
  endforeach()
  foreach(target IN LISTS TAMSO_LAYER_TARGETS)
    list(JOIN TAMSO_DIRECTORIES_OF_${target} " " dirs)
    string(APPEND text "${TAMSO_LAYER_OF_${target}} ${target} ${dirs}\n")
  endforeach()
  file(WRITE ${path} "${text}")
endfunction()
