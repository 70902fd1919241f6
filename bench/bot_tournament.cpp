// bot_tournament: a duplicate tournament between the bots' levels.
//
//   bot_tournament --deals N --pair A:B [--pair C:D ...] [--seed S]
//
// Each deal is drawn from the seed and played twice: once with strategy A in
// seats 0 and 2 (partners, opposite each other) and B in seats 1 and 3, once
// with the seats swapped. A side's result on a deal is the coins its seats
// won in both plays (base stake 1), so the luck of the cards cancels. One line
// per pairing:
//
//   bot_tournament: result a=3 b=1 deals=N a_share=0.xx a_coins_per_deal=X ci95=0.0x
//
// a_share is the share of deals on which side a did better than side b, a
// tie counting half; ci95 is the half-width of its 95% interval (normal
// approximation over the deals). a_coins_per_deal is a's coins per deal over
// both plays, less b's. Every level-3 decision is timed (the thread's CPU
// time, so that other work on the machine does not count), and one line
// gives the times' 50th and 99th percentiles and the longest.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bots/strategy.h"

using namespace vantry::server;

namespace {

struct Pairing {
    int a = 0;
    int b = 0;
};

std::vector<double> g_searchMillis;

// The CPU time of this thread: what a decision costs, whatever else the
// machine runs meanwhile.
double ThreadMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::uint64_t Mix(std::uint64_t x) {
    Random r(x);
    return r.Next();
}

// Plays one deal; strategies by seat. Returns each seat's coins.
std::array<std::int64_t, 4> PlayDeal(const std::array<std::vector<Card>, 4>& hands, int deal,
                                     const std::array<int, 4>& levels, std::uint64_t seed) {
    DealGame game(hands, DealLeader(deal), ContractOptions(deal));
    for (int guard = 0; guard < 400 && !game.Over(); ++guard) {
        const DealTurn turn = game.Turn();
        const int level = levels[static_cast<std::size_t>(turn.seat)];
        const DealGame view = game.MaskedFor(turn.seat);
        const Situation situation{view, turn.seat, turn.options,
                                  Mix(seed + 977 * game.History().size() + turn.seat)};
        const double start = ThreadMillis();
        const BotMove move = StrategyFor(level)(situation);
        if (level == 3)
            g_searchMillis.push_back(ThreadMillis() - start);
        if (!IsLegalMove(move, game.Hand(turn.seat), turn.options, game.OnTable())) {
            std::fprintf(stderr, "bot_tournament: level %d made an illegal move\n", level);
            std::exit(1);
        }
        ApplyMove(game, turn.seat, move);
    }
    return game.CoinResults();
}

void Run(const Pairing& p, int deals, std::uint64_t seed) {
    double score = 0, scoreSquares = 0;
    std::int64_t margin = 0;
    for (int d = 0; d < deals; ++d) {
        Random rng(Mix(seed * 1000003 + static_cast<std::uint64_t>(d)));
        const auto hands = DealHands(rng);
        const int dealNumber = d + 1;
        const std::uint64_t dealSeed = Mix(seed ^ (static_cast<std::uint64_t>(d) << 20));
        const auto first = PlayDeal(hands, dealNumber, {p.a, p.b, p.a, p.b}, dealSeed);
        const auto second = PlayDeal(hands, dealNumber, {p.b, p.a, p.b, p.a}, dealSeed + 1);
        const std::int64_t a = first[0] + first[2] + second[1] + second[3];
        const std::int64_t b = first[1] + first[3] + second[0] + second[2];
        const double x = a > b ? 1 : a == b ? 0.5 : 0;
        score += x;
        scoreSquares += x * x;
        margin += a - b;
    }
    const double n = deals;
    const double share = score / n;
    const double variance = std::max(0.0, scoreSquares / n - share * share);
    const double ci = 1.96 * std::sqrt(variance / n);
    std::printf(
        "bot_tournament: result a=%d b=%d deals=%d a_share=%.3f a_coins_per_deal=%.3f "
        "ci95=%.3f\n",
        p.a, p.b, deals, share, static_cast<double>(margin) / n, ci);
    std::fflush(stdout);
}

bool Parse(const std::string& text, Pairing& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    out.a = static_cast<int>(std::strtol(text.c_str(), &end, 10));
    if (end != text.c_str() + colon)
        return false;
    out.b = static_cast<int>(std::strtol(text.c_str() + colon + 1, &end, 10));
    return *end == '\0' && out.a >= kMinBotLevel && out.a <= kMaxBotLevel &&
           out.b >= kMinBotLevel && out.b <= kMaxBotLevel;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: bot_tournament --deals N --pair A:B [--pair C:D ...] [--seed S]\n"
                 "       levels 1..3; N from 1 to 1000000\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int deals = 2000;
    std::uint64_t seed = 1;
    std::vector<Pairing> pairs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        char* end = nullptr;
        if (arg == "--deals") {
            deals = static_cast<int>(std::strtol(value.c_str(), &end, 10));
            if (*end != '\0' || deals < 1 || deals > 1000000)
                return Usage();
        } else if (arg == "--seed") {
            seed = std::strtoull(value.c_str(), &end, 10);
            if (*end != '\0')
                return Usage();
        } else if (arg == "--pair") {
            Pairing p;
            if (!Parse(value, p))
                return Usage();
            pairs.push_back(p);
        } else {
            return Usage();
        }
    }
    if (pairs.empty())
        return Usage();
    for (const Pairing& p : pairs)
        Run(p, deals, seed);
    if (!g_searchMillis.empty()) {
        std::sort(g_searchMillis.begin(), g_searchMillis.end());
        auto at = [&](double q) {
            return g_searchMillis[static_cast<std::size_t>(q * (g_searchMillis.size() - 1))];
        };
        std::printf("bot_tournament: level3 decisions=%zu p50_ms=%.2f p99_ms=%.2f max_ms=%.2f\n",
                    g_searchMillis.size(), at(0.5), at(0.99), g_searchMillis.back());
    }
    return 0;
}
