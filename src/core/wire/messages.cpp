/*
 * Converts each typed message to and from its 272-byte frame. Every Build function starts from
 * MakeFrame, so each byte it does not write is 0, and then writes fields at fixed offsets. Every
 * Read function first checks the type byte, and for some also a mark or sub-code, and returns
 * nullopt on a mismatch before decoding the same offsets. Text travels as raw bytes, as GBK with
 * one- or two-byte characters, or as GBK two-byte pairs only. Cards are four bytes each, reversed
 * for declarations, and type-16 frames carry three messages told apart by byte 15.
 */
#include "wire/messages.h"

#include <algorithm>

#include "text/gbk.h"

namespace vantry::wire {

namespace {

// Byte fields of the messages, first byte and width.
struct Field {
    // `at` is the first byte of the field and `width` its length, so the field ends just before
    // byte at + width.
    std::size_t at;
    std::size_t width;
};
constexpr Field kLoginAccount{16, 16};
constexpr Field kLoginKey{32, 228};  // up to byte 259: the link token follows
constexpr std::size_t kLoginMark = 14;
constexpr Field kAdAddress{16, 100};
constexpr std::size_t kCards = 20;  // plays, give-ups and settlements list cards from here
constexpr std::size_t kDealCards = 16;
constexpr std::size_t kFeeLabelOnly = 40;
constexpr Field kFeeLabel{41, 20};
constexpr std::size_t kCode = 8;  // declaration code or option set, high byte first
constexpr std::size_t kDeclareSeconds = 16;
constexpr std::size_t kGiveUpKind = 16;
constexpr std::size_t kCardCount = 17;
constexpr std::size_t kNext = 11;
constexpr std::size_t kPlaySize = 18;
constexpr std::size_t kNextSeconds = 255;
constexpr Field kChatText{16, 200};
constexpr Field kClosedText{16, 200};
constexpr Field kSeatAccount{16, 16};  // types 21 and 23
constexpr Field kCoinAccount{25, 17};

// Keeps the low four bits of a seat byte, so 0x23 reads as seat 3.
std::uint8_t SeatOf(std::uint8_t byte) {
    return byte & 0x0F;
}

bool IsType(const GameFrame& f, MessageType type) {
    return f.Is(type);
}

// A text of one byte per character: the bytes as they travel, cut to the field.
void PutBytes(GameFrame& f, Field field, std::string_view bytes) {
    // No terminator is written. A shorter text is ended by the zero bytes MakeFrame left, and a
    // text that fills the width is ended by the field's end when read.
    const std::size_t n = std::min(field.width, bytes.size());
    for (std::size_t i = 0; i < n; ++i)
        f[field.at + i] = static_cast<std::uint8_t>(bytes[i]);
}
std::string ReadBytes(const GameFrame& f, Field field) {
    return TextBytes(f, field.at, field.at + field.width);
}

// A GBK text cut to the field without splitting a two-byte character.
void PutGbk(GameFrame& f, Field field, std::string_view utf8) {
    std::size_t used = 0;
    for (const text::GbkChar& c : text::GbkChars(utf8)) {
        // Stops at the first character that does not fit whole, so later characters are dropped
        // even where a one-byte one would fit. With width 20, 19 bytes used and a two-byte
        // character next, the field keeps 19 bytes.
        if (used + c.bytes.size() > field.width)
            break;
        PutBytes(f, {field.at + used, c.bytes.size()}, c.bytes);
        used += c.bytes.size();
    }
}

// A GBK text up to the first 0 byte: a byte of 0x80 or above starts a
// two-byte character. A lead byte in the field's last place stands alone,
// unless `trailMayFollow` lets its partner be the byte after the field.
std::string ReadGbk(const GameFrame& f, Field field, bool trailMayFollow = false) {
    std::string out;
    const std::size_t end = field.at + field.width;
    std::size_t i = field.at;
    while (i < end && f[i] != 0) {
        // A lead byte takes the next byte as its trail only if that byte lies in the field, or
        // anywhere in the frame with `trailMayFollow`. For the fee label at bytes 41 to 60, a lead
        // byte at 60 is read alone.
        const bool pair = f[i] >= 0x80 && (i + 1 < end || (trailMayFollow && i + 1 < kFrameSize));
        const std::size_t n = pair ? 2 : 1;
        std::string bytes;
        for (std::size_t k = 0; k < n; ++k)
            bytes += static_cast<char>(f[i + k]);
        // Each one- or two-byte piece is decoded on its own, and any 0 char in the decoded text is
        // dropped.
        for (char c : text::FromGbk(bytes)) {
            if (c != '\0')
                out += c;
        }
        i += n;
    }
    return out;
}

// A GBK text of two bytes per character: one-byte characters cannot travel
// in it and are left out; the reader stops at a pair whose first byte is 0.
void PutGbkPairs(GameFrame& f, Field field, std::string_view utf8) {
    std::size_t used = 0;
    for (const text::GbkChar& c : text::GbkChars(utf8)) {
        // A one-byte character is skipped rather than ending the loop, so two-byte characters
        // after it are still written.
        if (c.bytes.size() != 2)
            continue;
        if (used + 2 > field.width)
            break;
        PutBytes(f, {field.at + used, 2}, c.bytes);
        used += 2;
    }
}
std::string ReadGbkPairs(const GameFrame& f, Field field) {
    std::string out;
    // Both bytes of a pair must lie in the field, so an odd width leaves its last byte unread; an
    // 8-byte field holds four pairs.
    for (std::size_t i = field.at; i + 1 < field.at + field.width && f[i] != 0; i += 2) {
        const std::string bytes{static_cast<char>(f[i]), static_cast<char>(f[i + 1])};
        for (char c : text::FromGbk(bytes)) {
            if (c != '\0')
                out += c;
        }
    }
    return out;
}

void PutCardLe(GameFrame& f, std::size_t at, const Card& c) {
    // Bytes go out in the order suit, rank, tag, id, and PutCardBe writes the same four in
    // reverse.
    f[at] = c.suit;
    f[at + 1] = c.rank;
    f[at + 2] = c.tag;
    f[at + 3] = c.id;
}
Card ReadCardLe(const GameFrame& f, std::size_t at) {
    return {f[at], f[at + 1], f[at + 3], f[at + 2]};
}

void PutCardBe(GameFrame& f, std::size_t at, const Card& c) {
    f[at] = c.id;
    f[at + 1] = c.tag;
    f[at + 2] = c.rank;
    f[at + 3] = c.suit;
}
Card ReadCardBe(const GameFrame& f, std::size_t at) {
    return {f[at + 3], f[at + 2], f[at], f[at + 1]};
}

std::size_t CardCount(std::size_t n) {
    // Caps a card count at kMaxCards; each builder here that writes Card values goes through this
    // cap.
    return std::min(n, kMaxCards);
}

// Cards low byte first from byte 20, the count (at most six) in byte `countAt`.
void PutCardList(GameFrame& f, std::size_t countAt, const std::vector<Card>& cards) {
    const std::size_t n = CardCount(cards.size());
    // The count byte holds the capped number, so it never names more cards than are written. Card
    // k starts at byte 20 + 4k, so card 2 fills bytes 28 to 31.
    f[countAt] = static_cast<std::uint8_t>(n);
    for (std::size_t k = 0; k < n; ++k)
        PutCardLe(f, kCards + 4 * k, cards[k]);
}
std::vector<Card> ReadCardList(const GameFrame& f, std::size_t n) {
    std::vector<Card> cards;
    // `n` is not capped here: ReadPlayBroadcast rejects a count above kMaxCards, and
    // ReadSettlement caps it before calling.
    for (std::size_t k = 0; k < n; ++k)
        cards.push_back(ReadCardLe(f, kCards + 4 * k));
    return cards;
}

std::uint8_t Flag(bool on) {
    // Flags go out as 1 or 0. Most readers below take only 1 as true, so a flag byte of 2 reads as
    // false there.
    return on ? 1 : 0;
}

}  // namespace

std::uint16_t LinkToken(const GameFrame& f) {
    return f.U16Le(offset::kLinkToken);
}
void SetLinkToken(GameFrame& f, std::uint16_t token) {
    f.PutU16Le(offset::kLinkToken, token);
}

GameFrame BuildLoginRequest(const LoginRequest& m) {
    GameFrame f = MakeFrame(MessageType::Login);
    // Byte 14 set to 1 marks a request. ReadLoginRequest requires it, but ReadLoginResult does not
    // check it, so any type-18 frame reads as a result.
    f[kLoginMark] = 1;
    PutBytes(f, kLoginAccount, m.account);
    PutBytes(f, kLoginKey, m.key);
    return f;
}
std::optional<LoginRequest> ReadLoginRequest(const GameFrame& f) {
    if (!IsType(f, MessageType::Login) || f[kLoginMark] != 1)
        return std::nullopt;
    return LoginRequest{ReadBytes(f, kLoginAccount), ReadBytes(f, kLoginKey)};
}

GameFrame BuildLoginResult(const LoginResult& m) {
    GameFrame f = MakeFrame(MessageType::Login);
    f[9] = m.unattendedLimit;
    f[11] = m.turnSeconds;
    f[offset::kSubCode] = static_cast<std::uint8_t>(m.outcome);
    // Byte 115 stays 0, so the address always ends inside its field.
    PutBytes(f, {kAdAddress.at, kAdAddress.width - 1}, m.adAddress);
    return f;
}
std::optional<LoginResult> ReadLoginResult(const GameFrame& f) {
    if (!IsType(f, MessageType::Login))
        return std::nullopt;
    return LoginResult{f[9], f[11], static_cast<LoginOutcome>(f[offset::kSubCode]),
                       ReadBytes(f, kAdAddress)};
}

GameFrame BuildReconnectRequest(const ReconnectRequest& m) {
    // Reuses the login request layout, byte 14 included, and then changes the type to 28. The key
    // field ends at byte 259, so the link token at 260 and the deal key at 268 overlap nothing.
    GameFrame f = BuildLoginRequest({m.account, m.key});
    f.SetType(MessageType::Reconnect);
    SetLinkToken(f, m.linkToken);
    f.PutU32Le(offset::kDealKey, m.dealKey);
    return f;
}
std::optional<ReconnectRequest> ReadReconnectRequest(const GameFrame& f) {
    if (!IsType(f, MessageType::Reconnect))
        return std::nullopt;
    return ReconnectRequest{ReadBytes(f, kLoginAccount), ReadBytes(f, kLoginKey), LinkToken(f),
                            f.U32Le(offset::kDealKey)};
}

GameFrame BuildReconnectResult(const ReconnectResult& m) {
    GameFrame f = MakeFrame(MessageType::ReconnectResult);
    // Accepted goes out as 1 and refused as 2; the reader treats every byte but 1, 0 included, as
    // refused.
    f[offset::kSubCode] = m.accepted ? 1 : 2;
    return f;
}
std::optional<ReconnectResult> ReadReconnectResult(const GameFrame& f) {
    if (!IsType(f, MessageType::ReconnectResult))
        return std::nullopt;
    return ReconnectResult{f[offset::kSubCode] == 1};
}

GameFrame BuildKeepAlive(const KeepAlive& m) {
    GameFrame f = MakeFrame(MessageType::KeepAlive);
    f[offset::kSeat] = m.seat;
    return f;
}
std::optional<KeepAlive> ReadKeepAlive(const GameFrame& f) {
    if (!IsType(f, MessageType::KeepAlive))
        return std::nullopt;
    return KeepAlive{SeatOf(f[offset::kSeat])};
}

GameFrame BuildDealStart(const DealStart& m) {
    GameFrame f = MakeFrame(MessageType::DealStart);
    f[offset::kSeat] = m.seat;
    // Byte 11 is the shown-hand flag. ReadDealStart rejects any value above 1, so a type-1 frame
    // with 2 there is no deal start.
    f[11] = Flag(m.shownHand);
    // Card i fills bytes 16 + 4i to 19 + 4i, and slots past the given cards stay 0.
    for (std::size_t i = 0; i < CardCount(m.cards.size()); ++i)
        PutCardLe(f, kDealCards + 4 * i, m.cards[i]);
    f[kFeeLabelOnly] = Flag(m.feeLabelOnly);
    PutGbk(f, kFeeLabel, m.feeLabel);
    f.PutU32Le(offset::kDealKey, m.dealKey);
    return f;
}
std::optional<DealStart> ReadDealStart(const GameFrame& f) {
    if (!IsType(f, MessageType::DealStart) || f[11] > 1)
        return std::nullopt;
    DealStart m;
    m.seat = SeatOf(f[offset::kSeat]);
    m.shownHand = f[11] == 1;
    // No card count travels, so the reader always returns kMaxCards cards, with unwritten slots as
    // cards of zero bytes.
    for (std::size_t i = 0; i < kMaxCards; ++i)
        m.cards.push_back(ReadCardLe(f, kDealCards + 4 * i));
    m.feeLabelOnly = f[kFeeLabelOnly] == 1;
    m.feeLabel = ReadGbk(f, kFeeLabel);
    m.dealKey = f.U32Le(offset::kDealKey);
    return m;
}

GameFrame BuildDeclarationTurn(const DeclarationTurn& m) {
    GameFrame f = MakeFrame(MessageType::Options);
    f[offset::kSeat] = m.seat;
    // The option set is big-endian at bytes 8 and 9, so 129 goes out as 0x00 then 0x81.
    f.PutU16Be(kCode, m.optionSet);
    f[kDeclareSeconds] = m.seconds;
    return f;
}
std::optional<DeclarationTurn> ReadDeclarationTurn(const GameFrame& f) {
    if (!IsType(f, MessageType::Options))
        return std::nullopt;
    return DeclarationTurn{SeatOf(f[offset::kSeat]), f.U16Be(kCode), f[kDeclareSeconds]};
}

GameFrame BuildDeclaration(const Declaration& m) {
    GameFrame f = MakeFrame(MessageType::Declaration);
    f[offset::kSeat] = m.seat;
    f.PutU16Be(kCode, m.code);
    f[kGiveUpKind] = m.giveUpKind;
    const std::size_t n = CardCount(m.cards.size());
    f[kCardCount] = static_cast<std::uint8_t>(n);
    // Declarations use the reversed card layout of PutCardBe, starting at byte 20.
    for (std::size_t k = 0; k < n; ++k)
        PutCardBe(f, kCards + 4 * k, m.cards[k]);
    return f;
}
std::optional<Declaration> ReadDeclaration(const GameFrame& f) {
    if (!IsType(f, MessageType::Declaration))
        return std::nullopt;
    Declaration m;
    m.seat = SeatOf(f[offset::kSeat]);
    m.code = f.U16Be(kCode);
    m.giveUpKind = f[kGiveUpKind];
    const std::size_t n = f[kCardCount];
    // A count above kMaxCards makes a give-up unreadable, while any other declaration is returned
    // without cards.
    if (n > kMaxCards) {
        if (m.code == code::kGiveUp)
            return std::nullopt;
        return m;
    }
    for (std::size_t k = 0; k < n; ++k)
        m.cards.push_back(ReadCardBe(f, kCards + 4 * k));
    return m;
}

GameFrame BuildPlayBroadcast(const PlayBroadcast& m) {
    GameFrame f = MakeFrame(MessageType::Play);
    f[offset::kSeat] = m.seat;
    f[kNext] = m.next;
    f[offset::kSubCode] = m.subCode;
    PutCardList(f, kCardCount, m.cards);
    // The count at byte 17 and the size at byte 18 both lie before the card list at byte 20, so
    // none of them overlap.
    f[kPlaySize] = m.size;
    f[kNextSeconds] = m.seconds;
    return f;
}
std::optional<PlayBroadcast> ReadPlayBroadcast(const GameFrame& f) {
    // A count above kMaxCards rejects the whole frame rather than being cut down.
    if (!IsType(f, MessageType::Play) || f[kCardCount] > kMaxCards)
        return std::nullopt;
    PlayBroadcast m;
    m.seat = SeatOf(f[offset::kSeat]);
    m.next = f[kNext];
    m.subCode = f[offset::kSubCode];
    m.size = f[kPlaySize];
    m.cards = ReadCardList(f, f[kCardCount]);
    m.seconds = f[kNextSeconds];
    return m;
}

GameFrame BuildLocalPlay(const LocalPlay& m) {
    GameFrame f = MakeFrame(MessageType::LocalPlay);
    f[offset::kSeat] = m.seat;
    f[offset::kSubCode] = m.subCode;
    // Ids go one byte each from byte 20, so at most 252 fit. Ids {5, 9} give a count of 2 at byte
    // 17 and the bytes 5 and 9 at 20 and 21.
    const std::size_t n = std::min(m.ids.size(), kFrameSize - kCards);
    f[kCardCount] = static_cast<std::uint8_t>(n);
    f[kPlaySize] = m.size;
    for (std::size_t k = 0; k < n; ++k)
        f[kCards + k] = m.ids[k];
    return f;
}
std::optional<LocalPlay> ReadLocalPlay(const GameFrame& f) {
    if (!IsType(f, MessageType::LocalPlay))
        return std::nullopt;
    LocalPlay m;
    m.seat = SeatOf(f[offset::kSeat]);
    m.subCode = f[offset::kSubCode];
    m.size = f[kPlaySize];
    // Clamped to the same 252 bytes, so a count byte above that cannot read past the frame.
    const std::size_t n = std::min<std::size_t>(f[kCardCount], kFrameSize - kCards);
    for (std::size_t k = 0; k < n; ++k)
        m.ids.push_back(f[kCards + k]);
    return m;
}

GameFrame BuildSettlement(const Settlement& m) {
    GameFrame f = MakeFrame(MessageType::Settlement);
    f[offset::kSeat] = m.seat;
    f.PutU32Be(8, m.baseStake);
    // Gold coins go out as 1, anything else as 2; only 1 reads back as gold coins.
    f[15] = m.goldCoins ? 1 : 2;
    // The count sits at byte 16, and the cards start at byte 20 as in the other card lists.
    PutCardList(f, 16, m.remaining);
    f[44] = m.place;
    f[45] = Flag(m.winner);
    // Unsigned amounts travel as the same 64 bits, little-endian, and the reader's cast back
    // restores the value.
    f.PutI64Le(46, static_cast<std::int64_t>(m.subtotal));
    f[54] = m.coinResult;
    f.PutI64Le(55, static_cast<std::int64_t>(m.finalAmount));
    f[63] = m.level;
    f[64] = m.friendSeat;
    f[66] = Flag(m.findFriend);
    f[67] = Flag(m.showedRedAce);
    f[68] = Flag(m.tookSubsidy);
    f[69] = Flag(m.declared);
    f[70] = Flag(m.spread);
    f[71] = Flag(m.reported);
    f[72] = m.givenUp;
    f[73] = m.holds;
    f[75] = m.counterHolds;
    f[76] = Flag(m.lostLead);
    f[77] = m.spreadReported;
    f[78] = Flag(m.capped);
    f[79] = m.feePercent;
    f[80] = Flag(m.friendDrawn);
    return f;
}
std::optional<Settlement> ReadSettlement(const GameFrame& f) {
    if (!IsType(f, MessageType::Settlement))
        return std::nullopt;
    Settlement m;
    m.seat = SeatOf(f[offset::kSeat]);
    m.baseStake = f.U32Be(8);
    m.goldCoins = f[15] == 1;
    m.remaining = ReadCardList(f, CardCount(f[16]));
    m.place = f[44];
    m.winner = f[45] == 1;
    m.subtotal = static_cast<std::uint64_t>(f.I64Le(46));
    m.coinResult = f[54];
    m.finalAmount = static_cast<std::uint64_t>(f.I64Le(55));
    m.level = f[63];
    // The builder writes the friend seat byte whole, but the reader keeps only its low four bits.
    m.friendSeat = SeatOf(f[64]);
    m.findFriend = f[66] == 1;
    m.showedRedAce = f[67] == 1;
    m.tookSubsidy = f[68] == 1;
    m.declared = f[69] == 1;
    m.spread = f[70] == 1;
    m.reported = f[71] == 1;
    m.givenUp = f[72];
    m.holds = f[73];
    m.counterHolds = f[75];
    // Lost lead and friend-drawn read as set for any nonzero byte, unlike the other flags here,
    // which need exactly 1.
    m.lostLead = f[76] > 0;
    m.spreadReported = f[77];
    m.capped = f[78] == 1;
    m.feePercent = f[79];
    m.friendDrawn = f[80] != 0;
    return m;
}

GameFrame BuildTableStatus(const TableStatus& m) {
    GameFrame f = MakeFrame(MessageType::TableStatus);
    f[11] = Flag(m.randomSeating);
    f[13] = Flag(m.showShuffleNotice);
    // Always sub-code 0, the only one ReadTableStatus accepts.
    f[offset::kSubCode] = status_sub::kStatusOrLeave;
    f.PutU32Le(16, m.wealthMultiplier);
    return f;
}
std::optional<TableStatus> ReadTableStatus(const GameFrame& f) {
    // A sub-code-0 frame is also accepted by ReadTableRequest, so the caller picks the reader by
    // the frame's direction.
    if (!IsType(f, MessageType::TableStatus) || f[offset::kSubCode] != status_sub::kStatusOrLeave)
        return std::nullopt;
    return TableStatus{f[11] == 1, f[13] == 1, f.U32Le(16)};
}

GameFrame BuildOutOfCoins(const OutOfCoins& m) {
    GameFrame f = MakeFrame(MessageType::TableStatus);
    f[offset::kSeat] = m.seats;
    f[11] = m.roomChangeSeats;
    // Raised to at least 3 so that ReadOutOfCoins accepts it; a sub-code of 1 goes out as 3.
    f[offset::kSubCode] = std::max(m.subCode, status_sub::kOutOfCoins);
    return f;
}
std::optional<OutOfCoins> ReadOutOfCoins(const GameFrame& f) {
    if (!IsType(f, MessageType::TableStatus) || f[offset::kSubCode] < status_sub::kOutOfCoins)
        return std::nullopt;
    return OutOfCoins{SeatOf(f[offset::kSeat]), f[11], f[offset::kSubCode]};
}

GameFrame BuildTableRequest(const TableRequest& m) {
    GameFrame f = MakeFrame(MessageType::TableStatus);
    f[offset::kSeat] = m.seat;
    f[offset::kSubCode] = m.ready ? status_sub::kReady : status_sub::kStatusOrLeave;
    return f;
}
std::optional<TableRequest> ReadTableRequest(const GameFrame& f) {
    // Accepts sub-codes 0 and 1; sub-code 2 matches none of the three type-16 readers.
    if (!IsType(f, MessageType::TableStatus) || f[offset::kSubCode] > status_sub::kReady)
        return std::nullopt;
    return TableRequest{SeatOf(f[offset::kSeat]), f[offset::kSubCode] == status_sub::kReady};
}

bool IsPluginData(const GameFrame& f) {
    return f.Is(MessageType::Chat) && !f.IsChatFrame();
}

GameFrame BuildChat(const Chat& m) {
    GameFrame f = MakeFrame(MessageType::Chat);
    f[offset::kSeat] = m.seat;
    // Bytes 9, 11, 13 and 15 hold the voice flag, addressee, voice letter and voice number; byte
    // 15 is the sub-code place in other types.
    f[9] = Flag(m.voice);
    f[11] = m.addressee;
    f[13] = m.voiceLetter;
    f[15] = m.voiceNumber;
    // The length field at byte 236 stays 0, so the frame counts as chat, not plugin data.
    PutGbk(f, kChatText, m.text);
    return f;
}
std::optional<Chat> ReadChat(const GameFrame& f) {
    if (!f.IsChatFrame())
        return std::nullopt;
    return Chat{SeatOf(f[offset::kSeat]), f[9] == 1, f[11], f[13], f[15], ReadGbk(f, kChatText)};
}

namespace {

GameFrame BuildCoins(MessageType type, const CoinChange& m) {
    GameFrame f = MakeFrame(type);
    // The subtract flag goes at byte 16 and the amount as 64 bits little-endian at bytes 17 to 24;
    // the own-change frame carries no account.
    f[16] = Flag(m.subtract);
    f.PutI64Le(17, static_cast<std::int64_t>(m.amount));
    return f;
}
CoinChange ReadCoins(const GameFrame& f) {
    return {f[16] != 0, static_cast<std::uint64_t>(f.I64Le(17)), {}};
}

}  // namespace

GameFrame BuildOwnCoinChange(const CoinChange& m) {
    return BuildCoins(MessageType::CoinChange91, m);
}
GameFrame BuildCoinChange(const CoinChange& m) {
    GameFrame f = BuildCoins(MessageType::CoinChange92, m);
    // The account field, bytes 25 to 41, starts right after the amount's last byte.
    PutGbk(f, kCoinAccount, m.account);
    return f;
}
std::optional<CoinChange> ReadOwnCoinChange(const GameFrame& f) {
    if (!IsType(f, MessageType::CoinChange91))
        return std::nullopt;
    return ReadCoins(f);
}
std::optional<CoinChange> ReadCoinChange(const GameFrame& f) {
    if (!IsType(f, MessageType::CoinChange92))
        return std::nullopt;
    CoinChange m = ReadCoins(f);
    // With `trailMayFollow`, a lead byte at 41 pairs with byte 42, outside the field.
    m.account = ReadGbk(f, kCoinAccount, true);
    return m;
}

namespace {

// Join fields in frame order: nickname at 16 to 47, avatar at 48 to 63, sex at 64, location at 72
// to 79, then three 8-byte amounts from 80. Bytes 128 to 151 and other gaps between fields are not
// written.
constexpr Field kNickname{16, 32};
constexpr Field kAvatar{48, 16};
constexpr std::size_t kSex = 64;
constexpr Field kLocation{72, 8};
constexpr std::size_t kScore = 80;
constexpr std::size_t kCredit = 88;
constexpr std::size_t kCoins = 96;
constexpr Field kLevelName{112, 16};
constexpr std::size_t kLogins = 152;
constexpr std::size_t kDisconnects = 156;
constexpr std::size_t kWins = 160;
constexpr std::size_t kLosses = 164;
constexpr Field kAccount{168, 16};
constexpr Field kTitle{184, 24};
constexpr std::size_t kJoinReady = 208;
constexpr Field kVoiceSet{210, 8};
constexpr Field kVoiceVariant{218, 8};
constexpr std::size_t kJoinSeat = 226;
constexpr std::size_t kJoinWealth = 234;
constexpr std::size_t kJoinNoPlugin = 255;

}  // namespace

GameFrame BuildPlayerJoin(const PlayerJoin& m) {
    GameFrame f = MakeFrame(MessageType::PlayerJoin);
    const PlayerInfo& p = m.player;
    f[offset::kSeat] = m.receiverSeat;
    PutGbk(f, kNickname, p.nickname);
    PutBytes(f, kAvatar, p.avatar);
    f[kSex] = p.sex;
    // Location, level name and title go through PutGbkPairs, so one-byte characters such as ASCII
    // letters are left out of them; the nickname keeps both kinds.
    PutGbkPairs(f, kLocation, p.location);
    f.PutI64Le(kScore, static_cast<std::int64_t>(p.score));
    f.PutI64Le(kCredit, static_cast<std::int64_t>(p.credit));
    f.PutI64Le(kCoins, static_cast<std::int64_t>(p.coins));
    PutGbkPairs(f, kLevelName, p.levelName);
    f.PutU32Le(kLogins, p.logins);
    f.PutU32Le(kDisconnects, p.disconnects);
    f.PutU32Le(kWins, p.wins);
    f.PutU32Le(kLosses, p.losses);
    PutBytes(f, kAccount, p.account);
    PutGbkPairs(f, kTitle, p.title);
    f[kJoinReady] = Flag(m.ready);
    PutBytes(f, kVoiceSet, p.voiceSet);
    PutBytes(f, kVoiceVariant, p.voiceVariant);
    // The seat byte is written whole but read back through SeatOf, so only its low four bits
    // survive.
    f[kJoinSeat] = m.seat;
    f.PutU32Le(kJoinWealth, m.wealthMultiplier);
    f[kJoinNoPlugin] = Flag(m.noPlugin);
    return f;
}
std::optional<PlayerJoin> ReadPlayerJoin(const GameFrame& f) {
    if (!IsType(f, MessageType::PlayerJoin))
        return std::nullopt;
    PlayerJoin m;
    PlayerInfo& p = m.player;
    m.receiverSeat = SeatOf(f[offset::kSeat]);
    p.nickname = ReadGbk(f, kNickname);
    p.avatar = ReadBytes(f, kAvatar);
    p.sex = f[kSex];
    p.location = ReadGbkPairs(f, kLocation);
    p.score = static_cast<std::uint64_t>(f.I64Le(kScore));
    p.credit = static_cast<std::uint64_t>(f.I64Le(kCredit));
    p.coins = static_cast<std::uint64_t>(f.I64Le(kCoins));
    p.levelName = ReadGbkPairs(f, kLevelName);
    p.logins = f.U32Le(kLogins);
    p.disconnects = f.U32Le(kDisconnects);
    p.wins = f.U32Le(kWins);
    p.losses = f.U32Le(kLosses);
    p.account = ReadBytes(f, kAccount);
    p.title = ReadGbkPairs(f, kTitle);
    m.ready = f[kJoinReady] == 1;
    p.voiceSet = ReadBytes(f, kVoiceSet);
    p.voiceVariant = ReadBytes(f, kVoiceVariant);
    m.seat = SeatOf(f[kJoinSeat]);
    m.wealthMultiplier = f.U32Le(kJoinWealth);
    m.noPlugin = f[kJoinNoPlugin] != 0;
    return m;
}

GameFrame BuildPlayerLeave(const PlayerLeave& m) {
    GameFrame f = MakeFrame(MessageType::PlayerLeave);
    f[8] = Flag(m.firstByteRaised);
    f[11] = Flag(m.tenSecondCountdown);
    PutBytes(f, kSeatAccount, m.account);
    // With the flag set, the first account byte goes out one higher and ReadPlayerLeave subtracts
    // one, so "abc" travels as "bbc". An empty account is left as it is.
    if (m.firstByteRaised && !m.account.empty())
        ++f[kSeatAccount.at];
    return f;
}
std::optional<PlayerLeave> ReadPlayerLeave(const GameFrame& f) {
    if (!IsType(f, MessageType::PlayerLeave))
        return std::nullopt;
    PlayerLeave m;
    m.account = ReadBytes(f, kSeatAccount);
    m.firstByteRaised = f[8] == 1;
    // Undone only when byte 8 is exactly 1, which is what Flag writes for true.
    if (m.firstByteRaised && !m.account.empty())
        m.account[0] = static_cast<char>(m.account[0] - 1);
    m.tenSecondCountdown = f[11] == 1;
    return m;
}

GameFrame BuildTableClosed(const TableClosed& m) {
    GameFrame f = MakeFrame(MessageType::TableClosed);
    PutGbk(f, kClosedText, m.text);
    return f;
}
std::optional<TableClosed> ReadTableClosed(const GameFrame& f) {
    if (!IsType(f, MessageType::TableClosed))
        return std::nullopt;
    return TableClosed{ReadGbk(f, kClosedText)};
}

GameFrame BuildPlayerReady(const PlayerReady& m) {
    GameFrame f = MakeFrame(MessageType::PlayerReady);
    // The ready flag uses sub-code byte 15, and the account goes as raw bytes at 16 to 31.
    f[offset::kSubCode] = Flag(m.ready);
    PutBytes(f, kSeatAccount, m.account);
    return f;
}
std::optional<PlayerReady> ReadPlayerReady(const GameFrame& f) {
    if (!IsType(f, MessageType::PlayerReady))
        return std::nullopt;
    return PlayerReady{f[offset::kSubCode] == 1, ReadBytes(f, kSeatAccount)};
}

}  // namespace vantry::wire
