/*
 * Handles clicks on the four declaration buttons and runs the declaration clock. A click reads the
 * declaration kind stored for that button in ButtonAction and pauses the clock. Most kinds send
 * their code at once. For 宣, 摊 and 摊报 the code is sent and the first two buttons become the 舍 / 过
 * choice with a fresh clock. 舍 gathers the raised cards of the hand, checks them with the rules
 * and sends them in one declaration frame.
 */
#include "table/declaration_buttons.h"

#include "net/send_frame.h"
#include "rules/declarations.h"
#include "rules/play_rules.h"
#include "rules/table_state.h"
#include "sound/sound.h"
#include "table/clock.h"
#include "table/hand.h"
#include "table/layout.h"
#include "table/pictures.h"
#include "table/play_submission.h"
#include "table/played_cards.h"

namespace vantry::table {
namespace {

constexpr int kPassPicture = 6;  // operation list: pass, normal

// After 宣, 摊 or 摊报 the player may give cards up (舍) or let it be (过),
// with a fresh clock.
void OfferGiveUp(app::Client& client) {
    // Buttons 0 and 1 each get a picture, a kind in ButtonAction slots 0 and 1 (give-up and
    // say-nothing) and an x position of 440 or 520, scaled. FollowOffer marks that the choice is
    // open.
    rules::TableState& state = client.tableState;
    ui::TableWindow& t = client.tableWindow;
    ButtonActions& actions = client.tableView.ButtonAction;
    SetResourcePicture(t.btnJiaofen[ui::BtnJiaofenGiveUp],
                       client.pictures.declaration[2 * rules::KindGiveUp], actions, 0,
                       rules::KindGiveUp, ScaledX(client.app, 440));
    SetResourcePicture(t.btnJiaofen[ui::BtnJiaofenGiveUpPass],
                       client.pictures.operation[kPassPicture], actions, 1, rules::KindSayNothing,
                       ScaledX(client.app, 520));
    state.FollowOffer = true;
    rules::StartDeclarationClock(state, DeclarationSeconds(state.DeclareTime));
    ShowDeclarationClock(client);
}

rules::RaisedSlots RaisedHandSlots(const app::Client& client) {
    // A slot counts as raised when its image index is 0..5 and that image stands above the hand
    // line; slots past HandCount stay false.
    rules::RaisedSlots raised{};
    const rules::SeatDisplay& hand = client.tableState.seats[0];
    for (int s = 0; s < rules::HandCount(hand); ++s) {
        const int image = hand.slots[static_cast<std::size_t>(s)].image;
        raised[static_cast<std::size_t>(s)] = image >= 0 && image < 6 && IsRaised(client, image);
    }
    return raised;
}

// 舍: only a valid give-up of one to five raised cards leaves the client.
void GiveUp(app::Client& client) {
    rules::TableState& state = client.tableState;
    client.ChuPai.visible = false;
    const bool valid = rules::ClassifyGiveUp(state, RaisedHandSlots(client));
    const int n = state.giveUp.count;
    // A count of 0 or above 5 is refused like an invalid set, even when ClassifyGiveUp accepted
    // it.
    if (!valid || n < 1 || n > 5) {
        ShowIllegalPlayNotice(client);
        state.DeclareClockOn = true;  // the clock goes on; the player may choose again
        return;
    }
    ShowOwnGiveUp(client);
    wire::Declaration giveUp{rules::OwnSeatBit(state),
                             wire::code::kGiveUp,
                             static_cast<std::uint8_t>(state.giveUp.kind),
                             {}};
    // The values hold id, 0, rank and suit of each card.
    const auto& values = state.giveUp.cardValues;
    // Each wire card takes the values in the order suit, rank, id, 0. Card k reads
    // values[4k..4k+3], so card 1 reads values[4..7].
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(values[4 * k + i]); };
        giveUp.cards.push_back({byte(3), byte(2), byte(0), byte(1)});
    }
    net::GameFrame frame = wire::BuildDeclaration(giveUp);
    PlaySeatDeclarationVoice(client, 0, wire::code::kGiveUp);
    HideDeclarationButtons(client.tableWindow);
    net::SendFrame(client.net, frame);
    rules::StopDeclarationClock(state);
    HideClock(client.tableWindow);
}

void DeclarationClick(app::Client& client, int i) {
    rules::TableState& state = client.tableState;
    // ButtonAction maps the clicked index to a kind; an out-of-range entry leaves the click
    // without effect and the clock running.
    const std::int16_t kind = client.tableView.ButtonAction[static_cast<std::size_t>(i)];
    if (kind < 0 || kind >= rules::kDeclarationKinds)
        return;
    // The clock pauses while the choice is handled: a refused give-up lets it
    // go on from where it stood.
    state.DeclareClockOn = false;
    const std::uint16_t code = rules::kKindCodes[static_cast<std::size_t>(kind)];
    switch (kind) {
        case rules::KindGiveUp:
            return GiveUp(client);
        case rules::KindDeclare:
        case rules::KindSpread:
        case rules::KindSpreadReport:
            PlaySeatDeclarationVoice(client, 0, code);
            SendDeclaration(client, code);
            // Only buttons 2 and 3 go, because OfferGiveUp reuses buttons 0 and 1 at once and
            // restarts the clock that was paused above.
            HideDeclarationButtons(client.tableWindow, 2);
            return OfferGiveUp(client);
        default:
            // Every other kind ends the declaration turn: the buttons are hidden, the code is
            // sent, and the clock is stopped and hidden.
            PlaySeatDeclarationVoice(client, 0, code);
            HideDeclarationButtons(client.tableWindow);
            SendDeclaration(client, code);
            rules::StopDeclarationClock(state);
            return HideClock(client.tableWindow);
    }
}

}  // namespace

bool OnDeclarationButton(app::Client& client, const ui::ControlRef& control,
                         const ui::MouseEvent& event) {
    if (!control.Is("MainForm", "btnJiaofen") || event.action != ui::MouseAction::Click)
        return false;
    // An index outside 0..3 is taken but ignored.
    if (control.index < 0 || control.index > 3)
        return true;
    const ui::Control& button =
        client.tableWindow.btnJiaofen[static_cast<std::size_t>(control.index)];
    // A hidden or disabled button has been answered already: a second click
    // must not send a second declaration.
    if (!client.protocol.loginAccepted || !button.visible || !button.enabled)
        return true;
    DeclarationClick(client, control.index);
    return true;
}

std::int16_t DeclarationSeconds(std::int16_t declareTime) {
    constexpr std::int16_t kShortest = 2;
    constexpr std::int16_t kDefault = 8;
    // Example: 0 or 1 gives 8, 2 gives 2, and 15 gives 15.
    return declareTime < kShortest ? kDefault : declareTime;
}

void ShowDeclarationClock(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    // The picture sits at (800, 550) and the digits 48 to the right of it and 5 down, all scaled
    // to the window.
    t.Time_Img.Move(ScaledX(client.app, 800), ScaledY(client.app, 550));
    t.Number.Move(t.Time_Img.left + ScaledX(client.app, 48),
                  t.Time_Img.top + ScaledY(client.app, 5));
    ShowClock(t, client.tableState.TurnCountdown, ui::kGreen);
}

void HideDeclarationButtons(ui::TableWindow& t, int first) {
    for (int i = first; i < 4; ++i) {
        ui::Control& b = t.btnJiaofen[static_cast<std::size_t>(i)];
        b.visible = b.enabled = false;
    }
}

void OfferDeclarationButtons(ui::TableWindow& t, std::size_t count) {
    // Example: a count of 2 shows and enables buttons 0 and 1 and hides and disables 2 and 3.
    for (std::size_t i = 0; i < t.btnJiaofen.size(); ++i)
        t.btnJiaofen[i].visible = t.btnJiaofen[i].enabled = i < count;
}

void SendDeclaration(app::Client& client, std::uint16_t code) {
    // The frame carries the own seat's bit, the code, kind 0 and no cards.
    net::GameFrame frame =
        wire::BuildDeclaration({rules::OwnSeatBit(client.tableState), code, 0, {}});
    net::SendFrame(client.net, frame);
}

void PlaySeatDeclarationVoice(app::Client& client, int position, std::uint16_t code) {
    // Only positions 0..3 have a player record to take the voice from.
    if (position < 0 || position > 3)
        return;
    const seats::PlayerRecord& r = client.players.records[static_cast<std::size_t>(position)];
    sound::PlayDeclarationVoice(client.sound, client.ports.sound,
                                {r.voiceSet, r.voiceVariant, r.sex, r.voiceSexCode}, code);
}

}  // namespace vantry::table
