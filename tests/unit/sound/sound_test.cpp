// The one sound channel: paths, switches, volume and the device failure rule.

#include <gtest/gtest.h>

#include <climits>

#include "fakes.h"
#include "shell/exit_flows.h"
#include "sound/sound.h"

namespace vantry::test {
namespace {

// Every expected path starts with this prefix, and it keeps the "bin/.." segment, so the paths are
// expected to be joined onto the base directory as given, with no normalising.
constexpr const char* kCommon = "/opt/vantry/bin/../common/";
// The music is the looping track that startup plays. Several tests compare the channel against it
// to show that nothing replaced it.
const std::string kMusic = std::string(kCommon) + "music/majiang.wav";
// The countdown tick lives in the same music folder but plays once, and only while function sounds
// are on.
const std::string kTick = std::string(kCommon) + "music/tishi.wav";
const std::string kCardRaised = std::string(kCommon) + "pk/sys020.wav";

// The four fields are joined in order after a "v" to name a voice set: "27", "10", 1 and 3 give
// v271013, and the female fields give v274002.
const sound::VoiceFields kMaleVoice{"27", "10", 1, 3};
const sound::VoiceFields kFemaleVoice{"27", "40", 0, 2};

// --- paths -------------------------------------------------------------------

TEST(SoundPaths, DeclarationVoicesAreNamedByTheCodeInUpperCaseHex) {
    // A declaration voice file is the voice set name followed by the code in upper-case hex with
    // no leading zeros. For example, 1024 is 0x400, which gives "400.wav".
    const std::string prefix = std::string(kCommon) + "vantry/v271013";
    const std::vector<std::pair<std::uint16_t, std::string>> cases = {
        {1024, "400.wav"},  // 跟亮
        {16, "10.wav"},     // 报
        {1, "1.wav"},       // 不说话
        {128, "80.wav"},    // 揣
        {2048, "800.wav"},  // 摊报
        {0xABCD, "ABCD.wav"},
    };
    // The code is streamed on failure so that a broken case names itself.
    for (const auto& [code, file] : cases)
        EXPECT_EQ(sound::DeclarationVoicePath("/opt/vantry/bin/../common", kMaleVoice, code),
                  prefix + file)
            << code;
    // The female voice set with code 4 gives v274002 followed by "4", so the file is v2740024.wav.
    EXPECT_EQ(sound::DeclarationVoicePath("/opt/vantry/bin/../common", kFemaleVoice, 4),
              std::string(kCommon) + "vantry/v2740024.wav");
}

// Quick phrase voices sit in their own folder and append the letter and then the number in
// decimal. So 100 stays "a100", unlike declaration codes, which are written in hex.
TEST(SoundPaths, QuickPhraseVoicesAreNamedByLetterAndNumber) {
    EXPECT_EQ(sound::QuickPhraseVoicePath("/opt/vantry/bin/../common", kMaleVoice, 'a', 3),
              std::string(kCommon) + "tianjin/v271013a3.wav");
    EXPECT_EQ(sound::QuickPhraseVoicePath("/opt/vantry/bin/../common", kFemaleVoice, 'a', 100),
              std::string(kCommon) + "tianjin/v274002a100.wav");
}

// An empty path is the rejection result. Each case below must come back empty rather than point at
// some other file.
TEST(SoundPaths, VoiceTextsThatAreNotPlainNamesGiveNoPath) {
    // The voice texts and the clip letter come from the server; none of them
    // may lead out of the voice folders.
    const sound::VoiceFields climbing{"../..", "10", 1, 3};
    // A slash anywhere in a voice text, not only a leading "..", is enough to refuse the path.
    const sound::VoiceFields slash{"27", "1/", 1, 3};
    EXPECT_EQ(sound::DeclarationVoicePath("/b", climbing, 4), "");
    EXPECT_EQ(sound::DeclarationVoicePath("/b", slash, 4), "");
    EXPECT_EQ(sound::QuickPhraseVoicePath("/b", climbing, 'a', 1), "");
    // The separator, the dot, a NUL and a byte above 0x7F are each refused as the clip letter. The
    // int cast makes a failure print the byte value.
    for (char letter : {'/', '.', '\0', '\x97'})
        EXPECT_EQ(sound::QuickPhraseVoicePath("/b", kMaleVoice, letter, 1), "") << int(letter);
}

// --- startup and the channel ---------------------------------------------------

class Sound : public ::testing::Test {
  protected:
    // Tests that fake a failure (a missing file or a dead device) must set it up before calling
    // Start, because startup opens the device and plays the music at once.
    void Start() { h.Start(DirectArgument()); }
    Harness h;
};

TEST_F(Sound, StartupOpensTheDeviceAndLoopsTheMusicAtFullVolume) {
    Start();
    // Startup makes exactly these three device calls in this order: open, the looping music, and
    // then attenuation 0, which is full volume.
    EXPECT_EQ(h.sound.calls,
              (std::vector<std::string>{"open", "play " + kMusic + " loop", "attenuate 0"}));
    EXPECT_TRUE(h.sound.playing);
    EXPECT_TRUE(h.client.sound.musicOn);
    EXPECT_TRUE(h.client.sound.systemSoundsOn);
    EXPECT_TRUE(h.client.sound.functionSoundsOn);
}

TEST_F(Sound, ANewSoundStopsTheMusicForGoodUntilMusicIsSwitchedOnAgain) {
    Start();
    // There is one channel, so the effect takes the music's place and plays once.
    sound::PlayEffect(h.client.sound, h.client.ports.sound, sound::Effect::CardRaised);
    EXPECT_EQ(h.sound.channel, (FakeSound::Sound{kCardRaised, false}));

    // Nothing brings the music back by itself, however many sounds follow.
    sound::PlayEffect(h.client.sound, h.client.ports.sound, sound::Effect::CardLowered);
    sound::PlayDeclarationVoice(h.client.sound, h.client.ports.sound, kMaleVoice, 16);
    // PlayedPaths lists every play in order, including the startup music. Declaration code 16 is
    // 0x10, hence "…10.wav".
    EXPECT_EQ(h.sound.PlayedPaths(),
              (std::vector<std::string>{kMusic, kCardRaised, std::string(kCommon) + "pk/sys030.wav",
                                        std::string(kCommon) + "vantry/v27101310.wav"}));
    EXPECT_FALSE(h.sound.channel->looping);

    // Only StartMusic puts the looping track back on the channel.
    sound::StartMusic(h.client.sound, h.client.ports.sound);
    EXPECT_EQ(h.sound.channel, (FakeSound::Sound{kMusic, true}));
}

TEST_F(Sound, VoicesStopTheChannelBeforeTheyPlay) {
    Start();
    // The startup calls are cleared so that only the voice's own calls are compared.
    h.sound.calls.clear();
    sound::PlayQuickPhraseVoice(h.client.sound, h.client.ports.sound, kFemaleVoice, 'a', 7);
    // A voice issues an explicit stop before its one-shot play, then resets attenuation to 0.
    EXPECT_EQ(
        h.sound.calls,
        (std::vector<std::string>{
            "stop", "play " + std::string(kCommon) + "tianjin/v274002a7.wav once", "attenuate 0"}));
}

TEST_F(Sound, VolumeOutsideZeroTo3000IsIgnored) {
    Start();
    for (int volume : {-1, 3001, INT_MIN, INT_MAX}) {
        sound::SetSoundVolume(h.client.sound, h.client.ports.sound, volume);
        // An out-of-range volume makes no device call, so the last call is still startup's
        // "attenuate 0".
        EXPECT_EQ(h.sound.calls.back(), "attenuate 0") << volume;
    }
    // 3000 is full volume, 0 is 30 dB down.
    sound::SetSoundVolume(h.client.sound, h.client.ports.sound, 0);
    EXPECT_EQ(h.sound.attenuation, -3000);
    sound::SetSoundVolume(h.client.sound, h.client.ports.sound, 2500);
    // Attenuation is the volume minus 3000, so 2500 - 3000 = -500.
    EXPECT_EQ(h.sound.attenuation, -500);
}

TEST_F(Sound, AMissingFileIsSilentAndLeavesTheChannelEmpty) {
    // The music file is marked missing before Start so that the very first play fails.
    h.sound.missingFiles.insert(kMusic);
    Start();
    EXPECT_FALSE(h.sound.channel.has_value());
    // A missing file is not treated as a device failure, so the function sound switch stays on.
    EXPECT_TRUE(h.client.sound.functionSoundsOn);
    EXPECT_FALSE(h.client.sound.bufferLoaded);
    // Stop and volume have no sound to act on.
    h.sound.calls.clear();
    sound::StopSound(h.client.sound, h.client.ports.sound);
    sound::SetSoundVolume(h.client.sound, h.client.ports.sound, 1000);
    // With no buffer loaded, stop and volume reach the device not at all.
    EXPECT_TRUE(h.sound.calls.empty());
}

// --- switches ------------------------------------------------------------------

TEST_F(Sound, WithSystemSoundsOffEffectsAreSilentButVoicesPlay) {
    Start();
    // The switch is flipped directly on the client state, with no settings window involved.
    h.client.sound.systemSoundsOn = false;
    for (auto effect : {sound::Effect::Deal, sound::Effect::CardRaised, sound::Effect::CardLowered,
                        sound::Effect::PlayShown, sound::Effect::Pass, sound::Effect::Hint,
                        sound::Effect::Settlement})
        sound::PlayEffect(h.client.sound, h.client.ports.sound, effect);
    // After all seven effects the music is still the looping sound on the channel.
    EXPECT_EQ(h.sound.channel, (FakeSound::Sound{kMusic, true}));

    // Declaration voices ignore the system switch. Code 1024 plays as "…400.wav".
    sound::PlayDeclarationVoice(h.client.sound, h.client.ports.sound, kMaleVoice, 1024);
    sound::PlayCountdownTick(h.client.sound, h.client.ports.sound);  // function sounds are still on
    EXPECT_EQ(
        h.sound.PlayedPaths(),
        (std::vector<std::string>{kMusic, std::string(kCommon) + "vantry/v271013400.wav", kTick}));
}

TEST_F(Sound, EffectsHaveTheirFiles) {
    Start();
    // Deal is the one effect taken from the voices folder; the others come from pk.
    const std::vector<std::pair<sound::Effect, std::string>> cases = {
        {sound::Effect::Deal, "voices/sys010.wav"},    {sound::Effect::CardRaised, "pk/sys020.wav"},
        {sound::Effect::CardLowered, "pk/sys030.wav"}, {sound::Effect::PlayShown, "pk/sys070.wav"},
        {sound::Effect::Pass, "pk/sys080.wav"},        {sound::Effect::Hint, "pk/sys110.wav"},
        {sound::Effect::Settlement, "pk/sys150.wav"},
    };
    for (const auto& [effect, file] : cases) {
        sound::PlayEffect(h.client.sound, h.client.ports.sound, effect);
        EXPECT_EQ(h.sound.channel, (FakeSound::Sound{std::string(kCommon) + file, false})) << file;
        // Each effect leaves the channel at full volume.
        EXPECT_EQ(h.sound.attenuation, 0) << file;
    }
}

TEST_F(Sound, WithFunctionSoundsOffTheCountdownTickIsSilent) {
    Start();
    // The function switch alone silences the tick, while the system switch stays on.
    h.client.sound.functionSoundsOn = false;
    sound::PlayCountdownTick(h.client.sound, h.client.ports.sound);
    EXPECT_EQ(h.sound.channel, (FakeSound::Sound{kMusic, true}));
}

// --- device failure ------------------------------------------------------------

TEST_F(Sound, WithoutADeviceFunctionSoundsGoOffAndTheRestFailsSilently) {
    // The device is broken before startup, so the initial open fails.
    h.sound.deviceWorks = false;
    Start();
    // The music is still attempted after the failed open.
    EXPECT_EQ(h.sound.calls, (std::vector<std::string>{"open", "play " + kMusic + " loop"}));
    EXPECT_FALSE(h.client.sound.functionSoundsOn);
    EXPECT_TRUE(h.client.sound.systemSoundsOn);
    // A device failure does not end the client.
    EXPECT_FALSE(h.client.app.ended);

    h.sound.calls.clear();
    sound::PlayCountdownTick(h.client.sound, h.client.ports.sound);
    // With function sounds switched off by the failure, the tick makes no device call at all.
    EXPECT_TRUE(h.sound.calls.empty());
    sound::PlayEffect(h.client.sound, h.client.ports.sound, sound::Effect::CardRaised);
    EXPECT_EQ(h.sound.calls, (std::vector<std::string>{"play " + kCardRaised + " once"}));
    // The effect still reaches the fake's play call, but the dead device records nothing as
    // played.
    EXPECT_TRUE(h.sound.played.empty());
}

TEST_F(Sound, ADeviceThatFailsLaterSwitchesFunctionSoundsOffAndShutdownSkipsTheStop) {
    Start();
    // The device breaks after a good startup, and the failure is then found by StopSound.
    h.sound.deviceWorks = false;
    sound::StopSound(h.client.sound, h.client.ports.sound);
    EXPECT_FALSE(h.client.sound.functionSoundsOn);

    h.sound.calls.clear();
    sound::ShutdownSound(h.client.sound, h.client.ports.sound);
    // Once the failure has been seen, shutdown makes no device call, not even a stop.
    EXPECT_TRUE(h.sound.calls.empty());
}

TEST_F(Sound, EndingTheClientStopsTheMusic) {
    Start();
    shell::EndClient(h.client);
    // Ending the client leaves stop as its last sound call, with nothing playing.
    EXPECT_EQ(h.sound.calls.back(), "stop");
    EXPECT_FALSE(h.sound.playing);
}

}  // namespace
}  // namespace vantry::test
