/*
 * Fills and empties the declaration panel's captions and the no-declaration mark. DeclarePanelSet
 * is set once a deal's answer has been shown there.
 */
#include "table/declaration_panel.h"

namespace vantry::table {
namespace {

void EmptyCaptions(ui::TableWindow& t) {
    t.jiaoTypeLb.caption.clear();
    t.jiaoLb[0].caption.clear();
    t.jiaoLb[1].caption.clear();
}

}  // namespace

void ClearDeclarationPanel(ui::TableWindow& t) {
    EmptyCaptions(t);
    t.NoSpeakImg.visible = false;
}

void ShowDeclaration(ui::TableWindow& t, rules::TableState& state, const std::string& caption,
                     const std::string& nickname) {
    t.jiaoTypeLb.caption = caption;
    t.jiaoLb[0].caption = nickname;
    state.DeclarePanelSet = true;
}

void AddGiveUpToDeclaration(ui::TableWindow& t) {
    t.jiaoTypeLb.caption += "舍";
}

void ShowFollower(ui::TableWindow& t, rules::TableState& state, const std::string& nickname) {
    t.jiaoLb[1].caption = nickname;
    state.DeclarePanelSet = true;
}

void CloseDeclarations(ui::TableWindow& t, rules::TableState& state) {
    // A panel already filled by a declaration or a follower is left as it is, and the flag makes
    // any second call do nothing.
    if (state.DeclarePanelSet)
        return;
    state.DeclarePanelSet = true;
    EmptyCaptions(t);
    t.NoSpeakImg.visible = true;
}

}  // namespace vantry::table
