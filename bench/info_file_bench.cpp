// Saving a deal's settlement board into the info file and loading it back, at
// the first deal of a sitting and at deal 200, when the file already holds
// every earlier deal.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "files/ini_file.h"
#include "settle/records.h"
#include "settle/settlement_board.h"

namespace {

using namespace vantry;
namespace fs = std::filesystem;

// A full board: every kind of line the settlement builds, in a room with a
// multiplier, a fee and plugin lines.
ui::ScoreWindow FullBoard() {
    std::array<wire::Settlement, 4> r;
    for (std::size_t p = 0; p < 4; ++p) {
        r[p].seat = static_cast<std::uint8_t>(1 << p);
        r[p].goldCoins = true;
        r[p].place = static_cast<std::uint8_t>(p + 1);
        r[p].subtotal = 100 + p;
        r[p].finalAmount = 1000 + 10 * p;
        r[p].level = 5;
        r[p].coinResult = 0;
    }
    r[0].winner = r[2].winner = true;
    r[0].coinResult = r[2].coinResult = 1;
    r[0].friendSeat = 4;
    r[0].findFriend = 1;
    r[0].declared = 1;
    r[0].givenUp = 2;
    r[0].feePercent = 5;
    r[1].lostLead = 1;
    r[2].showedRedAce = 1;
    r[3].capped = 1;
    r[3].spreadReported = 1;
    r[3].counterHolds = 1;
    r[3].baseStake = 100;
    settle::BoardInputs in;
    in.startCoinCaptions = {"5000金币", "300金币", "8000金币", "2000金币"};
    in.nicknames = {"我", "西风", "北斗", "东篱"};
    in.dealWealthText = "10";
    in.wealthMultiplier = 10;
    in.feeLabel = "服务费";
    in.propsLines[2] = "A00000255|B";
    in.propsBonus[2] = 10;
    in.positionOf = [](std::uint8_t bits) {
        return bits == 1 ? 0 : bits == 2 ? 1 : bits == 4 ? 2 : 3;
    };
    const settle::Board board = settle::BuildBoard(r, in);
    ui::ScoreWindow score;
    for (std::size_t i = 0; i < 8; ++i)
        score.State[i].rows = board.State[i];
    for (std::size_t p = 0; p < 4; ++p)
        score.State[p].foreColor = board.stateColor[p];
    return score;
}

const std::array<settle::SeatIdentity, 4> kSeats = {
    settle::SeatIdentity{"我", 1}, {"西风", 12}, {"北斗", 0}, {"东篱", 7}};

// A folder holding the info file of a sitting that has settled `deals` deals.
struct Sitting {
    explicit Sitting(int deals)
        : dir(fs::temp_directory_path() / ("vantry-info-bench-" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        file.SetPath(dir.string(), "info.qv");
        for (int n = 1; n <= deals; ++n)
            settle::SaveDealRecord(file, board, n, kSeats);
    }
    ~Sitting() { fs::remove_all(dir); }

    fs::path dir;
    files::classIniFile file;
    ui::ScoreWindow board = FullBoard();
};

int AvatarPicture(int index) {
    return 240 + index;
}

// The settlement of deal n writes its section into the file of deals 1..n-1
// (after the first iteration the section is there already and is rewritten,
// which reads and writes the same amount).
void BM_SaveDealRecord(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Sitting sitting(n - 1);
    for (auto _ : state)
        settle::SaveDealRecord(sitting.file, sitting.board, n, kSeats);
    state.counters["file_kB"] = static_cast<double>(fs::file_size(sitting.file.INIFileName)) / 1e3;
}

// The records button shows deal n, the last one, from the file of deals 1..n.
void BM_LoadDealRecord(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Sitting sitting(n);
    for (auto _ : state) {
        ui::ScoreWindow score;
        settle::LoadDealRecord(sitting.file, score, n, AvatarPicture);
        benchmark::DoNotOptimize(score);
    }
    state.counters["file_kB"] = static_cast<double>(fs::file_size(sitting.file.INIFileName)) / 1e3;
}

BENCHMARK(BM_SaveDealRecord)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDealRecord)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
