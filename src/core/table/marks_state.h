#pragma once
// What the turn and side marks and the keyboard play remember between two
// events. Seats are kept by seat bit, so that the marks land on the right
// avatar whatever the screen positions are when they are drawn.

#include <cstdint>
#include <string>
#include <vector>

namespace vantry::table {

// One declaration of the deal as the table heard it.
struct DeclarationEntry {
    std::uint8_t seat = 0;  // seat bit
    std::uint16_t code = 0;
    int cards = 0;  // give-ups: the cards given up
    std::string nickname;
    friend bool operator==(const DeclarationEntry&, const DeclarationEntry&) = default;
};

// The sides of the deal and its multiplier, as far as the declarations tell.
struct DealSides {
    std::uint8_t declarer = 0;    // seat bit; 0 while nobody took a contract or looked for a friend
    std::uint8_t friendSeat = 0;  // seat bit of the friend who showed; 0 unknown or alone
    bool alone = false;           // the declarer plays alone against three
    int contractFactor = 1;       // 宣 2, 摊 and 报 4, 摊报 8
    int doublings = 0;            // cards given up, 揣, 反揣, 跟, 找朋友, 跟亮
    std::vector<DeclarationEntry> declarations;
};

struct KeyboardFocus {
    bool shown = false;  // the player has used a key of the hand in this deal
    int image = -1;      // the local card image the focus is on
    int left = 0;        // where that card stood, to find its neighbour once it has gone
};

struct MarksState {
    std::uint8_t turnSeat = 0;  // seat bit of the player to act, 0 when not known
    DealSides sides;
    KeyboardFocus focus;
};

}  // namespace vantry::table
