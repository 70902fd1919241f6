// A demo props plugin for the practice game. It accepts every player, shows
// the chest show with chests it draws itself, now and then hands the table a
// text, a timed label or a frame, and turns the props results the practice
// server sends (type 46) into board lines, bonuses and chest texts. Every call
// is logged to standard error.

#include <iconv.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "demo_plugin/demo_results.h"
#include "props/prop_plugin.h"

namespace {

using namespace vantry::props;

constexpr std::size_t kFrameSize = 272;
constexpr std::uint8_t kResultsType = 46;
constexpr std::uint8_t kPluginDataType = 45;
constexpr int kChecksBetweenRequests = 400;  // the table asks every 50 ms: one in 20 s

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("PropDll: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

// The plugin speaks the game's code page; its own texts are written in UTF-8 here.
std::string Gbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = utf8;
    std::string out(in.size() * 2 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return {};
    out.resize(out.size() - room);
    return out;
}

// A chest as a binary PPM picture: a brown box with a gold band and lock,
// filled with gold when it is open.
std::vector<std::uint8_t> ChestPicture(int w, int h, bool open) {
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::array<std::uint8_t, 3> rgb{0x7A, 0x45, 0x1C};  // wood
            const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            const bool band = y >= h * 2 / 5 && y < h / 2;
            const bool lock = x >= w / 2 - 5 && x < w / 2 + 5 && y >= h / 3 && y < h * 3 / 5;
            if (open && y < h / 3 && !edge)
                rgb = {0xFF, 0xD7, 0x30};  // coins inside
            else if (edge || band)
                rgb = {0xE0, 0xB0, 0x30};
            if (lock && !open)
                rgb = {0xF8, 0xF0, 0xC0};
            bytes.insert(bytes.end(), rgb.begin(), rgb.end());
        }
    }
    return bytes;
}

std::uint32_t U32Le(const std::array<std::uint8_t, kFrameSize>& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) |
           (static_cast<std::uint32_t>(f[at + 3]) << 24);
}

class DemoPlugin final : public PropPlugin {
  public:
    bool Initdll(std::string& account, std::string&, const std::string& dll, std::uint32_t,
                 const std::string& name, PropPlugin*&, std::int16_t& sizeMode,
                 std::int16_t& initArg) override {
        Log("Initdll(account=%s, %s, %s, size mode %d, init arg %d)", account.c_str(), dll.c_str(),
            name.c_str(), sizeMode, initArg);
        return true;
    }

    bool GetBaoInfo(ChestLayout& l) override {
        Log("GetBaoInfo");
        // The rows fill the middle of the table, clear of where the seats'
        // last cards lie (left up to x 385, right from 695, top down to y
        // 313, the local player's from y 430, for plays of one or two cards).
        constexpr int kW = 52, kH = 36;
        for (std::size_t k = 0; k < 15; ++k) {
            const int group = static_cast<int>(k / 5);
            const int row = 392 - 37 * group;  // the local player's row lowest
            l.chestPlaces[k] = {393 + 58 * static_cast<int>(k % 5), row};
        }
        l.centre = {512, 360};
        l.targets = {512, 880, 512, 140, 620, 330, 110, 330};
        l.labelAnchor = {512, 180};  // above the rows: the tally grows downwards
        l.tally = {80, 12};
        l.closedChest = ChestPicture(kW, kH, false);
        l.closedChestSize = {kW, kH};
        l.openedChest = ChestPicture(kW + 8, kH + 8, true);
        l.openedChestSize = {kW + 8, kH + 8};
        return true;
    }

    std::int16_t CheckSendBuff() override {
        if (++checks_ % kChecksBetweenRequests == 0)
            QueueSomething();
        if (!queue_.empty())
            Log("CheckSendBuff -> %zu", queue_.size());
        return static_cast<std::int16_t>(queue_.size());
    }

    void GetSendBuff(PluginRequest& request) override {
        if (queue_.empty()) {
            Log("GetSendBuff: nothing waits");
            return;
        }
        request = queue_.front();
        queue_.pop_front();
        Log("GetSendBuff -> kind %d", request.kind);
    }

    void Rec_MSG(std::array<std::uint8_t, kFrameSize>& frame) override {
        Log("Rec_MSG(type %u)", frame[3]);
        if (frame[3] == kResultsType)
            TakeResults(frame);
    }

    void InitShowEnd() override { Log("InitShowEnd"); }

    std::int16_t GetScoreInfo(std::array<std::string, 4>& lines, std::array<double, 4>& bonus,
                              std::array<ChestText, 4>& texts) override {
        Log("GetScoreInfo -> %d", haveResults_ ? 1 : 0);
        if (!haveResults_)
            return 0;
        lines = lines_;
        bonus = bonus_;
        texts = texts_;
        haveResults_ = false;
        return 1;
    }

    void InitShowNext(bool dealStart) override {
        Log("InitShowNext(%s)", dealStart ? "deal start" : "board shown");
    }
    void ShowGif(std::int16_t one, bool opening) override {
        Log("ShowGif(%d, %s)", one, opening ? "chests open" : "tally done");
    }

    bool SetUserinfo(std::string& nickname, std::string& account, std::uint8_t& seatBit,
                     std::int16_t& position, bool creditNotZero, std::uint8_t& sex,
                     std::string& title, std::string& avatarCode) override {
        Log("SetUserinfo(position %d, seat bit %u, account %s, credit %d, sex %u, avatar %s)",
            position, seatBit, account.c_str(), creditNotZero, sex, avatarCode.c_str());
        if (position >= 0 && position < 4) {
            nicknames_[static_cast<std::size_t>(position)] = nickname;
            seatBits_[static_cast<std::size_t>(position)] = seatBit;
        }
        return true;
    }
    void ClearUser(std::int16_t position) override {
        Log("ClearUser(%d)", position);
        if (position >= 0 && position < 4)
            seatBits_[static_cast<std::size_t>(position)] = 0;
    }
    void rec_state(std::int16_t kind, bool& flag) override {
        Log("rec_state(%d, %s)", kind, flag ? "true" : "false");
    }
    void SetKeyDown(std::int16_t keyCode) override { Log("SetKeyDown(%d)", keyCode); }
    void setbankstate(std::int16_t state) override {
        Log("setbankstate(%d)", state);
        if (state == 0)
            queue_.push_back(Text("道具仓库：小喇叭 x3，双倍积分卡 x1"));
    }
    void FixBuffPos() override { Log("FixBuffPos"); }
    void UpdataMyProp(bool flag) override { Log("UpdataMyProp(%s)", flag ? "true" : "false"); }
    void InitExit(std::int16_t& closing) override { Log("InitExit(%d)", closing); }

  private:
    static PluginRequest Text(const std::string& utf8) {
        PluginRequest r;
        r.kind = 0;
        r.text = Gbk(utf8);
        return r;
    }

    // In turn: a text, a timed label, a frame for the server.
    void QueueSomething() {
        switch (next_++ % 3) {
            case 0:
                queue_.push_back(Text("道具商城：幸运宝箱限时八折！"));
                break;
            case 1: {
                PluginRequest r;
                r.kind = 1;
                r.text = Gbk("双倍积分卡生效中");
                r.geometry = {260, 24, 382, 250};      // width, height, left, top
                r.style = {1000, 5, 12, 0x00FFFF, 2};  // five seconds, yellow, centred
                queue_.push_back(r);
                break;
            }
            default: {
                PluginRequest r;
                r.kind = 2;
                r.frame.assign(kFrameSize, 0);
                r.frame[3] = kPluginDataType;
                queue_.push_back(r);
                break;
            }
        }
    }

    void TakeResults(const std::array<std::uint8_t, kFrameSize>& frame) {
        lines_ = {};
        bonus_ = {};
        texts_ = {};
        for (std::size_t p = 0; p < 4; ++p) {
            const std::uint8_t bit = seatBits_[p];
            if (bit == 0 || (bit & (bit - 1)) != 0)
                continue;
            const std::size_t seat = static_cast<std::size_t>(__builtin_ctz(bit));
            if (seat >= 4)
                continue;
            const std::uint32_t coins = U32Le(
                frame, vantry::demo_props::kBonusOffset + vantry::demo_props::kBonusWidth * seat);
            if (coins == 0)
                continue;
            const std::string amount = std::to_string(coins);
            bonus_[p] = coins;
            lines_[p] = Gbk("幸运宝箱 +" + amount + "金币") + "00000255";  // red on the board
            texts_[p].heading = nicknames_[p] + Gbk("：");
            texts_[p].lines = Gbk("开出幸运宝箱|小喇叭 x1");
        }
        haveResults_ = true;
    }

    int checks_ = 0;
    int next_ = 0;
    std::deque<PluginRequest> queue_;
    std::array<std::string, 4> nicknames_;
    std::array<std::uint8_t, 4> seatBits_{};
    bool haveResults_ = false;
    std::array<std::string, 4> lines_;
    std::array<double, 4> bonus_{};
    std::array<ChestText, 4> texts_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PropPlugin* vantry_create_prop_plugin() {
    return new DemoPlugin;
}
