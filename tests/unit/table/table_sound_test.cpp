// The sounds of the table in play: the deal, card clicks, plays and the hint
// reach the one sound channel, and the first of them ends the music.

#include <algorithm>
#include <functional>

#include "table/played_cards.h"
#include "table_fixture.h"

namespace vantry::test {
namespace {

constexpr const char* kCommon = "/opt/vantry/bin/../common/";
constexpr int kSpades = 8;
constexpr int kLeft = 2;  // seat bit of the left-hand seat, the local player at 1

class TableSound : public TableTest {
  protected:
    void SetUp() override {
        StartAt({1024, 768});
        h.client.protocol.loginAccepted = true;
    }

  public:  // the moments of play, for the table of cases
    void Deal() { table::ShowDealtHand(h.client, SampleHand()); }
    void ClickCard(int image) {
        app::OnMouse(h.client, {"MainForm", "cardImage0", image},
                     {ui::MouseAction::Down, ui::kLeftButton});
    }
    void ClickHint() {
        S().ActionOwed = true;
        app::OnMouse(h.client, {"MainForm", "Operation", ui::OperationHint},
                     {ui::MouseAction::Click});
    }
    void PlayOnTheLeft() { table::ShowPlay(h.client, Play(kLeft, {{kSpades, 9, 30}})); }
};

TEST_F(TableSound, EachMomentOfPlayPlaysItsEffectOnceAtFullVolume) {
    struct Case {
        const char* moment;
        std::function<void(TableSound&)> act;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"deal", [](TableSound& t) { t.Deal(); }, "voices/sys010.wav"},
        {"card raised", [](TableSound& t) { t.ClickCard(2); }, "pk/sys020.wav"},
        {"card lowered", [](TableSound& t) { t.ClickCard(2); }, "pk/sys030.wav"},
        {"play shown", [](TableSound& t) { t.PlayOnTheLeft(); }, "pk/sys070.wav"},
        {"hint", [](TableSound& t) { t.ClickHint(); }, "pk/sys110.wav"},
    };
    for (const Case& c : cases) {
        h.sound.calls.clear();
        c.act(*this);
        const std::string path = std::string(kCommon) + c.file;
        EXPECT_EQ(h.sound.calls,
                  (std::vector<std::string>{"play " + path + " once", "attenuate 0"}))
            << c.moment;
    }
}

TEST_F(TableSound, TheFirstCardClickEndsTheMusicForGood) {
    ASSERT_EQ(h.sound.channel,
              (FakeSound::Sound{std::string(kCommon) + "music/majiang.wav", true}));
    Deal();
    ClickCard(0);
    ClickCard(0);
    EXPECT_FALSE(h.sound.channel->looping);
    EXPECT_EQ(h.sound.channel->path, std::string(kCommon) + "pk/sys030.wav");
    // Nothing of the play brings the music back.
    PlayOnTheLeft();
    const std::vector<std::string> played = h.sound.PlayedPaths();
    EXPECT_EQ(std::count(played.begin(), played.end(), std::string(kCommon) + "music/majiang.wav"),
              1);
}

TEST_F(TableSound, WithSystemSoundsOffThePlayIsSilentAndTheMusicGoesOn) {
    h.client.sound.systemSoundsOn = false;
    Deal();
    ClickCard(1);
    ClickCard(1);
    PlayOnTheLeft();
    ClickHint();
    EXPECT_EQ(h.sound.channel,
              (FakeSound::Sound{std::string(kCommon) + "music/majiang.wav", true}));
    EXPECT_TRUE(h.sound.playing);
    EXPECT_EQ(h.sound.played.size(), 1u);
}

}  // namespace
}  // namespace vantry::test
