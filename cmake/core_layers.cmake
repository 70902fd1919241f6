# The rooms of the client core (src/core/<room>/) and their layers: 0
# foundations, 1 subsystems, 2 handlers, 3 entry points. Imports run only
# downwards. A new room gets its line here and its files in the library of its
# layer in src/core/CMakeLists.txt.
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
