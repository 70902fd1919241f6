#pragma once
// The sound port on Qt Multimedia.
//
// One output stream is opened with the first sound and kept until the client
// ends. It runs on a thread of its own and pulls its samples from the channel
// (SoundChannel), which serves the sound of the moment or silence. Starting,
// stopping, replacing and looping a sound and its attenuation are operations
// on the channel, under its lock; none of them touches the audio system.
//
// Why: the PulseAudio backend of the Qt 6 we build on cannot take a stream
// being made and destroyed for every sound. Destroying an audio sink runs the
// event loop from inside its destructor; when that nested loop reaches another
// sink's pending feed, or a click that replaces the sound again, the backend
// asks a stream that is already gone for its free space and PulseAudio aborts
// the process ("Assertion 's' failed ... pa_stream_writable_size()"). A sink
// that lives as long as the client, on a thread where no event of the table
// runs, never gets there. The thread also keeps the stream fed while the table
// paints or a dialog opens, and keeps a backend that stops answering (it waits
// for PulseAudio without a time limit) away from the window.
//
// Why not QSoundEffect or QMediaPlayer: QSoundEffect cuts off the last 150 ms
// of every sound with this backend, QMediaPlayer needs a full media backend.
// A WAV file is simple enough to read into memory at once.
//
// Failure handling, none of which ever waits for the audio system:
// - without a sound server there is no default output device: Open and Play
//   report the device failure and no stream is made;
// - a missing, damaged or unsupported file is refused before anything plays;
// - a stream that breaks (the sound server went away) reports the device
//   failure, and every later sound tries to open it again. Qt's backend
//   reconnects to the server once, three seconds after losing it: a server
//   that is back by then is heard again; one that comes back later leaves the
//   client silent (and alive) until it starts again;
// - at the end the stream is closed on its thread; a thread that does not
//   finish within two seconds does not hold the client: it ends at once.

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QThread>
#include <mutex>
#include <optional>

#include "platform/ports.h"

namespace vantry::qt {

// Samples of a WAV file and their format.
struct WavData {
    QAudioFormat format;
    QByteArray samples;
};

// Reads a PCM (8, 16 or 32 bit) or 32-bit float WAV file; nothing when the
// file is missing, damaged or in another encoding. A data chunk cut short
// by the end of the file gives the samples that are there.
std::optional<WavData> ReadWav(const QString& path);

// The one channel: the source the output stream reads from. It serves the
// current sound converted to the output format (44.1 kHz, stereo, 16 bit;
// other rates are interpolated, mono is put on both sides, more than two
// channels give their first two), once or in a loop, at its gain, and silence
// when nothing plays, so that every read is answered in full and the stream
// never runs dry or ends. Start, Stop and SetGain may be called from any
// thread.
class SoundChannel final : public QIODevice {
  public:
    static QAudioFormat OutputFormat();

    SoundChannel();

    // Replaces the current sound; it plays from its start at full volume.
    void Start(WavData wav, bool looping);
    // Silence until the next Start; the sound is let go.
    void Stop();
    // Linear gain of the current sound (1 = as recorded).
    void SetGain(float gain);
    // A sound is still being served (a loop until it is stopped).
    bool Playing() const;

    bool isSequential() const override { return true; }
    bool atEnd() const override { return false; }
    qint64 bytesAvailable() const override;

  protected:
    qint64 readData(char* out, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    float Sample(qint64 frame, int channel) const;

    mutable std::mutex mutex_;
    WavData wav_;
    qint64 frames_ = 0;    // frames of the current sound; 0 when none
    double position_ = 0;  // in frames of the sound, fractional between two
    double step_ = 1;      // frames of the sound per output frame
    bool looping_ = false;
    float gain_ = 1;
};

class SoundStream;

// Ends the process with `code` once main is done, without the teardown of
// the libraries' static objects: Qt 6.4's PulseAudio backend frees its
// connection there, and when a stream was used that can abort the process
// (an assertion in PulseAudio's main loop) after everything went well.
// Everything the program keeps must be written before; standard output and
// error are flushed here.
[[noreturn]] void EndProcess(int code);

class QtSound final : public platform::SoundOutput {
  public:
    QtSound();
    ~QtSound() override;

    bool Open() override;
    platform::SoundResult Play(const std::string& path, bool looping) override;
    bool Stop() override;
    void SetAttenuation(int hundredthsOfDecibel) override;

    // For tests and diagnostics: a sound is playing.
    bool HasSound() const { return channel_.Playing(); }

  private:
    // Opens the output stream on its thread unless it is open.
    void OpenStream();
    // False when the last attempt to open the stream failed or the server
    // broke it (a new attempt is made with every sound).
    bool StreamUsable() const;
    void CloseStream();

    SoundChannel channel_;
    QThread thread_;
    SoundStream* stream_ = nullptr;  // lives on thread_
};

}  // namespace vantry::qt
