#pragma once
// The declaration panel at the top right of the table: what was declared
// (`jiaoTypeLb`), by whom (`jiaoLb[0]`), who followed (`jiaoLb[1]`), and the
// mark that nobody declared (`NoSpeakImg`). `DeclarePanelSet` records that
// the panel holds this deal's answer; the deal's first play fills an empty
// panel with the mark.

#include <string>

#include "rules/table_state.h"
#include "ui/table_window.h"

namespace vantry::table {

// Empties the panel for the next deal; the table state's clearing drops
// `DeclarePanelSet` with the rest of the deal.
void ClearDeclarationPanel(ui::TableWindow& t);

// A declaration and its player.
void ShowDeclaration(ui::TableWindow& t, rules::TableState& state, const std::string& caption,
                     const std::string& nickname);

// Cards given up after the declaration: 舍 follows what the panel shows.
void AddGiveUpToDeclaration(ui::TableWindow& t);

// The player who followed the declarer.
void ShowFollower(ui::TableWindow& t, rules::TableState& state, const std::string& nickname);

// Play has begun: a panel that nobody filled shows that nobody declared.
void CloseDeclarations(ui::TableWindow& t, rules::TableState& state);

}  // namespace vantry::table
