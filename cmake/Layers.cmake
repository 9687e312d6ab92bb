# Each layer of the program is one library that links only the layers below it and sees
# only them: its include root is a folder of links to its own folder and theirs, so an
# include of a layer above names nothing and fails to build. The compilers, the cross
# compiler too, run here, so symbolic links serve both builds.
#   morvelin_layer(TARGET FOLDER [FOLDERS BELOW...])   e.g. morvelin_layer(x gui/qt window base)
function(morvelin_layer target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  foreach(layer IN ITEMS ${folder} ${ARGN})
    get_filename_component(parent ${root}/${layer} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
