# Configures and builds the probe project for one CASE; passes when it builds and REFUSED
# is empty, or when it fails to build and its output names REFUSED.
file(REMOVE_RECURSE ${BINARY})
set(toolchain)
if(TOOLCHAIN)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} ${toolchain} -DCASE=${CASE}
                        -DMORVELIN_SOURCE_DIR=${MORVELIN_SOURCE_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the probe project did not configure:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j 1
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(REFUSED STREQUAL "")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "an include of the layer itself or below failed:\n${output}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "an include of a layer above built: ${REFUSED}")
else()
  string(FIND "${output}" "${REFUSED}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the build failed for another reason than ${REFUSED}:\n${output}")
  endif()
  # The spelling that only the check refuses: the compiler alone finds the header beside
  # the including file, so without the check it would have built.
  if(CASE STREQUAL "dotdot")
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${BINARY}/layer-roots/probe
                            ${SOURCE}/dotdot/Probe.cpp
                    RESULT_VARIABLE status ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the probe no longer tries the back door:\n${output}")
    endif()
  endif()
endif()
file(REMOVE_RECURSE ${BINARY})
