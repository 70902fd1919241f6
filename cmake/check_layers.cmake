# Imports in src/core run one way: entry points (app) -> handlers (protocol)
# -> subsystems -> foundations. A file may include its own room, any room of
# a lower layer, and the owner object (app/client.h) when it is a handler or
# a subsystem's operation. Run with: cmake -DCORE_DIR=<src/core> -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)

set(layer_rules 0)
set(layer_net 0)
set(layer_wire 0)
set(layer_sound 0)
set(layer_seats 0)
set(layer_files 0)
set(layer_ui 0)
set(layer_platform 0)
set(layer_text 0)
set(layer_table 1)
set(layer_settle 1)
set(layer_chat 1)
set(layer_props 1)
set(layer_shell 1)
set(layer_session 1)
set(layer_deal_log 1)
set(layer_protocol 2)
set(layer_app 3)

# Known exceptions, each a file and the header it may still include. They are
# the rest of the split: keep this list shrinking.
set(allowed
  # The connection's own steps tell the lobby and take the whole client.
  "net/connection.h>app/client.h" "net/connection.cpp>shell/lobby.h"
  "net/socks5.h>app/client.h" "net/socks5.cpp>shell/lobby.h"
  # Sound functions still take the whole client.
  "sound/sound.h>app/client.h"
  # Showing a seat's player on the table takes the whole client.
  "seats/players.h>app/client.h"
  # A received chat line starts the chat button's flash of the main loop.
  "chat/chat_receive.cpp>app/main_loop.h"
)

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
    if("${source}>${header}" IN_LIST allowed)
      continue()
    endif()
    string(APPEND faults "\n  ${source} includes ${header} from a higher layer")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Imports against the layers:${faults}")
endif()
