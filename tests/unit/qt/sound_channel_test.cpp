// The sound channel the output stream reads: what it serves for a sound played
// once or looped, stopped, replaced or attenuated, and how files of other
// encodings come out in the stream's format (44.1 kHz stereo 16-bit).

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "sound_output.h"

namespace vantry::qt {
namespace {

// A sound from raw sample values, written in the given encoding.
WavData Wav(QAudioFormat::SampleFormat encoding, int rate, int channels,
            const std::vector<double>& values) {
    // Builds the sound from values given in the encoding's own units: raw bytes for UInt8,
    // integers for Int16 and Int32, and floats where 0.5 is half of full scale. Channels are
    // interleaved in the order the values are listed.
    WavData wav;
    wav.format.setSampleFormat(encoding);
    wav.format.setSampleRate(rate);
    wav.format.setChannelCount(channels);
    for (double v : values) {
        char b[4];
        switch (encoding) {
            case QAudioFormat::UInt8:
                // The value becomes the byte itself, so 128 is the unsigned midpoint and 0 the
                // lowest sample.
                wav.samples.append(static_cast<char>(static_cast<int>(v)));
                break;
            case QAudioFormat::Int16:
                // Multi-byte samples are stored little-endian, as WAV keeps them.
                qToLittleEndian<qint16>(static_cast<qint16>(v), b);
                wav.samples.append(b, 2);
                break;
            case QAudioFormat::Int32:
                qToLittleEndian<qint32>(static_cast<qint32>(v), b);
                wav.samples.append(b, 4);
                break;
            // Float and any other encoding are written as 4-byte floats.
            default:
                qToLittleEndian<float>(static_cast<float>(v), b);
                wav.samples.append(b, 4);
                break;
        }
    }
    return wav;
}

// Already at the stream's rate, so each value should come out unchanged on both sides.
WavData Mono(std::vector<double> values) {
    return Wav(QAudioFormat::Int16, 44100, 1, values);
}

struct Frame {
    int left, right;
    bool operator==(const Frame&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Frame& f) {
    return os << "(" << f.left << "," << f.right << ")";
}

// Reads `count` frames; every read must be answered in full.
std::vector<Frame> Read(SoundChannel& channel, int count) {
    // Each frame is 4 bytes, a 16-bit left sample then a right one. The buffer is filled with 0x55
    // first, so a frame the channel left unwritten reads as 0x5555 instead of passing for silence.
    QByteArray bytes(count * 4, '\x55');
    EXPECT_EQ(channel.read(bytes.data(), bytes.size()), bytes.size());
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({qFromLittleEndian<qint16>(bytes.constData() + 4 * i),
                          qFromLittleEndian<qint16>(bytes.constData() + 4 * i + 2)});
    return frames;
}

// Expected frames for a mono sound, which gives the same value on both sides.
std::vector<Frame> Both(std::vector<int> values) {
    std::vector<Frame> frames;
    for (int v : values)
        frames.push_back({v, v});
    return frames;
}

TEST(SoundChannel, ServesSilenceInFullWhenNothingPlays) {
    SoundChannel channel;
    EXPECT_FALSE(channel.Playing());
    // Even while idle the channel must not report its end, or the output stream would stop reading
    // from it.
    EXPECT_FALSE(channel.atEnd());
    EXPECT_EQ(Read(channel, 3), Both({0, 0, 0}));
}

TEST(SoundChannel, ASoundPlayedOnceIsFollowedBySilenceAndEnds) {
    SoundChannel channel;
    channel.Start(Mono({1000, -2000, 3000}), false);
    EXPECT_TRUE(channel.Playing());
    EXPECT_EQ(Read(channel, 2), Both({1000, -2000}));
    EXPECT_TRUE(channel.Playing());
    // The read that uses up the sound pads the rest of itself with silence, and Playing turns
    // false within that same read.
    EXPECT_EQ(Read(channel, 3), Both({3000, 0, 0}));
    EXPECT_FALSE(channel.Playing());
    EXPECT_FALSE(channel.atEnd()) << "the stream must never take the channel for finished";
}

TEST(SoundChannel, ALoopRepeatsUntilStoppedAndStartsAgainFromItsBeginning) {
    SoundChannel channel;
    channel.Start(Mono({1000, 2000, 3000}), true);
    // Seven frames from a three-frame loop wrap twice: 1000, 2000, 3000, 1000, 2000, 3000, 1000.
    EXPECT_EQ(Read(channel, 7), Both({1000, 2000, 3000, 1000, 2000, 3000, 1000}));
    EXPECT_TRUE(channel.Playing());
    channel.Stop();
    EXPECT_FALSE(channel.Playing());
    EXPECT_EQ(Read(channel, 2), Both({0, 0}));
    channel.Start(Mono({1000, 2000, 3000}), true);
    EXPECT_EQ(Read(channel, 2), Both({1000, 2000}));
}

TEST(SoundChannel, ANewSoundCutsOffTheOldOneAndPlaysAtFullVolume) {
    SoundChannel channel;
    channel.Start(Mono({1000, 1000, 1000, 1000}), true);
    channel.SetGain(0.1f);
    EXPECT_EQ(Read(channel, 1), Both({100}));
    // Starting a new sound resets the gain, so -3000 comes out whole rather than as -300.
    channel.Start(Mono({-3000, 5000}), false);
    EXPECT_EQ(Read(channel, 3), Both({-3000, 5000, 0}));
}

TEST(SoundChannel, GainScalesAndFullScaleIsClipped) {
    SoundChannel channel;
    channel.Start(Wav(QAudioFormat::Float, 44100, 1, {0.5, 1.5, -1.5}), false);
    // 0.5 times 2 is full scale, 32767. The values 3 and -3 are clipped to 32767 and -32767, so
    // clipping is symmetric and never reaches -32768.
    channel.SetGain(2.0f);
    EXPECT_EQ(Read(channel, 3), Both({32767, 32767, -32767}));
}

TEST(SoundChannel, OtherEncodingsComeOutAs44kStereo16Bit) {
    struct Case {
        const char* what;
        WavData wav;
        std::vector<Frame> expected;
    };
    // Traces: at 22050 Hz each frame spans two output frames, giving 0, 500, 1000 and then 1000
    // again, since nothing follows to interpolate towards. For UInt8, (192-128)/128 gives 16384
    // and 0 gives -32767. 1<<30 is half of 32-bit full scale. NaN becomes 0.
    const Case cases[] = {
        {"half the rate: every other frame lies half-way, the last one holds",
         Wav(QAudioFormat::Int16, 22050, 1, {0, 1000}),
         {{0, 0}, {500, 500}, {1000, 1000}, {1000, 1000}, {0, 0}}},
        {"unsigned 8-bit is centred on 128",
         Wav(QAudioFormat::UInt8, 44100, 1, {128, 192, 0}),
         {{0, 0}, {16384, 16384}, {-32767, -32767}}},
        {"stereo keeps its sides",
         Wav(QAudioFormat::Int16, 44100, 2, {1000, -1000}),
         {{1000, -1000}, {0, 0}}},
        {"more channels give their first two",
         Wav(QAudioFormat::Int16, 44100, 4, {1000, 2000, 3000, 4000}),
         {{1000, 2000}, {0, 0}}},
        {"32-bit integers", Wav(QAudioFormat::Int32, 44100, 1, {1 << 30}), {{16384, 16384}}},
        {"a float that is no number is silence",
         Wav(QAudioFormat::Float, 44100, 1, {std::numeric_limits<double>::quiet_NaN(), 0.5}),
         {{0, 0}, {16384, 16384}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh channel per case, so no state carries over from the previous one.
        SoundChannel channel;
        channel.Start(c.wav, false);
        EXPECT_EQ(Read(channel, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(SoundChannel, ASoundWithoutAFormatIsSilence) {
    SoundChannel channel;
    channel.Start(Mono({1000, 1000}), true);
    // A default format with 8 bytes of data still stops the loop before it, leaving nothing
    // playing.
    channel.Start(WavData{{}, QByteArray(8, '\x7f')}, true);
    EXPECT_FALSE(channel.Playing());
    EXPECT_EQ(Read(channel, 2), Both({0, 0}));
}

TEST(SoundChannel, ALoopAtAnotherRateRunsOnAcrossItsEnd) {
    // 11025 Hz: four output frames per frame of the sound; the frames
    // between the last and the first are interpolated towards the first.
    SoundChannel channel;
    // A quarter of 44100 Hz, so 0 to 4000 rises in steps of 1000. It then falls back towards the
    // first frame, 3000, 2000, 1000, 0, and the loop carries on with 1000.
    channel.Start(Wav(QAudioFormat::Int16, 11025, 1, {0, 4000}), true);
    EXPECT_EQ(Read(channel, 10), Both({0, 1000, 2000, 3000, 4000, 3000, 2000, 1000, 0, 1000}));
}

}  // namespace
}  // namespace vantry::qt
