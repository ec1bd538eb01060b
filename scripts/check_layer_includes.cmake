# Fails when a source of one layer includes a header it may not: run at build time for each layer
# (cmake -DLAYER_DIR=... -DALLOWED=... -DSTAMP=... -P check_layer_includes.cmake).
#   LAYER_DIR  the layer's folder; its own files only, not those of the folders beneath it
#   ALLOWED    regular expressions, one of which each quoted include must match (CMakeLists.txt
#              makes them from the folders the layer uses); one written FILE:EXPRESSION holds for
#              the layer's file FILE alone
#   STAMP      the file touched when all is well
file(GLOB sources ${LAYER_DIR}/*.cpp ${LAYER_DIR}/*.h)
set(problems "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    set(ok FALSE)
    get_filename_component(name ${source} NAME)
    foreach(pattern ${ALLOWED})
      if(pattern MATCHES "^([^:^]+):(.+)$")
        if(NOT name STREQUAL CMAKE_MATCH_1)
          continue()
        endif()
        set(pattern "${CMAKE_MATCH_2}")
      endif()
      if(header MATCHES "${pattern}")
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      string(APPEND problems "  ${source}: ${header}\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "A folder includes a header of a folder it may not use:\n${problems}")
endif()
file(WRITE ${STAMP} "")
