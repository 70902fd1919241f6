/*
 * Builds a deal's record from the plays as they arrive, saves it as a versioned JSON file and
 * reads such a file back under strict checks. It also renders the record as the text rows of the
 * deal log's window. AddDeclaration and AddPlay append to the record, and each has a count limit
 * that matches a limit RecordFrom enforces. A trick stays open while its winner is negative;
 * AddPlay or CloseLastTrick closes it by naming the last seat that put down cards. SaveDeal writes
 * through a fresh temporary file and a rename, then prunes old deal files. LoadDeal checks the
 * file's type and size before parsing. RecordFrom throws Refusal to give a reason for any field
 * out of shape.
 */
#include "deal_log/deal_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "wire/codes.h"

namespace vantry::deal_log {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 1;
constexpr const char* kFormatName = "vantry-deal-log";
constexpr int kMaxDealNumber = 32767;  // the records board counts in 16 bits
constexpr double kMaxAmount = 1e15;    // far above any table's coins
constexpr const char* kFilePrefix = "deal-";
constexpr const char* kFileSuffix = ".json";

// A trick made only of passes has no cards, and AddPlay will not close such a trick.
bool HasCards(const Trick& trick) {
    for (const LoggedPlay& play : trick.plays)
        if (!play.cards.empty())
            return true;
    return false;
}

// Passes are skipped, so the winner is the last seat that put cards down. For example, with plays
// 0 cards, 1 pass, 2 cards, 3 pass, the winner is seat 2. The result is -1 when no seat played
// cards.
int LastToPlayCards(const Trick& trick) {
    for (auto it = trick.plays.rbegin(); it != trick.plays.rend(); ++it)
        if (!it->cards.empty())
            return it->position;
    return -1;
}

Trick* OpenTrick(DealRecord& record) {
    // A trick is open until its winner is set to 0 or more. Only the last trick can be open.
    if (record.tricks.empty() || record.tricks.back().winner >= 0)
        return nullptr;
    return &record.tricks.back();
}

// ---- writing ----------------------------------------------------------------

Json CardsJson(const std::vector<wire::Card>& cards) {
    Json list = Json::array();
    for (const wire::Card& c : cards)
        list.push_back({{"suit", c.suit}, {"rank", c.rank}, {"id", c.id}});
    return list;
}

// ---- reading ----------------------------------------------------------------

// What is wrong with a document; thrown inside the reader only, and turned
// into the reason shown to the player.
struct Refusal {
    std::string what;
};

[[noreturn]] void Refuse(const std::string& what) {
    throw Refusal{what};
}

const Json& Field(const Json& object, const char* name) {
    // A field asked of a non-object is refused by name, so a wrong shape and a missing key give
    // different reasons.
    if (!object.is_object())
        Refuse(std::string(name) + " 不在对象中");
    const auto it = object.find(name);
    if (it == object.end())
        Refuse("缺少 " + std::string(name));
    return *it;
}

std::int64_t Integer(const Json& value, std::int64_t low, std::int64_t high, const char* what) {
    if (!value.is_number_integer())
        Refuse(std::string(what) + " 不是整数");
    // A large unsigned value is capped at high + 1 before the cast, so that a value such as 2^64 -
    // 1 cannot wrap to a negative number and must fail the range check below.
    const std::int64_t n =
        value.is_number_unsigned()
            ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                  value.get<std::uint64_t>(), static_cast<std::uint64_t>(high) + 1))
            : value.get<std::int64_t>();
    if (n < low || n > high)
        Refuse(std::string(what) + " 超出范围");
    return n;
}

const Json& List(const Json& value, std::size_t most, const char* what) {
    if (!value.is_array())
        Refuse(std::string(what) + " 不是数组");
    if (value.size() > most)
        Refuse(std::string(what) + " 过多");
    return value;
}

int Position(const Json& value) {
    return static_cast<int>(Integer(value, 0, kSeats - 1, "position"));
}

std::vector<wire::Card> CardsFrom(const Json& value) {
    std::vector<wire::Card> cards;
    for (const Json& c : List(value, wire::kMaxCards, "cards")) {
        // Suits 0 to 8 are read, but only 0, 1, 2, 4 and 8 are accepted, so 3 is refused.
        const auto suit = static_cast<std::uint8_t>(Integer(Field(c, "suit"), 0, 8, "suit"));
        if (suit != 0 && suit != 1 && suit != 2 && suit != 4 && suit != 8)
            Refuse("suit 不是花色");
        wire::Card card;
        card.suit = suit;
        // Ranks run from 3 to 17. Ranks 16 and 17 must have suit 0 and every other rank a nonzero
        // suit: for example, rank 16 with suit 4 is refused.
        card.rank = static_cast<std::uint8_t>(Integer(Field(c, "rank"), 3, 17, "rank"));
        // The jokers alone have no suit; no card picture exists for the rest.
        if ((card.rank >= 16) != (suit == 0))
            Refuse("suit 与 rank 不符");
        card.id = static_cast<std::uint8_t>(Integer(Field(c, "id"), 0, 255, "id"));
        cards.push_back(card);
    }
    return cards;
}

DealRecord RecordFrom(const Json& doc) {
    if (!doc.is_object())
        Refuse("不是对象");
    const Json& format = Field(doc, "format");
    if (!format.is_string() || format.get<std::string>() != kFormatName)
        Refuse("format 不符");
    // A version outside 0..1000 is refused as out of range, and any other version but
    // kFormatVersion is refused as not matching.
    if (Integer(Field(doc, "version"), 0, 1000, "version") != kFormatVersion)
        Refuse("version 不符");
    DealRecord record;
    record.deal = static_cast<int>(Integer(Field(doc, "deal"), 1, kMaxDealNumber, "deal"));
    const Json& players = List(Field(doc, "players"), kSeats, "players");
    // List only caps the count, so exactly four names are demanded here.
    if (players.size() != kSeats)
        Refuse("players 不是四人");
    for (std::size_t p = 0; p < kSeats; ++p) {
        if (!players[p].is_string() ||
            players[p].get_ref<const std::string&>().size() > kMaxNicknameBytes)
            Refuse("players 的名字有误");
        record.players[p] = players[p].get<std::string>();
    }
    record.hand = CardsFrom(Field(doc, "hand"));
    for (const Json& d : List(Field(doc, "declarations"), kMaxDeclarations, "declarations"))
        record.declarations.push_back(
            {Position(Field(d, "position")),
             static_cast<std::uint16_t>(Integer(Field(d, "code"), 0, 0x7FFF, "code")),
             CardsFrom(Field(d, "cards"))});
    for (const Json& t : List(Field(doc, "tricks"), kMaxTricks, "tricks")) {
        Trick trick;
        for (const Json& play : List(Field(t, "plays"), kMaxPlaysPerTrick, "plays"))
            trick.plays.push_back(
                {Position(Field(play, "position")), CardsFrom(Field(play, "cards"))});
        // A winner of -1 is accepted, because a trick that was never closed can be saved that way.
        trick.winner = static_cast<int>(Integer(Field(t, "winner"), -1, kSeats - 1, "winner"));
        record.tricks.push_back(std::move(trick));
    }
    // Zero to four results are accepted, since List sets only an upper limit. Each must be a
    // finite number within kMaxAmount.
    for (const Json& amount : List(Field(doc, "results"), kSeats, "results")) {
        if (!amount.is_number() || !std::isfinite(amount.get<double>()) ||
            std::fabs(amount.get<double>()) > kMaxAmount)
            Refuse("results 不是金额");
        record.results.push_back(amount.get<double>());
    }
    return record;
}

// ---- files ------------------------------------------------------------------

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // Partial writes are continued from where they stopped, and a write interrupted by a
        // signal is retried. A return of 0 counts as failure so the loop cannot spin.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The deal number of a file name "deal-<n>.json", or nothing for any other name.
std::optional<int> NumberOf(const std::string& name) {
    const std::string_view prefix = kFilePrefix;
    const std::string_view suffix = kFileSuffix;
    // The length test also refuses an empty number, so "deal-.json" gives nothing.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    int n = 0;
    const auto [end, error] = std::from_chars(first, last, n);
    // The whole middle must be digits and at least 1. For example, "deal-12.json" gives 12, while
    // "deal-0.json" and "deal-12a.json" give nothing. A number too large for an int also gives
    // nothing.
    if (error != std::errc() || end != last || n < 1)
        return std::nullopt;
    return n;
}

// Keeps the newest kKeptDeals files up to deal n; later numbers are from an
// earlier sitting, whose records board is gone.
void PruneDeals(const std::string& folder, int n) {
    std::error_code ec;
    std::vector<std::filesystem::path> old;
    // Listing errors stop the scan quietly, and removal errors are ignored. Pruning is best effort
    // and never fails a save.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::optional<int> k = NumberOf(it->path().filename().string());
        // With n = 30, files numbered 31 and above go, as do those at or below 30 - kKeptDeals.
        // The files in between stay.
        if (k && (*k > n || *k <= n - kKeptDeals))
            old.push_back(it->path());
    }
    for (const std::filesystem::path& path : old)
        std::filesystem::remove(path, ec);
}

}  // namespace

void AddDeclaration(DealRecord& record, int position, std::uint16_t code,
                    const std::vector<wire::Card>& cards) {
    // Declarations past the limit are dropped silently, so the record stays within what RecordFrom
    // accepts.
    if (record.declarations.size() < kMaxDeclarations)
        record.declarations.push_back({position, code, cards});
}

void AddPlay(DealRecord& record, int position, const std::vector<wire::Card>& cards,
             bool opensTrick) {
    Trick* open = OpenTrick(record);
    // A pass with nothing on the table (the server's call to lead) is no play.
    if (!open && !cards.empty() && record.tricks.size() < kMaxTricks)
        open = &record.tricks.emplace_back();
    if (open && open->plays.size() < kMaxPlaysPerTrick)
        open->plays.push_back({position, cards});
    // A trick-opening sub-code closes the trick that took this play, naming its last card-player.
    // The next play with cards then starts a new trick.
    if (opensTrick && open && HasCards(*open))
        open->winner = LastToPlayCards(*open);
}

void CloseLastTrick(DealRecord& record) {
    if (Trick* open = OpenTrick(record))
        open->winner = LastToPlayCards(*open);
}

std::string ToJson(const DealRecord& record) {
    Json doc;
    doc["format"] = kFormatName;
    doc["version"] = kFormatVersion;
    doc["deal"] = record.deal;
    doc["players"] = record.players;
    doc["hand"] = CardsJson(record.hand);
    Json declarations = Json::array();
    for (const LoggedDeclaration& d : record.declarations)
        declarations.push_back(
            {{"position", d.position}, {"code", d.code}, {"cards", CardsJson(d.cards)}});
    doc["declarations"] = std::move(declarations);
    Json tricks = Json::array();
    for (const Trick& t : record.tricks) {
        Json plays = Json::array();
        for (const LoggedPlay& play : t.plays)
            plays.push_back({{"position", play.position}, {"cards", CardsJson(play.cards)}});
        tricks.push_back({{"plays", std::move(plays)}, {"winner", t.winner}});
    }
    doc["tricks"] = std::move(tricks);
    doc["results"] = record.results;
    // Names that are not UTF-8 (they came off the wire) are written with
    // replacement characters rather than failing the whole deal.
    return doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

ReadResult FromJson(const std::string& text) {
    // Parsing without exceptions marks a syntax error as discarded instead of throwing.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return {std::nullopt, "记录文件不是有效的 JSON"};
    try {
        return {RecordFrom(doc), ""};
    } catch (const Refusal& refusal) {
        return {std::nullopt, "记录文件内容有误（" + refusal.what + "）"};
    } catch (const nlohmann::json::exception&) {
        return {std::nullopt, "记录文件内容有误"};
    }
}

std::string DealsFolder(const std::string& folder) {
    return folder + "/deals";
}

std::string DealFilePath(const std::string& folder, int deal) {
    // For example, folder "/r" and deal 7 give "/r/deals/deal-7.json".
    return DealsFolder(folder) + "/" + kFilePrefix + std::to_string(deal) + kFileSuffix;
}

bool SaveDeal(const std::string& folder, const DealRecord& record) {
    const std::string dir = DealsFolder(folder);
    std::error_code ec;
    // Creating the folder may fail because it already exists. Only whether a directory stands
    // there afterwards decides.
    std::filesystem::create_directory(dir, ec);
    if (!std::filesystem::is_directory(dir, ec))
        return false;
    const std::string path = DealFilePath(folder, record.deal);
    // A fresh temporary file: whatever was at its name (a link to elsewhere
    // included) is removed, never written through.
    const std::string temp = path + ".tmp";
    unlink(temp.c_str());
    // O_EXCL together with the unlink before it means the file is always newly created. O_NOFOLLOW
    // refuses a link placed at the name.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, ToJson(record));
    // A failed close counts as a failed write. Rename replaces an older file of the same deal in
    // one step, so a reader never sees a half-written file.
    if (close(fd) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    // Old files are pruned only after the new file is in place.
    PruneDeals(dir, record.deal);
    return true;
}

ReadResult LoadDeal(const std::string& folder, int deal) {
    const std::string path = DealFilePath(folder, deal);
    // Non-blocking, so that a FIFO at the path is refused at once.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {std::nullopt, errno == ENOENT ? "找不到记录文件" : "记录文件无法打开"};
    struct stat info {};
    std::string error;
    // The type is checked on the open descriptor itself, so it describes the file that will be
    // read rather than whatever the path names later.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        error = "记录文件不是普通文件";
    else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes)
        error = "记录文件过大";
    std::string text;
    if (error.empty()) {
        // At most one byte past the limit is read, to tell a file that grew.
        text.resize(kMaxFileBytes + 1);
        std::size_t used = 0;
        while (used < text.size()) {
            const ssize_t n = read(fd, text.data() + used, text.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                error = "记录文件无法读取";
            if (n <= 0)
                break;
            used += static_cast<std::size_t>(n);
        }
        // Reading more than the limit means the file grew after fstat, and it is refused like a
        // file that was too large from the start.
        if (used > kMaxFileBytes)
            error = "记录文件过大";
        text.resize(used);
    }
    close(fd);
    if (!error.empty())
        return {std::nullopt, error};
    ReadResult result = FromJson(text);
    // The number inside the file must match the number in its name, so a file copied under another
    // number is refused.
    if (result.record && result.record->deal != deal)
        return {std::nullopt, "记录文件的局数不符"};
    return result;
}

std::string CardText(const wire::Card& card) {
    if (card.rank == 16)
        return "小王";
    if (card.rank == 17)
        return "大王";
    std::string text;
    // Suits are single bits. Any other value gets no symbol and leaves only the rank.
    switch (card.suit) {
        case 1:
            text = "♦";
            break;
        case 2:
            text = "♣";
            break;
        case 4:
            text = "♥";
            break;
        case 8:
            text = "♠";
            break;
        default:
            break;
    }
    static constexpr const char* kFaces[] = {"J", "Q", "K", "A", "2"};
    // Ranks 11 to 15 are shown as faces and 3 to 10 as numbers. For example, rank 12 with suit 8
    // gives "♠Q".
    if (card.rank >= 11 && card.rank <= 15)
        return text + kFaces[card.rank - 11];
    return text + std::to_string(card.rank);
}

std::string DeclarationName(std::uint16_t code) {
    namespace c = wire::code;
    switch (code) {
        case c::kSayNothing:
            return "不说话";
        case c::kFindFriend:
            return "找朋友";
        case c::kDeclare:
            return "宣";
        case c::kSpread:
            return "摊";
        case c::kReport:
            return "报";
        case c::kTakeSubsidy:
            return "吃补助";
        case c::kGiveUp:
            return "舍";
        case c::kHold:
            return "揣";
        case c::kCounterHold:
            return "反揣";
        case c::kFollow:
            return "跟";
        case c::kFollowShow:
            return "跟亮";
        case c::kSpreadReport:
            return "摊报";
        default:
            // An unknown code is shown by its number, so every declaration still gets a row.
            return "叫牌 " + std::to_string(code);
    }
}

LogLines Lines(const DealRecord& record) {
    static constexpr const char* kSeatNames[kSeats] = {"我", "左家", "对家", "右家"};
    // Seats without a nickname fall back to names by screen position. A position outside the table
    // shows as "?".
    auto name = [&](int p) {
        if (p < 0 || p >= kSeats)
            return std::string("?");
        const std::string& nickname = record.players[static_cast<std::size_t>(p)];
        return nickname.empty() ? std::string(kSeatNames[p]) : nickname;
    };
    auto cards = [](const std::vector<wire::Card>& list) {
        std::string text;
        for (const wire::Card& c : list)
            text += " " + CardText(c);
        return text;
    };
    LogLines out;
    if (!record.declarations.empty())
        out.rows.push_back("【叫牌】");
    for (const LoggedDeclaration& d : record.declarations)
        out.rows.push_back("  " + name(d.position) + "：" + DeclarationName(d.code) +
                           cards(d.cards));
    for (std::size_t t = 0; t < record.tricks.size(); ++t) {
        const Trick& trick = record.tricks[t];
        // Records the header row of each trick. For example, with two declarations, rows 0 to 2
        // hold the declarations, so the first trick's header is row 3. ShowReplay selects and
        // scrolls to these rows.
        out.trickRows.push_back(static_cast<int>(out.rows.size()));
        std::string header = "【第" + std::to_string(t + 1) + "墩】";
        if (trick.winner >= 0)
            header += " " + name(trick.winner) + " 赢";
        out.rows.push_back(header);
        for (const LoggedPlay& play : trick.plays)
            out.rows.push_back("  " + name(play.position) + "：" +
                               (play.cards.empty() ? std::string(" 过") : cards(play.cards)));
    }
    if (!record.results.empty())
        out.rows.push_back("【结果】");
    for (std::size_t p = 0; p < record.results.size(); ++p) {
        const double amount = record.results[p];
        // Amounts are rounded half away from zero. Positive results get a plus sign, while zero
        // and negative results are shown without one.
        const auto whole = static_cast<long long>(std::llround(amount));
        out.rows.push_back("  " + name(static_cast<int>(p)) + "：" + (whole > 0 ? "+" : "") +
                           std::to_string(whole));
    }
    return out;
}

}  // namespace vantry::deal_log
