#pragma once
// Sound effects, voices and music through the one playback channel. Every new
// sound cuts off the one before it, so the looping background music ends as
// soon as any effect or voice plays and only comes back when music is switched
// on again. Missing files are silent.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ports.h"
#include "sound/sound_state.h"

namespace vantry::sound {

// Volumes run from 0 (30 dB down) to 3000 (full volume).
inline constexpr int kFullVolume = 3000;

// Files of the shared sound folder, relative to its root.
inline constexpr std::string_view kBackgroundMusic = "music/majiang.wav";
inline constexpr std::string_view kCountdownTick = "music/tishi.wav";

enum class Effect {
    Deal,         // the local hand is dealt
    CardRaised,   // a card raised by a click
    CardLowered,  // a card lowered by a click
    PlayShown,    // a play is shown on the table
    Pass,         // the pass button
    Hint,         // the hint button
    Settlement,   // the settlement board is shown
};
std::string_view EffectFile(Effect effect);

// The voice fields of a player record that choose a seat's voice.
struct VoiceFields {
    std::string voiceSet;           // "27" once voices are assigned
    std::string voiceVariant;       // "10", "20", "30" or "40"
    std::uint8_t sex = 1;           // 1 male, 0 female
    std::uint8_t voiceSexCode = 3;  // 3 male, 2 female
};

// The sound pack's file: soundFolder + "/" + relative.
std::string SharedSoundPath(std::string_view soundFolder, std::string_view relative);
// The voice of a declaration: the code in upper-case hexadecimal names the file
// (code 1024 is ".../v<voice>400.wav"). Empty when a voice text holds anything
// but ASCII letters and digits: such a name cannot be one of ours.
std::string DeclarationVoicePath(std::string_view soundFolder, const VoiceFields& voice,
                                 std::uint16_t code);
// The voice of a quick phrase: letter and number name the clip
// (".../v<voice>a3.wav"). Empty under the same rule as above.
std::string QuickPhraseVoicePath(std::string_view soundFolder, const VoiceFields& voice,
                                 char letter, int number);

// --- the channel ----------------------------------------------------------------
// Opens the output device; without one the function sounds are switched off.
void InitSound(SoundState& state, platform::SoundOutput& output);
// Stops and releases the current sound and plays the file once or in a loop.
void PlaySoundFile(SoundState& state, platform::SoundOutput& output, const std::string& path,
                   bool looping);
// Stops the current sound and rewinds it.
void StopSound(SoundState& state, platform::SoundOutput& output);
// Volume 0..3000 as attenuation of the current sound; other values are ignored.
void SetSoundVolume(SoundState& state, platform::SoundOutput& output, int volume);

// --- the moments that make sounds ---------------------------------------------
// Startup: all switches on, the device opened and the background music looping
// (attempted even without a device, and then silent). Sounds are found from
// the sound pack's folder.
void StartSound(SoundState& state, platform::SoundOutput& output, std::string soundFolder);
// The background music, looping at full volume (startup, music switched on).
void StartMusic(SoundState& state, platform::SoundOutput& output);
// An effect, when system sounds are on.
void PlayEffect(SoundState& state, platform::SoundOutput& output, Effect effect);
// The countdown tick of the last five seconds, when function sounds are on.
void PlayCountdownTick(SoundState& state, platform::SoundOutput& output);
// A seat's declaration or quick-phrase voice; voices are never switched off.
void PlayDeclarationVoice(SoundState& state, platform::SoundOutput& output,
                          const VoiceFields& voice, std::uint16_t code);
void PlayQuickPhraseVoice(SoundState& state, platform::SoundOutput& output,
                          const VoiceFields& voice, char letter, int number);
// Shutdown: the channel is stopped unless the device failed.
void ShutdownSound(SoundState& state, platform::SoundOutput& output);

}  // namespace vantry::sound
