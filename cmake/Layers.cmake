# Each layer of the program is one library that links only the layers below it and sees
# only them. The link lists (target_link_libraries) are the one statement of which layer
# stands on which: morvelin_layer_roots() reads them once every layer is defined and gives
# each layer an include root of links to its own headers and those of the layers it links,
# directly or not, so that an include of a layer above names nothing and fails to build.
# The compilers, the cross compiler too, run here, so symbolic links serve both builds.
#
#   morvelin_layer(TARGET FOLDER...)   the library TARGET holds the sources of FOLDER...
#
# A layer's sources and headers name every include from an include root: an include with
# `..`, an absolute path or a computed name could reach past the root (a quoted include is
# looked for beside the including file first), so the build refuses it (LayerIncludes.cmake).
# Each header is compiled once within its own layer, also one that only the layers above
# include, so that it too sees only its layer and those below.

set(MORVELIN_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layer-roots)
set(MORVELIN_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/LayerIncludes.cmake)

# The headers of one folder (not of its subfolders), for this platform.
function(morvelin_layer_headers folder result)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  if(WIN32)
    list(FILTER headers EXCLUDE REGEX "_posix\\.h$")
  else()
    list(FILTER headers EXCLUDE REGEX "_win32\\.h$")
  endif()
  set(${result} ${headers} PARENT_SCOPE)
endfunction()

function(morvelin_layer target)
  set_property(GLOBAL APPEND PROPERTY MORVELIN_LAYERS ${target})
  set_property(TARGET ${target} PROPERTY MORVELIN_LAYER_FOLDERS ${ARGN})
  set(checked)
  set(includes)
  foreach(folder IN LISTS ARGN)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND checked ${sources})
    morvelin_layer_headers(${folder} headers)
    foreach(header IN LISTS headers)
      string(APPEND includes "#include \"${header}\"\n")
    endforeach()
  endforeach()
  # Every header of the layer in one unit of the layer.
  set(unit ${MORVELIN_LAYER_ROOTS}/${target}-headers.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "// Generated: each header of the layer, compiled within it.\n${includes}")
  # The includes' spelling, checked whenever a source of the layer changes.
  set(stamp ${MORVELIN_LAYER_ROOTS}/${target}-includes.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${checked}" -DSTAMP=${stamp}
            -P ${MORVELIN_LAYER_CHECK}
    DEPENDS ${checked} ${MORVELIN_LAYER_CHECK}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${unit} ${stamp})
endfunction()

# The layers TARGET links, directly or through another layer.
function(morvelin_layers_below target result)
  get_property(layers GLOBAL PROPERTY MORVELIN_LAYERS)
  set(below)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(links ${current} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST layers AND NOT link IN_LIST below)
        list(APPEND below ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${result} ${below} PARENT_SCOPE)
endfunction()

# Called once, after every layer and its links are defined.
function(morvelin_layer_roots)
  get_property(layers GLOBAL PROPERTY MORVELIN_LAYERS)
  foreach(target IN LISTS layers)
    set(root ${MORVELIN_LAYER_ROOTS}/${target})
    file(REMOVE_RECURSE ${root}) # only links: a header removed or a link dropped goes too
    morvelin_layers_below(${target} below)
    foreach(layer IN ITEMS ${target} ${below})
      get_target_property(folders ${layer} MORVELIN_LAYER_FOLDERS)
      foreach(folder IN LISTS folders)
        file(MAKE_DIRECTORY ${root}/${folder})
        morvelin_layer_headers(${folder} headers)
        foreach(header IN LISTS headers)
          file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
        endforeach()
      endforeach()
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
  endforeach()
endfunction()
