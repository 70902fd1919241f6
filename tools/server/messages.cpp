/*
 * Formats game frames as one-line readable text for the log, and maps a coin count to a level and
 * its name. Describe adds the type number, link token and type name, then passes the frame to each
 * reader in a fixed order. The first reader that parses the frame decides the text, so a frame
 * that several readers would accept is described by the earliest one. Bytes from the peer such as
 * accounts are escaped before they are printed.
 */
#include "messages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace vantry::server {

// Each 10000 coins adds one level above 1, capped at 40. For example, 25000 coins gives 1 + 2 = 3,
// and 390000 or more gives 40.
int LevelFor(std::uint64_t coins) {
    return static_cast<int>(std::min<std::uint64_t>(40, 1 + coins / 10000));
}

// A level is clamped to 1 to 40 and written with tens and ones. 23 gives 第二十三级, and 12 gives 第十二级,
// because a tens digit of 1 is not written.
std::string LevelName(int level) {
    static const std::array<const char*, 10> kDigits = {"",   "一", "二", "三", "四",
                                                        "五", "六", "七", "八", "九"};
    level = std::clamp(level, 1, 40);
    std::string name = "第";
    const int tens = level / 10;
    const int ones = level % 10;
    if (tens > 1)
        name += kDigits[static_cast<std::size_t>(tens)];
    if (tens > 0)
        name += "十";
    name += kDigits[static_cast<std::size_t>(ones)];
    return name + "级";
}

namespace {

// A rank of 18 or more falls outside the table and prints "?". Suit codes 1, 2, 4 and 8 add d, c,
// h or s, and any other code adds nothing. The id after '#' tells apart cards that look the same.
std::string CardText(const Card& c) {
    static const char* kRanks[] = {"?", "?",  "?", "3", "4", "5", "6", "7",  "8",
                                   "9", "10", "J", "Q", "K", "A", "2", "sj", "BJ"};
    std::string s = c.rank < 18 ? kRanks[c.rank] : "?";
    switch (c.suit) {
        case 1:
            s += "d";
            break;
        case 2:
            s += "c";
            break;
        case 4:
            s += "h";
            break;
        case 8:
            s += "s";
            break;
        default:
            break;
    }
    return s + "#" + std::to_string(c.id);
}

std::string CardsText(const std::vector<Card>& cards) {
    std::string s = "[";
    for (std::size_t i = 0; i < cards.size(); ++i)
        s += (i ? " " : "") + CardText(cards[i]);
    return s + "]";
}

// Printable ASCII is kept. Every other byte becomes \xNN, so a newline becomes "\x0a". Four
// characters plus the terminator fit in the 8-byte buffer.
std::string Printable(const std::string& bytes) {
    std::string s;
    for (char ch : bytes) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x20 && u < 0x7F) {
            s.push_back(ch);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            s += hex;
        }
    }
    return s;
}

}  // namespace

namespace {

// Table status frames come in several kinds, so the reader order decides which kind a frame is
// shown as.
std::string DescribeMessage(const GameFrame& f) {
    std::ostringstream o;
    if (auto m = ReadDealStart(f)) {
        o << (m->shownHand ? "hand shown" : "deal start") << " seat " << int(m->seat) << " cards "
          << CardsText(m->cards) << " key " << m->dealKey
          << (m->feeLabel.empty() ? "" : " fee label " + m->feeLabel);
    } else if (auto m = ReadDeclarationTurn(f)) {
        o << "options " << m->optionSet << " to seat " << int(m->seat) << " for " << int(m->seconds)
          << " s";
    } else if (auto m = ReadDeclaration(f)) {
        o << "declaration " << m->code << " by seat " << int(m->seat);
        if (m->code == code::kGiveUp)
            o << " gives up kind " << int(m->giveUpKind) << " " << CardsText(m->cards);
    } else if (auto m = ReadPlayBroadcast(f)) {
        o << "play by seat " << int(m->seat) << " "
          << (m->cards.empty() ? "pass" : CardsText(m->cards)) << " size " << int(m->size)
          << ", next " << int(m->next) << " sub " << int(m->subCode) << " for " << int(m->seconds)
          << " s";
    } else if (auto m = ReadLocalPlay(f)) {
        o << (m->subCode == local_play::kPass ? "pass" : "play") << " by seat " << int(m->seat)
          << " sub " << int(m->subCode) << " size " << int(m->size) << " ids";
        for (auto id : m->ids)
            o << " " << int(id);
    } else if (auto m = ReadSettlement(f)) {
        o << "settlement seat " << int(m->seat) << " place " << int(m->place)
          << (m->winner ? " winner" : " loser") << " subtotal " << m->subtotal << " result "
          << int(m->coinResult) << " amount " << m->finalAmount << " level " << int(m->level)
          << " left " << CardsText(m->remaining);
    } else if (auto m = ReadTableStatus(f)) {
        o << "table status sub 0 wealth " << m->wealthMultiplier
          << (m->randomSeating ? " random seating" : "");
    } else if (auto m = ReadOutOfCoins(f)) {
        o << "table status sub " << int(m->subCode) << " seats " << int(m->seats)
          << " out of coins";
    } else if (auto m = ReadTableRequest(f)) {
        o << "table status sub " << (m->ready ? 1 : 0) << " seats " << int(m->seat)
          << (m->ready ? " ready" : " leave");
    } else if (auto m = ReadLoginRequest(f)) {
        o << "login account \"" << Printable(m->account) << "\"";
    } else if (auto m = ReadLoginResult(f)) {
        o << "login result " << int(m->outcome) << " turn " << int(m->turnSeconds) << " s, limit "
          << int(m->unattendedLimit) << " ad \"" << Printable(m->adAddress) << "\"";
    } else if (IsPluginData(f)) {
        o << "plugin data";
    } else if (auto m = ReadChat(f)) {
        o << "chat from seat " << int(m->seat) << " to " << int(m->addressee)
          << (m->voice ? " voice " + std::string(1, static_cast<char>(m->voiceLetter)) +
                             std::to_string(m->voiceNumber)
                       : "")
          << " \"" << m->text << "\"";
    } else if (auto m = ReadPlayerJoin(f)) {
        o << "join seat " << int(m->seat) << " \"" << m->player.nickname << "\" account "
          << Printable(m->player.account) << " coins " << m->player.coins
          << (m->ready ? " ready" : "");
    } else if (auto m = ReadPlayerLeave(f)) {
        o << "leave " << Printable(m->account);
    } else if (auto m = ReadTableClosed(f)) {
        o << "table closed \"" << m->text << "\"";
    } else if (auto m = ReadPlayerReady(f)) {
        o << "ready " << m->ready << " " << Printable(m->account);
    } else if (auto m = ReadKeepAlive(f)) {
        o << "keep-alive seat " << int(m->seat);
    } else if (auto m = ReadReconnectRequest(f)) {
        o << "reconnect account \"" << Printable(m->account) << "\" key " << m->dealKey;
    } else if (auto m = ReadReconnectResult(f)) {
        o << "reconnect result " << (m->accepted ? "1 accepted" : "2 refused");
    } else {
        o << "not a message of the practice table";
    }
    return o.str();
}

}  // namespace

// The type number and name are printed even when no reader parses the frame.
std::string Describe(const GameFrame& f) {
    return "type " + std::to_string(f.Type()) + " token " + std::to_string(LinkToken(f)) + " (" +
           std::string(MessageTypeName(f.Type())) + "): " + DescribeMessage(f);
}

}  // namespace vantry::server
