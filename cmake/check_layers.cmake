# Imports in src/core run one way: entry points (app) -> handlers (protocol)
# -> subsystems -> foundations (the layers are listed in core_layers.cmake).
# A file may include its own room, any room of its own or a lower layer, and
# the owner object (app/client.h) when it is a handler or a subsystem's
# operation. The libraries of src/core/CMakeLists.txt keep the links between
# layers one way; this keeps the includes so, also between the rooms of one
# library. Run with: cmake -DCORE_DIR=<src/core> -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/core_layers.cmake)

file(GLOB_RECURSE sources RELATIVE "${CORE_DIR}" "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[a-z_]+" room "${source}")
  if(NOT DEFINED layer_${room})
    string(APPEND faults "\n  ${source}: the room ${room} has no layer")
    continue()
  endif()
  file(STRINGS "${CORE_DIR}/${source}" includes REGEX "^#include \"[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[a-z_]+" target "${header}")
    if(NOT DEFINED layer_${target} OR NOT layer_${target} GREATER layer_${room})
      continue()
    endif()
    if(header STREQUAL "app/client.h" AND layer_${room} GREATER 0)
      continue()
    endif()
    string(APPEND faults "\n  ${source} includes ${header} from a higher layer")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Imports against the layers:${faults}")
endif()
