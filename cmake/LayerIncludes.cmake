# cmake -DFILES=sources -DSTAMP=file -P LayerIncludes.cmake
# Refuses an include that could reach past its layer's include root: one with `..`, an
# absolute path, a backslash or a computed name. Writes STAMP when every include is clean.
set(refused)
foreach(file IN LISTS FILES)
  file(STRINGS ${file} lines REGEX "^[ \t]*(#|%:)[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*(#|%:)[ \t]*include[_a-z]*[ \t]*(\"[^\"]*\"|<[^>]*>)")
      string(APPEND refused "\n  ${file}: not a name in quotes or brackets: ${line}")
    elseif(CMAKE_MATCH_2 MATCHES "(^.|/)\\.\\.(/|.$)|^.([A-Za-z]:)?/|\\\\")
      string(APPEND refused "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "includes must name a header from the layer's include root, "
                      "without `..`, an absolute path or a backslash:${refused}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
