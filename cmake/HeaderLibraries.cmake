# The header-only libraries the core uses, from Debian's packages: nlohmann-json
# (nlohmann-json3-dev) reads GeoJSON, Boost.Geometry (libboost-dev) the polygons.
#   morvelin_json, morvelin_boost_geometry   interface targets to link
# The cross build cannot take /usr/include as a whole (glibc's headers would shadow
# mingw's): it sees only a folder of links to these two libraries' own folders there.
# Both are SYSTEM includes, so that their warnings do not stop the build.
add_library(morvelin_json INTERFACE)
add_library(morvelin_boost_geometry INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
  foreach(library boost nlohmann)
    if(NOT EXISTS /usr/include/${library})
      message(FATAL_ERROR "/usr/include/${library} is missing: tools/install-deps.sh installs it")
    endif()
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK /usr/include/${library} ${host_headers}/${library} SYMBOLIC)
  endforeach()
  target_include_directories(morvelin_json SYSTEM INTERFACE ${host_headers})
  target_include_directories(morvelin_boost_geometry SYSTEM INTERFACE ${host_headers})
else()
  find_package(nlohmann_json 3.10 REQUIRED)
  find_package(Boost 1.74 REQUIRED)
  target_link_libraries(morvelin_json INTERFACE nlohmann_json::nlohmann_json)
  target_link_libraries(morvelin_boost_geometry INTERFACE Boost::headers)
endif()
