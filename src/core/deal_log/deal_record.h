#pragma once
// The story of one deal as the table saw it: who sat where, the local hand,
// every declaration, every trick with its plays and winner, and each seat's
// result. Built from the typed messages as they arrive, kept as one JSON
// document per deal in the folder "deals" beside the info file, read back
// for the replay, and turned into the lines of the deal log window.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wire/messages.h"

namespace vantry::deal_log {

// Seats are screen positions: 0 the local player, 1 left, 2 top, 3 right.
inline constexpr int kSeats = 4;

struct LoggedDeclaration {
    int position = 0;
    std::uint16_t code = 0;
    std::vector<wire::Card> cards;  // the cards given up (舍), otherwise none
    friend bool operator==(const LoggedDeclaration&, const LoggedDeclaration&) = default;
};

struct LoggedPlay {
    int position = 0;
    std::vector<wire::Card> cards;  // none for a pass
    friend bool operator==(const LoggedPlay&, const LoggedPlay&) = default;
};

struct Trick {
    std::vector<LoggedPlay> plays;
    int winner = -1;  // the last seat that put cards down; -1 while open
    friend bool operator==(const Trick&, const Trick&) = default;
};

struct DealRecord {
    int deal = 0;  // the deal's number in the sitting (its row on the records board)
    std::array<std::string, kSeats> players;
    std::vector<wire::Card> hand;  // the local player's dealt cards
    std::vector<LoggedDeclaration> declarations;
    std::vector<Trick> tricks;  // the last one may still be open
    // Coins won (+) or lost (-) by each seat; empty until the deal is settled.
    std::vector<double> results;
    friend bool operator==(const DealRecord&, const DealRecord&) = default;
};

// Bounds of a document: a deal has 24 cards, so these are far above any real
// deal and only stop a hostile file from making the client hold a lot.
inline constexpr std::size_t kMaxDeclarations = 64;
inline constexpr std::size_t kMaxTricks = 64;
inline constexpr std::size_t kMaxPlaysPerTrick = 64;
inline constexpr std::size_t kMaxNicknameBytes = 64;
inline constexpr std::size_t kMaxFileBytes = 256 * 1024;
// Deal files kept in the folder: the newest ones.
inline constexpr int kKeptDeals = 100;

// Recording, in the order the messages come.
void AddDeclaration(DealRecord& record, int position, std::uint16_t code,
                    const std::vector<wire::Card>& cards);
// A play or pass. When `opensTrick` is set (the server starts a new trick
// after this message) the trick in progress is closed with its winner.
void AddPlay(DealRecord& record, int position, const std::vector<wire::Card>& cards,
             bool opensTrick);
// The deal is over: the last trick is closed.
void CloseLastTrick(DealRecord& record);

// The JSON document of a record, and back. Reading refuses anything that is
// not a document the client writes, with a reason the player can read.
std::string ToJson(const DealRecord& record);
struct ReadResult {
    std::optional<DealRecord> record;
    std::string error;  // why it was refused, empty when read
};
ReadResult FromJson(const std::string& text);

// The files: "deals/deal-<n>.json" in the folder given.
std::string DealsFolder(const std::string& folder);
std::string DealFilePath(const std::string& folder, int deal);
// Writes the record as its deal's file through a temporary file and a rename,
// and removes the files of deals older than the newest kKeptDeals and of
// later numbers (left from an earlier sitting). False when it was not written.
bool SaveDeal(const std::string& folder, const DealRecord& record);
// Reads deal n back; only a regular file of at most kMaxFileBytes whose
// document names deal n is taken.
ReadResult LoadDeal(const std::string& folder, int deal);

// A card as the log shows it: suit sign and rank ("♠A", "♥10", "大王").
std::string CardText(const wire::Card& card);
// What a declaration code is called at the table ("宣", "反揣").
std::string DeclarationName(std::uint16_t code);

// The lines of the deal log window, and the line each trick starts on.
struct LogLines {
    std::vector<std::string> rows;
    std::vector<int> trickRows;  // by trick
};
LogLines Lines(const DealRecord& record);

}  // namespace vantry::deal_log
