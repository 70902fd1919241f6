// Hammers the client's sound adapter the way a busy table does, while the
// window is resized and dialogs come and go:
//   vantry-sound-stress [--sounds N] [--seconds S] [--seed N]
// Sounds are started, stopped and replaced at random intervals through the
// same sound functions the table uses: music looping on and off, effects and
// voices cutting each other off, volumes changed, missing files. Sounds are
// also started from inside resize events and from inside the nested event
// loop of a modal dialog, as a click on the settings button does. It ends
// after N sounds or S seconds, whichever comes first, prints what it did and
// exits with 0; a crash or a hang is the failure.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "sound_output.h"

namespace {

namespace sound = vantry::sound;

// A tone in one of the encodings the adapter reads.
struct ToneFile {
    const char* name;
    double seconds;
    int rate;
    int channels;
    int bits;  // 8, 16 or 32 (32 as float)
};

constexpr ToneFile kEffects[] = {
    {"click.wav", 0.04, 22050, 1, 16}, {"card.wav", 0.15, 22050, 1, 16},
    {"voice.wav", 0.6, 22050, 1, 16},  {"old.wav", 0.3, 11025, 1, 8},
    {"stereo.wav", 0.4, 44100, 2, 32}, {"tick.wav", 0.1, 48000, 2, 16},
};
constexpr ToneFile kMusic = {"music.wav", 1.5, 22050, 1, 16};

void WriteTone(const QString& path, const ToneFile& tone, double frequency) {
    const int frames = static_cast<int>(tone.seconds * tone.rate);
    const int bytesPerSample = tone.bits / 8;
    QByteArray data;
    data.reserve(frames * tone.channels * bytesPerSample);
    for (int i = 0; i < frames; ++i) {
        const double v = 0.3 * std::sin(2 * M_PI * frequency * i / tone.rate);
        for (int c = 0; c < tone.channels; ++c) {
            if (tone.bits == 8) {
                data.append(static_cast<char>(128 + static_cast<int>(v * 127)));
            } else if (tone.bits == 16) {
                char b[2];
                qToLittleEndian<qint16>(static_cast<qint16>(v * 32767), b);
                data.append(b, 2);
            } else {
                char b[4];
                qToLittleEndian<float>(static_cast<float>(v), b);
                data.append(b, 4);
            }
        }
    }
    auto le32 = [](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    };
    auto le16 = [](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        return QByteArray(b, 2);
    };
    const quint16 blockAlign = static_cast<quint16>(tone.channels * bytesPerSample);
    QByteArray file = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) +
                      le16(tone.bits == 32 ? 3 : 1) + le16(tone.channels) + le32(tone.rate) +
                      le32(tone.rate * blockAlign) + le16(blockAlign) + le16(tone.bits) + "data" +
                      le32(data.size()) + data;
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(file);
}

class Stress : public QWidget {
  public:
    Stress(const QString& folder, int sounds, int seconds, quint32 seed)
        : folder_(folder), soundsWanted_(sounds), secondsWanted_(seconds), random_(seed) {
        double frequency = 330;
        for (const ToneFile& tone : kEffects) {
            WriteTone(folder + "/" + tone.name, tone, frequency += 110);
            effects_.push_back((folder + "/" + tone.name).toStdString());
        }
        WriteTone(folder + "/" + kMusic.name, kMusic, 220);
        music_ = (folder + "/" + kMusic.name).toStdString();
        new QLabel("sound stress", this);
        resize(800, 600);
        sound::InitSound(state_, output_);
        clock_.start();
        soundTimer_.setSingleShot(true);
        connect(&soundTimer_, &QTimer::timeout, this, [this] { SoundStep(); });
        resizeTimer_.setSingleShot(true);
        connect(&resizeTimer_, &QTimer::timeout, this, [this] { ResizeStep(); });
        dialogTimer_.setSingleShot(true);
        connect(&dialogTimer_, &QTimer::timeout, this, [this] { DialogStep(); });
        soundTimer_.start(0);
        resizeTimer_.start(50);
        dialogTimer_.start(200);
    }

    void Report() const {
        std::printf(
            "sounds %d stops %d replaced %d music-starts %d resizes %d dialogs %d modal %d "
            "device-failures %d longest-play-ms %.1f seconds %.1f\n",
            started_, stops_, replaced_, musicStarts_, resizes_, dialogs_, modal_, deviceFailures_,
            longestPlayUs_ / 1000.0, clock_.elapsed() / 1000.0);
        std::fflush(stdout);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // A resize of the table repaints everything; sounds keep coming meanwhile.
        if (Chance(3))
            RandomSound();
    }

  private:
    int Below(int n) { return static_cast<int>(random_.bounded(n)); }
    bool Chance(int oneIn) { return Below(oneIn) == 0; }

    bool Done() const {
        return started_ >= soundsWanted_ || clock_.elapsed() >= secondsWanted_ * 1000LL;
    }

    void Finish() {
        if (finishing_)
            return;
        finishing_ = true;
        sound::ShutdownSound(state_, output_);
        Report();
        QCoreApplication::quit();
    }

    void Play(const std::string& path, bool looping) {
        if (output_.HasSound())
            ++replaced_;
        ++started_;
        QElapsedTimer took;
        took.start();
        sound::PlaySoundFile(state_, output_, path, looping);
        sound::SetSoundVolume(state_, output_, sound::kFullVolume);
        longestPlayUs_ = std::max(longestPlayUs_, took.nsecsElapsed() / 1000);
        // The table keeps the flag cleared after a device failure; here it
        // is switched on again so that every failed sound is counted.
        if (!state_.functionSoundsOn)
            ++deviceFailures_;
        state_.functionSoundsOn = true;
    }

    void RandomSound() {
        switch (Below(10)) {
            case 0:  // music switched on
                ++musicStarts_;
                Play(music_, true);
                break;
            case 1:  // music switched off, or a voice stopping what plays
                ++stops_;
                sound::StopSound(state_, output_);
                break;
            case 2:  // a voice: stop, then play
                ++stops_;
                sound::StopSound(state_, output_);
                Play(effects_[2], false);
                break;
            case 3:
                sound::SetSoundVolume(state_, output_, Below(sound::kFullVolume + 1));
                break;
            case 4:  // a voice file nobody installed
                Play(folder_.toStdString() + "/missing.wav", false);
                break;
            default:  // effects over each other
                Play(effects_[Below(static_cast<int>(effects_.size()))], false);
                break;
        }
    }

    void SoundStep() {
        if (Done())
            return Finish();
        // Bursts of several operations in one event, as a play that shows
        // cards, and single ones.
        const int burst = Chance(5) ? 2 + Below(4) : 1;
        for (int i = 0; i < burst; ++i)
            RandomSound();
        // Mostly quick: 0..30 ms; now and then a pause long enough for a
        // sound to end by itself, rarely one that lets the output fall idle.
        if (Chance(300))
            soundTimer_.start(2100 + Below(600));
        else
            soundTimer_.start(Chance(20) ? 200 + Below(800) : Below(30));
    }

    void ResizeStep() {
        if (Done())
            return;
        ++resizes_;
        if (Chance(10))
            isMaximized() ? showNormal() : showMaximized();
        else
            resize(400 + Below(1200), 300 + Below(700));
        resizeTimer_.start(20 + Below(200));
    }

    void DialogStep() {
        if (Done())
            return;
        ++dialogs_;
        auto* dialog = new QDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle("settings");
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(new QLabel("a dialog over the table", dialog));
        // Opening a dialog makes a click sound first.
        Play(effects_[1], false);
        if (Chance(2)) {
            ++modal_;
            // A nested event loop: the sound timer keeps firing inside it.
            QTimer::singleShot(30 + Below(400), dialog, &QDialog::accept);
            dialog->exec();
        } else {
            dialog->show();
            QTimer::singleShot(30 + Below(600), dialog, &QDialog::close);
        }
        dialogTimer_.start(50 + Below(500));
    }

    QString folder_;
    std::vector<std::string> effects_;
    std::string music_;
    int soundsWanted_;
    int secondsWanted_;
    vantry::qt::QtSound output_;
    sound::SoundState state_;
    QRandomGenerator random_;
    QElapsedTimer clock_;
    QTimer soundTimer_, resizeTimer_, dialogTimer_;
    bool finishing_ = false;
    qint64 longestPlayUs_ = 0;
    int started_ = 0, stops_ = 0, replaced_ = 0, musicStarts_ = 0, resizes_ = 0, dialogs_ = 0,
        modal_ = 0, deviceFailures_ = 0;
};

}  // namespace

// The sound adapter and the application are gone before the process ends.
static int Run(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    int sounds = 2000, seconds = 60;
    quint32 seed = QRandomGenerator::global()->generate();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--sounds")
            sounds = args[i + 1].toInt();
        else if (args[i] == "--seconds")
            seconds = args[i + 1].toInt();
        else if (args[i] == "--seed")
            seed = args[i + 1].toUInt();
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 2;
    }
    std::printf("seed %u\n", seed);
    Stress stress(folder.path(), sounds, seconds, seed);
    stress.show();
    return QApplication::exec();
}

int main(int argc, char** argv) {
    vantry::qt::EndProcess(Run(argc, argv));
}
