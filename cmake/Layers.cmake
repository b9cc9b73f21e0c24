# The program's layers: one static library per folder of a source tree's LAYERS file (bottom-up),
# each linked to the one listed before it and so to all below. The layers are a wall, not only a
# test: no library is compiled while an include anywhere in the tree goes to a layer above its own
# (layering.sh), and nothing links while a library uses what only a layer above it defines
# (link-wall.sh, since a static library is never linked on its own and an upward call would
# otherwise resolve when the executable is). Both scripts print what broke their rule.
#
#   gh_layers(SOURCE_ROOT)    reads LAYERS, adds each folder (whose CMakeLists.txt calls gh_layer)
#                             and defines GH_LAYERS, GH_LAYER_TOP and the target gh_link_wall
#   gh_layer(folder sources)  one layer's library
set(GH_LAYER_SCRIPTS ${CMAKE_CURRENT_LIST_DIR})

function(gh_layer layer)
  add_library(gh_${layer} STATIC ${ARGN})
  add_dependencies(gh_${layer} gh_layering)
  target_include_directories(gh_${layer} PUBLIC ${GH_SOURCE_ROOT})
  if(GH_LAYER_BELOW)
    target_link_libraries(gh_${layer} PUBLIC gh_${GH_LAYER_BELOW})
  endif()
endfunction()

macro(gh_layers root)
  set(GH_SOURCE_ROOT ${root})
  file(STRINGS ${root}/LAYERS gh_layer_lines REGEX "^[a-z]")
  set(GH_LAYERS)
  foreach(line ${gh_layer_lines})
    string(REGEX MATCH "^[a-z]+" layer "${line}")
    list(APPEND GH_LAYERS ${layer})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${root}/LAYERS)

  # The include check reruns whenever a source file, LAYERS or the rule changes; it prints only
  # when something is wrong.
  file(GLOB_RECURSE gh_source_files CONFIGURE_DEPENDS ${root}/*.h ${root}/*.cpp ${root}/*.c)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/layering.ok
    COMMAND bash ${GH_LAYER_SCRIPTS}/layering.sh -q ${root}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/layering.ok
    DEPENDS ${gh_source_files} ${root}/LAYERS ${GH_LAYER_SCRIPTS}/layering.sh
    COMMENT "Checking every include against the layers"
    VERBATIM)
  add_custom_target(gh_layering DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/layering.ok)

  set(GH_LAYER_BELOW "")
  foreach(layer ${GH_LAYERS})
    add_subdirectory(${root}/${layer} ${CMAKE_CURRENT_BINARY_DIR}/${layer})
    set(GH_LAYER_BELOW ${layer})
  endforeach()
  set(GH_LAYER_TOP gh_${GH_LAYER_BELOW})

  set(gh_layer_files)
  foreach(layer ${GH_LAYERS})
    list(APPEND gh_layer_files $<TARGET_FILE:gh_${layer}>)
  endforeach()
  list(TRANSFORM GH_LAYERS PREPEND gh_ OUTPUT_VARIABLE gh_layer_targets)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/link-wall.ok
    COMMAND bash ${GH_LAYER_SCRIPTS}/link-wall.sh ${CMAKE_NM} ${gh_layer_files}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/link-wall.ok
    DEPENDS ${gh_layer_targets} ${GH_LAYER_SCRIPTS}/link-wall.sh
    COMMENT "Checking that no layer calls into a layer above it"
    VERBATIM)
  add_custom_target(gh_link_wall DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/link-wall.ok)
endmacro()
