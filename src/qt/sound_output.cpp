#include "sound_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QDeadlineTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vantry::qt {
namespace {

// What the sound server holds ahead of the speaker: a new sound is heard
// this much later. Short enough for a card click to go with the click, long
// enough for a busy machine to feed the stream in time.
constexpr qint64 kBufferMicroseconds = 100'000;
// The stream is closed after this much silence, so that a quiet table costs
// neither the sound thread's 20 ms feed nor the sound server's mixing; the
// next sound opens it again (a few milliseconds).
constexpr int kIdleCloseMs = 2000;
// How long the end of the client waits for the sound thread.
constexpr int kCloseWaitMs = 2000;

bool HaveOutputDevice() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

quint16 Le16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 Le32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

std::optional<QAudioFormat> FormatFromChunk(const QByteArray& fmt) {
    if (fmt.size() < 16)
        return std::nullopt;
    quint16 encoding = Le16(fmt, 0);
    const int channels = Le16(fmt, 2);
    const int rate = static_cast<int>(Le32(fmt, 4));
    const int bits = Le16(fmt, 14);
    constexpr quint16 kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
    if (encoding == kExtensible) {
        if (fmt.size() < 26)
            return std::nullopt;
        encoding = Le16(fmt, 24);  // the first two bytes of the sub-format GUID
    }
    QAudioFormat format;
    if (encoding == kPcm && bits == 8)
        format.setSampleFormat(QAudioFormat::UInt8);
    else if (encoding == kPcm && bits == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else if (encoding == kPcm && bits == 32)
        format.setSampleFormat(QAudioFormat::Int32);
    else if (encoding == kFloat && bits == 32)
        format.setSampleFormat(QAudioFormat::Float);
    else
        return std::nullopt;
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        return std::nullopt;
    format.setChannelCount(channels);
    format.setSampleRate(rate);
    return format;
}

}  // namespace

std::optional<WavData> ReadWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return std::nullopt;
        const quint32 size = Le32(header, 4);
        const QByteArray id = header.left(4);
        const qint64 next = file.pos() + size + (size & 1);  // chunks are padded to an even size
        if (id == "fmt ") {
            if (size > 4096)
                return std::nullopt;
            format = FormatFromChunk(file.read(size));
            if (!format)
                return std::nullopt;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            QByteArray samples = file.read(std::min<qint64>(size, file.bytesAvailable()));
            const int frame = format->bytesPerFrame();
            samples.truncate(samples.size() / frame * frame);
            if (samples.isEmpty())
                return std::nullopt;
            return WavData{*format, std::move(samples)};
        }
        if (!file.seek(next))
            return std::nullopt;
    }
}

// --- the channel ------------------------------------------------------------------

QAudioFormat SoundChannel::OutputFormat() {
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

SoundChannel::SoundChannel() {
    // Unbuffered: QIODevice would otherwise read 16 kB ahead, and a new
    // sound would wait behind the old one's samples.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void SoundChannel::Start(WavData wav, bool looping) {
    if (wav.format.bytesPerFrame() <= 0 || wav.format.sampleRate() <= 0)
        return Stop();
    const qint64 frames = wav.samples.size() / wav.format.bytesPerFrame();
    const double step = static_cast<double>(wav.format.sampleRate()) / OutputFormat().sampleRate();
    // The old sound is let go outside the lock: the reader never waits for
    // a large free.
    WavData old;
    {
        std::lock_guard lock(mutex_);
        old = std::exchange(wav_, std::move(wav));
        frames_ = frames;
        position_ = 0;
        step_ = step;
        looping_ = looping;
        gain_ = 1;
    }
}

void SoundChannel::Stop() {
    WavData old;
    std::lock_guard lock(mutex_);
    old = std::exchange(wav_, {});
    frames_ = 0;
}

void SoundChannel::SetGain(float gain) {
    std::lock_guard lock(mutex_);
    gain_ = gain;
}

bool SoundChannel::Playing() const {
    std::lock_guard lock(mutex_);
    return frames_ > 0;
}

qint64 SoundChannel::bytesAvailable() const {
    // Always a second ahead: the stream must never take the channel for
    // finished, nor shorten its start-up buffering to fit it.
    return OutputFormat().bytesForDuration(1'000'000) + QIODevice::bytesAvailable();
}

float SoundChannel::Sample(qint64 frame, int channel) const {
    const QAudioFormat& f = wav_.format;
    const char* at = wav_.samples.constData() + frame * f.bytesPerFrame() +
                     std::min(channel, f.channelCount() - 1) * f.bytesPerSample();
    switch (f.sampleFormat()) {
        case QAudioFormat::UInt8:
            return (static_cast<unsigned char>(*at) - 128) / 128.0f;
        case QAudioFormat::Int16:
            return qFromLittleEndian<qint16>(at) / 32768.0f;
        case QAudioFormat::Int32:
            return static_cast<float>(qFromLittleEndian<qint32>(at) / 2147483648.0);
        case QAudioFormat::Float: {
            const float v = qFromLittleEndian<float>(at);
            return std::isfinite(v) ? v : 0.0f;
        }
        default:
            return 0;
    }
}

qint64 SoundChannel::readData(char* out, qint64 max) {
    constexpr int kOutChannels = 2;
    const qint64 outFrames = max / (kOutChannels * 2);
    auto* samples = reinterpret_cast<qint16*>(out);
    std::lock_guard lock(mutex_);
    qint64 done = 0;
    for (; done < outFrames && frames_ > 0; ++done) {
        const qint64 frame = static_cast<qint64>(position_);
        const float between = static_cast<float>(position_ - static_cast<double>(frame));
        qint64 next = frame + 1;
        if (next == frames_)
            next = looping_ ? 0 : frame;
        for (int c = 0; c < kOutChannels; ++c) {
            const float a = Sample(frame, c);
            const float v = (a + (Sample(next, c) - a) * between) * gain_;
            samples[done * kOutChannels + c] =
                static_cast<qint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
        position_ += step_;
        if (position_ >= static_cast<double>(frames_)) {
            if (looping_) {
                position_ = std::fmod(position_, static_cast<double>(frames_));
            } else {
                frames_ = 0;  // played out; let go with the next Start or Stop
            }
        }
    }
    std::memset(samples + done * kOutChannels, 0,
                static_cast<size_t>((outFrames - done) * kOutChannels * 2));
    return outFrames * kOutChannels * 2;
}

// --- the output stream, on the sound thread ---------------------------------------

class SoundStream final : public QObject {
  public:
    explicit SoundStream(SoundChannel* channel) : channel_(channel) {}

    // From the table's thread: true when the caller should post Open.
    bool OpenWanted() { return !open_ && !opening_.exchange(true); }
    // From the table's thread: the last attempt found no device or could not
    // open the stream, or the server broke it.
    bool Failed() const { return failed_; }

    // Opens the stream (the sink is made once and kept), or does nothing
    // when it is open or the client is ending.
    void Open() {
        opening_ = false;
        if (closing_ || open_)
            return;
        if (!sink_) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull()) {
                failed_ = true;
                return;
            }
            sink_ = new QAudioSink(device, SoundChannel::OutputFormat(), this);
            sink_->setBufferSize(
                SoundChannel::OutputFormat().bytesForDuration(kBufferMicroseconds));
            // Idle is a feed that came late; the next one resumes. Stopped
            // with an error is a stream the server broke: the next sound
            // tries to open it again.
            connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
                if (state == QAudio::StoppedState) {
                    open_ = false;
                    failed_ = failed_ || sink_->error() != QAudio::NoError;
                }
            });
            idle_.setInterval(kIdleCloseMs / 4);
            connect(&idle_, &QTimer::timeout, this, [this] { CloseWhenQuiet(); });
        }
        // The same sink opens a new stream: no sink is destroyed while the
        // client runs.
        sink_->start(channel_);
        open_ = sink_->state() != QAudio::StoppedState;
        failed_ = !open_;
        quietChecks_ = 0;
        if (open_)
            idle_.start();
    }

    // The last thing on the sound thread.
    void Close() {
        closing_ = true;
        idle_.stop();
        if (sink_) {
            sink_->stop();
            delete sink_;  // runs the sound thread's events: Open sees closing_
            sink_ = nullptr;
        }
        open_ = false;
    }

  private:
    void CloseWhenQuiet() {
        if (channel_->Playing() || !open_) {
            quietChecks_ = 0;
            return;
        }
        if (++quietChecks_ * idle_.interval() < kIdleCloseMs)
            return;
        idle_.stop();
        open_ = false;
        sink_->stop();
    }

    SoundChannel* channel_;
    QAudioSink* sink_ = nullptr;  // a child; deleted only by Close
    QTimer idle_{this};
    int quietChecks_ = 0;
    bool closing_ = false;
    std::atomic<bool> open_{false};
    std::atomic<bool> opening_{false};
    std::atomic<bool> failed_{false};
};

// --- the port ---------------------------------------------------------------------

QtSound::QtSound() {
    thread_.setObjectName("sound");
}

QtSound::~QtSound() {
    CloseStream();
}

bool QtSound::Open() {
    if (!HaveOutputDevice())
        return false;
    OpenStream();
    return true;
}

void QtSound::OpenStream() {
    if (!stream_) {
        stream_ = new SoundStream(&channel_);
        stream_->moveToThread(&thread_);
        thread_.start();
    }
    if (stream_->OpenWanted())
        QMetaObject::invokeMethod(
            stream_, [s = stream_] { s->Open(); }, Qt::QueuedConnection);
}

void EndProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

void QtSound::CloseStream() {
    channel_.Stop();
    if (!stream_)
        return;
    QMetaObject::invokeMethod(
        stream_,
        [s = stream_] {
            s->Close();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (!thread_.wait(QDeadlineTimer(kCloseWaitMs))) {
        // The sound system stopped answering and holds the sound thread.
        // Everything the client keeps is written by now; waiting longer
        // would hang the exit, and going on would tear down what that
        // thread still uses. So the client ends here.
        std::fputs("sound: the audio system did not let go; ending at once\n", stderr);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    delete stream_;
    stream_ = nullptr;
}

platform::SoundResult QtSound::Play(const std::string& path, bool looping) {
    channel_.Stop();
    if (!HaveOutputDevice())
        return platform::SoundResult::DeviceFailed;
    std::optional<WavData> wav = ReadWav(QString::fromStdString(path));
    if (!wav)
        return platform::SoundResult::FileFailed;
    channel_.Start(std::move(*wav), looping);
    OpenStream();
    if (!StreamUsable()) {
        channel_.Stop();
        return platform::SoundResult::DeviceFailed;
    }
    return platform::SoundResult::Played;
}

bool QtSound::Stop() {
    // The next play of the channel always starts a sound from its beginning.
    channel_.Stop();
    return HaveOutputDevice() && StreamUsable();
}

bool QtSound::StreamUsable() const {
    return !stream_ || !stream_->Failed();
}

void QtSound::SetAttenuation(int hundredthsOfDecibel) {
    const float decibels = static_cast<float>(hundredthsOfDecibel) / 100.0f;
    channel_.SetGain(std::pow(10.0f, decibels / 20.0f));
}

}  // namespace vantry::qt
