# cmake -DCXX=compiler -DROOT=include-root -DDIR=this-folder -P UpwardInclude.cmake
function(compile file result output)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${ROOT} ${DIR}/${file}
                  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${result} ${status} PARENT_SCOPE)
  set(${output} "${errors}" PARENT_SCOPE)
endfunction()

compile(own_and_below.cpp status errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "an include of the layer itself or below failed:\n${errors}")
endif()
compile(upward.cpp status errors)
if(status EQUAL 0)
  message(FATAL_ERROR "an include of a layer above compiled")
endif()
if(NOT errors MATCHES "scripts/Request.h")
  message(FATAL_ERROR "upward.cpp failed for another reason:\n${errors}")
endif()
