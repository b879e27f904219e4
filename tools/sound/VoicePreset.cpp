/*
 * Reads the words that describe a voice into a preset and stamps out notes from it. The first word
 * picks the waveform; each later key=value word is looked up in a table whose function checks the
 * value and stores it. Keys left out keep the defaults of VoicePreset and ToneEvent. Timing and
 * pitch are not fixed here: the caller passes them for each note, and the preset can be reused
 * without change.
 */
#include "VoicePreset.h"

namespace {
constexpr double kMaxGain = 4.0;
constexpr double kMaxSeconds = 30.0;
constexpr double kMaxVibratoRate = 60.0;
constexpr double kMaxVibratoDepth = 0.5;
constexpr std::size_t kAdsrParts = 4;
constexpr std::size_t kMinVibratoParts = 2;
constexpr std::size_t kMaxVibratoParts = 3;
constexpr std::size_t kFixedPitchParts = 1;
constexpr std::size_t kGlidingPitchParts = 3;

void readDuty(VoicePreset& preset, const RecipeLine& line, const std::string& value) {
    // The ends are shut out because at a duty of 0 or 1 Oscillator's pulse never switches and its
    // formula gives a constant 0.
    preset.tone.duty = line.numberIn(value, 0.01, 0.99, "duty");
}

void readGain(VoicePreset& preset, const RecipeLine& line, const std::string& value) {
    preset.tone.gain = line.numberIn(value, 0.0, kMaxGain, "gain");
}

void readAdsr(VoicePreset& preset, const RecipeLine& line, const std::string& value) {
    const auto parts = line.numbers(value, "adsr");
    if (parts.size() != kAdsrParts) {
        line.fail("adsr needs attack,decay,sustain,release");
    }
    // Covers all four parts with the wide limit for times; the third is a level, not a time, so it
    // is held to 0 to 1 afterwards. A sustain of 1.5 passes this loop and fails there.
    for (double part : parts) {
        line.within(part, 0.0, kMaxSeconds, "adsr time");
    }
    line.within(parts[2], 0.0, 1.0, "adsr sustain level");
    preset.tone.envelope = Envelope(parts[0], parts[1], parts[2], parts[3]);
}

void readVibrato(VoicePreset& preset, const RecipeLine& line, const std::string& value) {
    const auto parts = line.numbers(value, "vibrato");
    if (parts.size() < kMinVibratoParts || parts.size() > kMaxVibratoParts) {
        line.fail("vibrato needs rate,depth[,delay]");
    }
    preset.tone.vibratoRate = line.within(parts[0], 0.0, kMaxVibratoRate, "vibrato rate");
    preset.tone.vibratoDepth = line.within(parts[1], 0.0, kMaxVibratoDepth, "vibrato depth");
    // With two parts, as in "6,0.02", the delay is left as it was, 0 by default, and the wobble
    // starts at once.
    if (parts.size() == kMaxVibratoParts) {
        preset.tone.vibratoDelay = line.within(parts[2], 0.0, kMaxSeconds, "vibrato delay");
    }
}

void readStart(VoicePreset& preset, const RecipeLine& line, const std::string& value) {
    // Only stored: note does not add it to the start it is given.
    preset.offset = line.numberIn(value, 0.0, kMaxSeconds, "start");
}

void readLength(VoicePreset& preset, const RecipeLine& line, const std::string& value) {
    preset.length = line.numberIn(value, 0.0, kMaxSeconds, "length");
}

// A note, or from,to,seconds; the parts may be note names, so they are split here rather than read as numbers.
void readPitch(VoicePreset& preset, const RecipeLine& line, const std::string& value) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= value.size()) {
        const auto comma = value.find(',', begin);
        const auto end = comma == std::string::npos ? value.size() : comma;
        // Empty parts are kept here, as in "150,,0.06", and refused below, since neither pitch nor
        // numberIn accepts an empty word.
        parts.push_back(value.substr(begin, end - begin));
        begin = end + 1;
    }
    if (parts.size() != kFixedPitchParts && parts.size() != kGlidingPitchParts) {
        line.fail("pitch needs a note, or from,to,seconds");
    }
    preset.fromHertz = line.pitch(parts[0]);
    // A single pitch gives both ends the same value, so there is nothing to glide between.
    // "150,45,0.06" falls from 150 to 45 Hz in 0.06 s.
    preset.toHertz = preset.fromHertz;
    if (parts.size() == kGlidingPitchParts) {
        preset.toHertz = line.pitch(parts[1]);
        preset.glide = line.numberIn(parts[2], 0.0, kMaxSeconds, "pitch glide");
    }
}

// The voice settings, one row a key: a new setting is one more row.
struct Setting {
    const char* key;
    // A plain function pointer, so the table can be constexpr. The function must reject a bad
    // value through the line, as nothing is returned to tell the caller.
    void (*apply)(VoicePreset& preset, const RecipeLine& line, const std::string& value);
};

constexpr Setting kSettings[] = {
    {"duty", readDuty},   {"gain", readGain},     {"adsr", readAdsr},   {"vibrato", readVibrato},
    {"start", readStart}, {"length", readLength}, {"pitch", readPitch},
};

// Gives a pointer into the fixed table, which stays valid for the whole run, or null for an
// unknown key.
const Setting* findSetting(const std::string& key) {
    for (const Setting& setting : kSettings) {
        if (key == setting.key) {
            return &setting;
        }
    }
    return nullptr;
}
}  // namespace

// firstWord is the index of the waveform's name, 2 for an instrument or drum line, where the
// keyword and the name come first. It may lie past the end, which is reported as a missing voice
// kind.
VoicePreset VoicePreset::parse(const RecipeLine& line, std::size_t firstWord) {
    if (firstWord >= line.words.size()) {
        line.fail("missing voice kind (square, pulse, triangle or noise)");
    }
    VoicePreset preset;
    if (!Oscillator::parseWaveform(line.words[firstWord], preset.tone.waveform)) {
        line.fail("unknown voice kind '" + line.words[firstWord] + "' (square, pulse, triangle or noise)");
    }
    for (std::size_t i = firstWord + 1; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        // Splits at the first "=", so "duty=0.25" gives the key "duty" and the value "0.25".
        // "duty=" hands on an empty value, which the setting's function refuses.
        const auto equals = word.find('=');
        if (equals == std::string::npos) {
            line.fail("expected key=value, found '" + word + "'");
        }
        const std::string key = word.substr(0, equals);
        const Setting* setting = findSetting(key);
        if (setting == nullptr) {
            line.fail("unknown voice setting '" + key + "'");
        }
        // Settings are applied in the order written, so a second gain= replaces the first.
        setting->apply(preset, line, word.substr(equals + 1));
    }
    return preset;
}

// The parameters hide the members fromHertz, toHertz and glide, so a drum's stored pitch is used
// only when the caller passes it in, as its length must be through the gate. Values are not
// checked here.
ToneEvent VoicePreset::note(double start, double gate, double fromHertz, double toHertz, double glide) const {
    ToneEvent event = tone;
    event.start = start;
    event.gate = gate;
    event.fromHertz = fromHertz;
    event.toHertz = toHertz;
    event.glide = glide;
    return event;
}
