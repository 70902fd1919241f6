/*
 * Builds sound file paths under the sound folder and drives the one SoundOutput channel, keeping
 * SoundState's flags in step with it. bufferLoaded records whether the last Play succeeded, and
 * stop and volume calls reach the output only while it is set; functionSoundsOn is cleared
 * whenever opening, playing or stopping reports a device failure. Effects and the countdown tick
 * check their own switch, while voices stop the current sound and play once at full volume with no
 * switch. StartSound has to run first, as it sets the folder every path starts from.
 */
#include "sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vantry::sound {
namespace {

// Voice texts come from the server; only plain names can be voice files, so a
// text with separators or dots never leads out of the voice folder.
bool IsPlainName(std::string_view text) {
    // Each character must be an ASCII digit or letter; an empty text passes, since std::all_of is
    // true on an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// "v" + voice set + voice variant + sex + voice sex code, in the folder given;
// empty when the voice texts are not plain names.
std::string VoicePrefix(std::string_view soundFolder, std::string_view folder,
                        const VoiceFields& voice) {
    // Only the two text fields are checked; sex and voiceSexCode are numbers and are written as
    // decimal digits.
    if (!IsPlainName(voice.voiceSet) || !IsPlainName(voice.voiceVariant))
        return {};
    // Example: voiceSet "27", voiceVariant "10", sex 1, voiceSexCode 3 with folder "snd" gives
    // "snd/vantry/v271013" for the vantry folder.
    return SharedSoundPath(soundFolder, folder) + "v" + voice.voiceSet + voice.voiceVariant +
           std::to_string(voice.sex) + std::to_string(voice.voiceSexCode);
}

void PlayOnceAtFullVolume(SoundState& state, platform::SoundOutput& output,
                          const std::string& path) {
    // The volume is set after the play, because SetSoundVolume only reaches the output once
    // PlaySoundFile has set bufferLoaded.
    PlaySoundFile(state, output, path, false);
    SetSoundVolume(state, output, kFullVolume);
}

}  // namespace

std::string_view EffectFile(Effect effect) {
    switch (effect) {
        case Effect::Deal:
            return "voices/sys010.wav";
        case Effect::CardRaised:
            return "pk/sys020.wav";
        case Effect::CardLowered:
            return "pk/sys030.wav";
        case Effect::PlayShown:
            return "pk/sys070.wav";
        case Effect::Pass:
            return "pk/sys080.wav";
        case Effect::Hint:
            return "pk/sys110.wav";
        case Effect::Settlement:
            return "pk/sys150.wav";
    }
    // Reached only for a value outside the enum; the result is then an empty view.
    return {};
}

std::string SharedSoundPath(std::string_view soundFolder, std::string_view relative) {
    std::string path(soundFolder);
    // Exactly one "/" is added; a folder that already ends in a separator gets a second one.
    path += "/";
    path += relative;
    return path;
}

std::string DeclarationVoicePath(std::string_view soundFolder, const VoiceFields& voice,
                                 std::uint16_t code) {
    std::string prefix = VoicePrefix(soundFolder, "vantry/", voice);
    if (prefix.empty())
        return {};
    // A 16-bit code needs at most four hex digits plus the terminator, so eight bytes always hold
    // it; code 1024 gives "400".
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
    return prefix + hex + ".wav";
}

std::string QuickPhraseVoicePath(std::string_view soundFolder, const VoiceFields& voice,
                                 char letter, int number) {
    std::string prefix = VoicePrefix(soundFolder, "tianjin/", voice);
    // The letter is checked as a one-character plain name; the number needs no check, as it is
    // written as decimal digits.
    if (prefix.empty() || !IsPlainName(std::string_view(&letter, 1)))
        return {};
    // Example: letter 'a' and number 3 end the path in "a3.wav".
    return prefix + letter + std::to_string(number) + ".wav";
}

void InitSound(SoundState& state, platform::SoundOutput& output) {
    // Only the function sounds are switched off when the device does not open; music and system
    // sounds keep their switches.
    if (!output.Open())
        state.functionSoundsOn = false;
}

void PlaySoundFile(SoundState& state, platform::SoundOutput& output, const std::string& path,
                   bool looping) {
    const platform::SoundResult result = output.Play(path, looping);
    // bufferLoaded is true only on Played; any other result leaves the channel counted as empty.
    state.bufferLoaded = result == platform::SoundResult::Played;
    // Only a device failure clears the switch; a result that is neither Played nor DeviceFailed
    // just leaves the buffer unloaded.
    if (result == platform::SoundResult::DeviceFailed)
        state.functionSoundsOn = false;
}

void StopSound(SoundState& state, platform::SoundOutput& output) {
    // With nothing loaded there is nothing to stop, and the output is not called.
    if (!state.bufferLoaded)
        return;
    if (!output.Stop())
        state.functionSoundsOn = false;
}

void SetSoundVolume(SoundState& state, platform::SoundOutput& output, int volume) {
    // Values outside 0..3000 are ignored; inside, the attenuation is volume minus 3000, so 3000
    // gives 0 and 0 gives -3000.
    if (volume < 0 || volume > kFullVolume)
        return;
    if (state.bufferLoaded)
        output.SetAttenuation(volume - kFullVolume);
}

void StartSound(SoundState& state, platform::SoundOutput& output, std::string soundFolder) {
    state.soundFolder = std::move(soundFolder);
    // All three switches are set before InitSound, so a device that fails to open can still clear
    // functionSoundsOn.
    state.musicOn = state.systemSoundsOn = state.functionSoundsOn = true;
    InitSound(state, output);
    // The channel is stopped before the music starts, in case state left from an earlier use still
    // has a sound loaded.
    StopSound(state, output);
    StartMusic(state, output);
}

void StartMusic(SoundState& state, platform::SoundOutput& output) {
    // The music is the one sound played with looping set.
    PlaySoundFile(state, output, SharedSoundPath(state.soundFolder, kBackgroundMusic), true);
    SetSoundVolume(state, output, kFullVolume);
}

void PlayEffect(SoundState& state, platform::SoundOutput& output, Effect effect) {
    // Effects depend on systemSoundsOn only; musicOn is not consulted.
    if (state.systemSoundsOn)
        PlayOnceAtFullVolume(state, output, SharedSoundPath(state.soundFolder, EffectFile(effect)));
}

void PlayCountdownTick(SoundState& state, platform::SoundOutput& output) {
    if (state.functionSoundsOn)
        PlayOnceAtFullVolume(state, output, SharedSoundPath(state.soundFolder, kCountdownTick));
}

void PlayDeclarationVoice(SoundState& state, platform::SoundOutput& output,
                          const VoiceFields& voice, std::uint16_t code) {
    // Voices stop whatever is playing, music included, and check no switch.
    StopSound(state, output);
    PlayOnceAtFullVolume(state, output, DeclarationVoicePath(state.soundFolder, voice, code));
}

void PlayQuickPhraseVoice(SoundState& state, platform::SoundOutput& output,
                          const VoiceFields& voice, char letter, int number) {
    StopSound(state, output);
    PlayOnceAtFullVolume(state, output,
                         QuickPhraseVoicePath(state.soundFolder, voice, letter, number));
}

void ShutdownSound(SoundState& state, platform::SoundOutput& output) {
    // The stop is tried only while functionSoundsOn is set.
    if (state.functionSoundsOn)
        StopSound(state, output);
}

}  // namespace vantry::sound
