/*
 * Keeps the table window's card images in step with the table state's seat slots, and answers
 * mouse presses and keys on the table. Each slot holds a card code and the index of the image that
 * shows it. Sorting swaps card codes between slots; Redraw then repaints the images whose card
 * changed and stacks them in slot order. In the local hand a card is raised by moving its image
 * above handTop, which IsRaised reads back. Right presses ask for a play on the player's turn, and
 * F1 goes through BossKey, which hides the table's windows and minimises the table and the lobby.
 */
#include "table/hand.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chat/chat_windows.h"
#include "props/plugin_host.h"
#include "rules/table_state.h"
#include "shell/lobby.h"
#include "shell/main_frame.h"
#include "sound/sound.h"
#include "table/layout.h"
#include "table/sound_settings.h"

namespace vantry::table {
namespace {

using rules::CardCode;
using ui::Control;

constexpr int kEscape = 27;
constexpr int kF1 = 112;

rules::SeatDisplay& Seat(rules::TableState& state, int position) {
    return state.seats[static_cast<std::size_t>(position)];
}

// The card image that shows a slot, or nothing when the slot has none.
Control* SlotImage(app::Client& client, int position, int slot) {
    // An image index outside 0..kHandSlots-1 means the slot shows nothing, and the result is null.
    const int image = Seat(client.tableState, position).slots[static_cast<std::size_t>(slot)].image;
    if (image < 0 || image >= rules::kHandSlots)
        return nullptr;
    return &client.tableWindow.CardImages(position)[static_cast<std::size_t>(image)];
}

// Exchanges the cards of two slots; in the local hand a raised card stays
// raised in its new slot.
void SwapSlots(app::Client& client, int position, int a, int b) {
    if (a == b)
        return;
    auto& slots = Seat(client.tableState, position).slots;
    // Only the cards move; each slot keeps its image, which Redraw later repaints.
    std::swap(slots[static_cast<std::size_t>(a)].card, slots[static_cast<std::size_t>(b)].card);
    if (position != 0)
        return;
    Control* ia = SlotImage(client, 0, a);
    Control* ib = SlotImage(client, 0, b);
    // When only one of the two images is raised, the raised top moves with the card to the other
    // image.
    if (ia && ib && ia->top != ib->top)
        std::swap(ia->top, ib->top);
}

// The range first..first+count-1 kept within the six slots.
struct Range {
    int first = 0;
    int end = 0;  // one past the last slot
};
Range SlotRange(int count, int first) {
    const int from = std::clamp(first, 0, rules::kHandSlots);
    return {from, std::clamp(first + count, from, rules::kHandSlots)};
}

void ExchangeSortDescending(app::Client& client, int position, Range r) {
    auto& slots = Seat(client.tableState, position).slots;
    // Each pair that is out of order is swapped at once, so after the pass for i the highest
    // OrderKey left stands in slot i. Pairs with an equal OrderKey are not swapped.
    for (int i = r.first; i < r.end - 1; ++i) {
        for (int j = i + 1; j < r.end; ++j) {
            if (rules::OrderKey(slots[static_cast<std::size_t>(i)].card) <
                rules::OrderKey(slots[static_cast<std::size_t>(j)].card))
                SwapSlots(client, position, i, j);
        }
    }
}

using Remembered = std::array<CardCode, rules::kHandSlots>;

// Keeps the cards as they were before sorting, for Redraw to compare against; only the local
// hand's images are hidden in the meantime.
Remembered RememberAndHide(app::Client& client, int position, Range r) {
    Remembered before{};
    for (int s = r.first; s < r.end; ++s) {
        before[static_cast<std::size_t>(s)] =
            Seat(client.tableState, position).slots[static_cast<std::size_t>(s)].card;
        if (position == 0) {
            if (Control* image = SlotImage(client, 0, s))
                image->visible = false;
        }
    }
    return before;
}

void RemovePointTags(app::Client& client, int position, Range r) {
    for (int s = r.first; s < r.end; ++s) {
        CardCode& card = Seat(client.tableState, position).slots[static_cast<std::size_t>(s)].card;
        const int rank = rules::RankValue(card);
        // Clears the whole byte 0x00FF0000 of cards of rank 13, 10 or 5, undoing the tags that
        // SortAndShowPoints set.
        if (rank == 13 || rank == 10 || rank == 5)
            card &= ~0x00FF0000u;
    }
}

void Redraw(app::Client& client, int position, Range r, const Remembered& before) {
    ui::TableWindow& t = client.tableWindow;
    rules::SeatDisplay& seat = Seat(client.tableState, position);
    if (position == 0) {
        for (int s = r.first; s < r.end; ++s) {
            const rules::HandSlot& slot = seat.slots[static_cast<std::size_t>(s)];
            // Only slots whose card changed get a new picture. The comparison includes the point
            // tags, which are still on both sides at this point.
            if (slot.card != before[static_cast<std::size_t>(s)])
                SetCardPicture(client, 0, slot.image, rules::PictureCode(slot.card));
        }
        // Bringing each image forward in slot order leaves later slots on top of earlier ones.
        for (int s = r.first; s < r.end; ++s) {
            if (Control* image = SlotImage(client, 0, s)) {
                t.zorder.BringToFront(*image);
                image->visible = true;
            }
        }
        if (r.end - r.first > 14) {
            t.zorder.BringToFront(t.imgLocation);
            t.zorder.BringToFront(t.Location);
        }
        return;
    }
    // Another seat's cards face up: a row centred near the seat's first origin.
    const double w = (static_cast<double>(r.end - r.first) * 0.11 + 0.39) * 90;
    const float sx = client.app.ScaleX;
    // The cards keep the size of the seat's card images (80 x 108), the size
    // its played cards have, whatever the size of the pictures.
    const int width = ScaledX(client.app, 80);
    const int height = ScaledY(client.app, 108);
    for (int s = r.first; s < r.end; ++s) {
        const rules::HandSlot& slot = seat.slots[static_cast<std::size_t>(s)];
        Control* image = SlotImage(client, position, s);
        if (!image)
            continue;
        image->stretch = true;
        image->width = width;
        image->height = height;
        SetCardPicture(client, position, slot.image, rules::PictureCode(slot.card));
        image->visible = false;
        image->top = seat.firstOrigin.y;
        image->left = static_cast<int>(seat.firstOrigin.x - w * sx + s * 0.22 * width * sx);
        t.zorder.BringToFront(*image);
        image->visible = true;
    }
}

bool IsBlack(int suit) {
    // Only suit flags 1 and 4 count as red; every other flag counts as black.
    return suit == 2 || suit == 8 || (suit != 1 && suit != 4);
}

void HideWindows(app::Client& client, std::initializer_list<ui::Window*> windows) {
    for (ui::Window* w : windows)
        w->visible = false;
}

}  // namespace

void ToggleExitConfirmation(app::Client& client) {
    ui::ExitWindow& exit = client.frmExit;
    if (exit.visible) {
        exit.visible = false;
        return;
    }
    const ui::Window& main = client.tableWindow.window;
    // The question is centred over the table window, and Label2 shows only while a deal is in
    // progress.
    exit.left = main.left + (main.width - exit.width) / 2;
    exit.top = main.top + (main.height - exit.height) / 2;
    client.frmExit.Label2.visible = client.protocol.dealInProgress;
    exit.visible = true;
}

bool SetCardPicture(app::Client& client, int position, int image, int pictureCode) {
    // A code outside 0..127, or one whose low nibble is below 3 while its high nibble is 0, 2, 3,
    // 4, 6 or 7, is refused: the client gives way to the lobby and returns false. Example: 0x21
    // has low nibble 1 and high nibble 2, so it is refused; 0x51 passes.
    const int low = pictureCode & 0x0F;
    const int high = (pictureCode >> 4) & 0x0F;
    const bool impossible =
        pictureCode < 0 || pictureCode > 127 ||
        (low < 3 && (high == 0 || high == 2 || high == 3 || high == 4 || high == 6 || high == 7));
    if (impossible) {
        shell::GiveWayToLobby(client);
        return false;
    }
    // A valid code for a position or image off the table draws nothing but still returns true.
    if (position < 0 || position >= rules::kPositions || image < 0 || image >= rules::kHandSlots)
        return true;
    // Codes past the loaded card pictures leave the image as it was.
    if (pictureCode < static_cast<int>(client.pictures.card.size())) {
        Control& c = client.tableWindow.CardImages(position)[static_cast<std::size_t>(image)];
        SetResourcePicture(c, client.pictures.card[static_cast<std::size_t>(pictureCode)]);
    }
    return true;
}

void SortAndShowPoints(app::Client& client, int position, int count, int first) {
    if (position < 0 || position >= rules::kPositions)
        return;
    const Range r = SlotRange(count, first);
    // Cards of rank 13, 10 and 5 get tags 3, 2 and 1 in bit 16 and above. The tags are put on the
    // card code before the ordering and removed after the redraw.
    for (int s = r.first; s < r.end; ++s) {
        CardCode& card = Seat(client.tableState, position).slots[static_cast<std::size_t>(s)].card;
        switch (rules::RankValue(card)) {
            case 13:
                card |= 0x30000u;
                break;
            case 10:
                card |= 0x20000u;
                break;
            case 5:
                card |= 0x10000u;
                break;
            default:
                break;
        }
    }
    const Remembered before = RememberAndHide(client, position, r);
    ExchangeSortDescending(client, position, r);
    Redraw(client, position, r, before);
    RemovePointTags(client, position, r);
}

void SortAndShowPlain(app::Client& client, int position, int count, int first) {
    if (position < 0 || position >= rules::kPositions)
        return;
    const Range r = SlotRange(count, first);
    const Remembered before = RememberAndHide(client, position, r);
    auto& slots = Seat(client.tableState, position).slots;
    auto card = [&](int s) { return slots[static_cast<std::size_t>(s)].card; };

    // These hold per-rank counts of the black and red cards in the range, indexed by RankValue.
    std::array<int, 256> black{};
    std::array<int, 256> red{};
    for (int s = r.first; s < r.end; ++s) {
        const auto rank = static_cast<std::size_t>(rules::RankValue(card(s)));
        if (IsBlack(rules::SuitFlag(card(s))))
            ++black[rank];
        else
            ++red[rank];
    }

    int insert = r.first;
    auto moveFront = [&](auto&& matches) {
        for (int s = r.first; s < r.end; ++s) {
            // moveFront swaps each matching card at or after insert into slot insert, growing the
            // block at the front; cards already in the block are not moved again.
            if (s >= insert && matches(card(s))) {
                SwapSlots(client, position, s, insert);
                ++insert;
            }
        }
    };
    // Jokers go to the front only when the range holds two black big jokers and two black small
    // jokers; otherwise they are sorted with the rest.
    if (black[rules::kRankBigJoker] == 2 && black[rules::kRankSmallJoker] == 2) {
        moveFront([](CardCode c) {
            const int rank = rules::RankValue(c);
            return rank == rules::kRankBigJoker || rank == rules::kRankSmallJoker;
        });
    }
    // From kRankTwo down to 3, four of a rank in black and then four of a rank in red join the
    // front block, in that order.
    for (int rank = rules::kRankTwo; rank >= 3; --rank) {
        if (black[static_cast<std::size_t>(rank)] == 4)
            moveFront([rank](CardCode c) {
                return rules::RankValue(c) == rank && IsBlack(rules::SuitFlag(c));
            });
        if (red[static_cast<std::size_t>(rank)] == 4)
            moveFront([rank](CardCode c) {
                return rules::RankValue(c) == rank && !IsBlack(rules::SuitFlag(c));
            });
    }
    // Everything after the front block is sorted by OrderKey, highest first.
    ExchangeSortDescending(client, position, {insert, r.end});
    Redraw(client, position, r, before);
    RemovePointTags(client, position, r);
}

void DrawDealtHand(app::Client& client) {
    ui::TableWindow& t = client.tableWindow;
    rules::SeatDisplay& hand = Seat(client.tableState, 0);
    const int count = rules::HandCount(hand);
    // Cards are spaced 0.22 of a card width apart at scale 1 and 0.3 otherwise. Example at scale 1
    // with width 80: card 2 sits at round(400 + 2 * 0.22 * 80) = round(435.2) = 435.
    const double step = client.app.ScaleX == 1.0f ? 0.22 : 0.3;
    const int width = t.cardImage0[0].width;
    for (int j = 0; j < count; ++j) {
        rules::HandSlot& slot = hand.slots[static_cast<std::size_t>(j)];
        // Dealing gives slot j image j; later sorts move the cards, not the images.
        slot.image = static_cast<std::int16_t>(j);
        Control& image = t.cardImage0[static_cast<std::size_t>(j)];
        image.stretch = true;
        SetCardPicture(client, 0, j, rules::PictureCode(slot.card));
        image.Move(static_cast<int>(std::lround((400 + j * step * width) * client.app.ScaleX)),
                   client.tableView.handTop);
        image.visible = true;
        t.zorder.BringToFront(image);
    }
    SortAndShowPlain(client, 0, count, 0);
    // The flag is set once the dealt hand stands in the plain order.
    client.tableView.pointSortNext = true;
}

void LowerRaisedCards(app::Client& client) {
    const rules::SeatDisplay& hand = client.tableState.seats[0];
    auto& images = client.tableWindow.CardImages(0);
    for (int s = 0; s < rules::HandCount(hand); ++s) {
        const int image = hand.slots[static_cast<std::size_t>(s)].image;
        if (image >= 0 && image < 6)
            images[static_cast<std::size_t>(image)].top = client.tableView.handTop;
    }
}

bool IsRaised(const app::Client& client, int image) {
    if (image < 0 || image >= rules::kHandSlots)
        return false;
    // A card is raised when its image stands above handTop, the line on which ToggleCard and
    // LowerRaisedCards put lowered cards.
    return client.tableWindow.cardImage0[static_cast<std::size_t>(image)].top <
           client.tableView.handTop;
}

void ToggleCard(app::Client& client, int image) {
    if (!rules::IsHandImage(client.tableState, image))
        return;
    Control& card = client.tableWindow.cardImage0[static_cast<std::size_t>(image)];
    const int handTop = client.tableView.handTop;
    if (card.top >= handTop) {
        // A card is raised by a fifth of its height, so a card 108 high goes up round(21.6) = 22.
        card.top = handTop - static_cast<int>(std::lround(card.height / 5.0));
        sound::PlayEffect(client.sound, client.ports.sound, sound::Effect::CardRaised);
    } else {
        card.top = handTop;
        sound::PlayEffect(client.sound, client.ports.sound, sound::Effect::CardLowered);
    }
}

void BossKey(app::Client& client, KeySource source) {
    rules::TableState& state = client.tableState;
    // Every source shortens the turns before any window is hidden.
    rules::ShortenTurnsForBossKey(state);
    ui::Window& info = client.informationWindow.window;
    ui::Window& hero = client.heroWindow.window;
    ui::Window& score = client.scoreWindow.window;
    switch (source) {
        case KeySource::Pic1:
        case KeySource::Pic2:
        case KeySource::ChatBox:
            // Pic1, Pic2 and the chat box set BossKeyStop, which stops CountTimeout from counting,
            // and they start the fast countdowns and also hide ChuPai. Only F1 on Pic1 unloads the
            // sound settings.
            client.tableView.BossKeyStop = true;
            rules::StartFastCountdowns(state);
            HideWindows(client,
                        {&info, &client.Talk, &client.huifu, &client.VosSet, &client.frmExit, &hero,
                         &score, &client.ChuPai, &client.dealLogWindow});
            if (source == KeySource::Pic1)
                UnloadSoundSettings(client.VosSet);
            break;
        case KeySource::Pic3:
        case KeySource::Window:
            // pic3, pic4 and the window key hide the same windows except ChuPai, and leave
            // BossKeyStop and the countdowns as they are.
            HideWindows(client, {&info, &client.Talk, &client.huifu, &client.VosSet,
                                 &client.frmExit, &hero, &score, &client.dealLogWindow});
            break;
    }
    // Marks the hiding as the player's own, so OnOwnTurnStarted does not call the player back;
    // CountTimeout clears the mark again after its own call.
    client.tableView.hiddenByBossKey = true;
    shell::MinimizeTableWindow(client.tableWindow);
    shell::MinimizeLobby(client);
}

bool OnTableMouse(app::Client& client, const ui::ControlRef& control, const ui::MouseEvent& event) {
    // Only presses on the table window are handled; other mouse actions return false.
    if (control.window != "MainForm" || event.action != ui::MouseAction::Down)
        return false;
    const rules::TableState& state = client.tableState;
    if (control.name == "cardImage0") {
        if (event.button == ui::kLeftButton) {
            ToggleCard(client, control.index);
        } else if (event.button == ui::kRightButton && state.MyTurn && state.ActionOwed &&
                   client.protocol.loginAccepted) {
            // A right press asks for a play only on the player's turn, with an action owed and an
            // accepted login, and it restarts the time-out count of the unattended rule.
            client.tableView.timeoutsInARow = 0;
            RequestPlay(client);
        }
        return true;
    }
    if (control.name == "Pic1") {
        chat::HideChatWindows(client);
        // A press on the table background closes the chat windows and the score and hero windows,
        // and a right press may ask for a play as it does on a card.
        if (event.button == ui::kRightButton && state.MyTurn && state.ActionOwed &&
            client.protocol.loginAccepted) {
            client.tableView.timeoutsInARow = 0;
            RequestPlay(client);
        }
        client.scoreWindow.window.visible = false;
        client.heroWindow.window.visible = false;
        return true;
    }
    if (control.name == "Pic2") {
        // On Pic2 a right press asks for a play on the player's turn with an action owed, and the
        // time-out count stays as it is.
        if (event.button == ui::kRightButton && state.MyTurn && state.ActionOwed)
            RequestPlay(client);
        return true;
    }
    return false;
}

bool OnTableKey(app::Client& client, const ui::ControlRef& focus, const ui::KeyEvent& event) {
    if (focus.window != "MainForm")
        return false;
    // The window hears the function keys first and passes them to the props
    // plugin: F1 always, F2..F6 unless the chat box has them (it passes its
    // own). F1 on the table's own pictures reaches the plugin a second time
    // from the picture itself, as the plugin has always been told it.
    const bool functionKey = event.keyCode >= kF1 && event.keyCode <= kF1 + 5;
    // F1..F6 are key codes 112..117; F2..F6 pressed while the chat box has the focus are not
    // passed on here.
    if (functionKey && (event.keyCode == kF1 || focus.name != "Chat"))
        props::SetKeyDown(client, static_cast<std::int16_t>(event.keyCode));
    if (event.keyCode == kF1 && (focus.name == "Pic1" || focus.name == "Pic2" ||
                                 focus.name == "pic3" || focus.name == "pic4"))
        props::SetKeyDown(client, kF1);
    if (focus.name == "Pic1") {
        switch (event.keyCode) {
            case kEscape:
                // The plugin's storage panel closes with the exit question.
                props::SetBankState(client, 2);
                ToggleExitConfirmation(client);
                break;
            case kF1:
                BossKey(client, KeySource::Pic1);
                break;
            default:
                break;
        }
        // Every key on Pic1 also steps the Alt-then-C sequence, which opens the chat history when
        // it completes, and every key on Pic1 is taken.
        if (chat::StepAltThenC(client, event.keyCode))
            chat::ShowChatHistory(client);
        return true;
    }
    if (event.keyCode != kF1)
        return false;
    // Elsewhere on the table window only F1 is handled, and the focus chooses the boss-key source;
    // other keys return false.
    if (focus.name == "Pic2")
        BossKey(client, KeySource::Pic2);
    else if (focus.name == "pic3" || focus.name == "pic4")
        BossKey(client, KeySource::Pic3);
    else if (focus.name == "Chat")
        BossKey(client, KeySource::ChatBox);
    else
        BossKey(client, KeySource::Window);
    return true;
}

}  // namespace vantry::table
