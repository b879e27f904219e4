/*
 * Builds a composition from a song's text in one pass, so names must be defined above the lines
 * that use them. Voice lines are gathered while a pattern is open and turned into events only at
 * its "end", once continuation lines have been joined on. Each "play" then copies a finished
 * pattern's events to the current end of the piece. The Score carries the settings, the named
 * parts, the running noise seed and the time played so far between these steps. A mistake throws
 * RecipeError, so no partial piece is returned.
 */
#include "SongScore.h"

#include "NoteLength.h"
#include "Pitch.h"
#include "RecipeLine.h"
#include "VoicePreset.h"

#include <cmath>
#include <map>
#include <vector>

namespace {
constexpr double kSecondsPerMinute = 60.0;
constexpr double kMinTempo = 30.0;
constexpr double kMaxTempo = 300.0;
constexpr double kMaxBeatsPerBar = 16.0;
constexpr double kMaxPeak = 0.9;  // the encoder overshoots; the exporter turns down any file that comes back louder
// Beat counts are sums of doubles, so they are compared with some slack. The bar test applies it
// in bars, the comparison of voices in beats.
constexpr double kBeatTolerance = 1e-6;
constexpr int kMaxRepeats = 64;
// A note lets go early enough for its fade to finish inside its own length; never more than half of it, so
// short notes still sound.
constexpr double kLongestFadeShare = 0.5;
const std::string kDrumTrack = "drums";
const std::string kRest = "r";

struct Pattern {
    // Stays 0 until a voice with some length has been read, which closePattern uses to spot the
    // first one.
    double beats = 0.0;
    std::vector<ToneEvent> events;  // starts in seconds from the pattern's first beat
};

struct Score {
    Composition composition;
    // 0 means not set yet; a pattern cannot be opened before this is positive, which keeps
    // seconds() from dividing by zero.
    double tempo = 0.0;
    double beatsPerBar = 4.0;
    std::map<std::string, VoicePreset> instruments;
    // One drum name holds a list of layers that sound together.
    std::map<std::string, std::vector<VoicePreset>> drums;
    std::map<std::string, Pattern> patterns;
    // Runs on through the whole song, so notes and drum layers get successive seeds and the same
    // text always gives the same ones.
    std::uint32_t seed = 1;
    double playedSeconds = 0.0;

    // At tempo 150 a beat lasts 60 / 150 = 0.4 s, so a bar of four beats takes 1.6 s.
    double seconds(double beats) const { return beats * kSecondsPerMinute / tempo; }
    bool onBarLine(double beats) const {
        const double bars = beats / beatsPerBar;
        return std::fabs(bars - std::round(bars)) < kBeatTolerance;
    }
};

// Unrolls "( ... ) xN" groups, which may nest, into a flat list of words.
std::vector<std::string> expandRepeats(const RecipeLine& line, std::size_t& pos, bool inGroup) {
    // The position is shared with the caller: a nested call starts just after its "(" and leaves
    // it just after the matching ")", where the repeat count is expected. "( ( K 8 ) x2 r 4 ) x3"
    // first becomes K 8 K 8 r 4, then three copies of that, 18 words. Brackets are recognised only
    // as words of their own, with spaces around them.
    std::vector<std::string> flat;
    while (pos < line.words.size()) {
        const std::string word = line.words[pos++];
        if (word == "(") {
            std::vector<std::string> group = expandRepeats(line, pos, true);
            // The size test asks for something after the "x" and comes before the substr that cuts
            // it off.
            if (pos >= line.words.size() || line.words[pos].size() < 2 || line.words[pos][0] != 'x') {
                line.fail("'( ... )' needs a repeat count like x4 after it");
            }
            const int count = static_cast<int>(line.numberIn(line.words[pos++].substr(1), 1, kMaxRepeats, "repeat"));
            for (int i = 0; i < count; ++i) {
                flat.insert(flat.end(), group.begin(), group.end());
            }
        } else if (word == ")") {
            if (!inGroup) {
                line.fail("')' without '('");
            }
            return flat;
        } else {
            flat.push_back(word);
        }
    }
    if (inGroup) {
        line.fail("'(' without ')'");
    }
    return flat;
}

void addNote(const Score& score, const VoicePreset& voice, double startBeats, double beats, double hertz,
             std::uint32_t seed, Pattern& pattern) {
    const double slot = score.seconds(beats);
    // The gate is passed as 0 for now, because it depends on the release, which is shortened in
    // this copy and not in the preset.
    ToneEvent event = voice.note(score.seconds(startBeats), 0.0, hertz, hertz, 0.0);
    event.envelope.release = std::min(event.envelope.release, slot * kLongestFadeShare);
    event.gate = slot - event.envelope.release;
    event.seed = seed;
    pattern.events.push_back(event);
}

// Starts every layer of a drum at the same moment, with pitch and glide taken from the layer
// itself. The layers count up from the given seed so that each has its own; the caller must then
// move its seed on by the number of layers.
void addDrum(const Score& score, const std::vector<VoicePreset>& layers, double startBeats, double beats,
             std::uint32_t seed, Pattern& pattern) {
    const double slot = score.seconds(beats);
    for (const VoicePreset& layer : layers) {
        ToneEvent event = layer.note(score.seconds(startBeats), 0.0, layer.fromHertz, layer.toHertz, layer.glide);
        event.envelope.release = std::min(event.envelope.release, slot * kLongestFadeShare);
        // A hit keeps its own length unless the slot is too short: length 0.08 s and release 0.04
        // s in a 0.2 s slot end after 0.12 s, and the rest of the slot is silent.
        event.gate = std::min(layer.length, slot - event.envelope.release);
        event.seed = seed++;
        pattern.events.push_back(event);
    }
}

// One voice's line of a pattern; returns its length in beats.
double readTrack(Score& score, const RecipeLine& line, Pattern& pattern) {
    // The first word is the voice's name with its colon, which read has checked to be longer than
    // the colon alone.
    const std::string name = line.words[0].substr(0, line.words[0].size() - 1);
    const bool isDrums = name == kDrumTrack;
    const auto instrument = score.instruments.find(name);
    // The drum track needs no instrument, so its iterator may be the end one; it is used only on
    // the branch for pitched notes.
    if (!isDrums && instrument == score.instruments.end()) {
        line.fail("no instrument called '" + name + "'");
    }
    // Word 0 is the name, so unrolling starts at 1. Continuation lines are already joined on,
    // which lets a group run over several lines.
    std::size_t pos = 1;
    const std::vector<std::string> words = expandRepeats(line, pos, false);
    double beat = 0.0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Bar lines stand alone, while notes, drums and rests come in pairs with a length; hence
        // the extra step of i at the end of the loop. A bar line only checks the count and adds no
        // time, and one at beat 0 passes.
        if (words[i] == "|") {
            if (!score.onBarLine(beat)) {
                line.fail("bar line after " + std::to_string(beat) + " beats, not on a bar boundary");
            }
            continue;
        }
        if (i + 1 >= words.size()) {
            line.fail("'" + words[i] + "' has no length");
        }
        double beats = 0.0;
        if (!NoteLength::parse(words[i + 1], beats)) {
            line.fail("not a note length: '" + words[i + 1] + "'");
        }
        const std::string& what = words[i];
        // A rest makes no event and takes no seed, but its length is still added below.
        if (what != kRest) {
            if (isDrums) {
                const auto drum = score.drums.find(what);
                if (drum == score.drums.end()) {
                    line.fail("no drum called '" + what + "'");
                }
                addDrum(score, drum->second, beat, beats, score.seed, pattern);
                // addDrum took its seed by value, so the seeds it handed out are skipped here;
                // otherwise the next sound would reuse one.
                score.seed += static_cast<std::uint32_t>(drum->second.size());
            } else {
                double hertz = 0.0;
                if (!Pitch::parse(what, hertz)) {
                    line.fail("not a note: '" + what + "'");
                }
                addNote(score, instrument->second, beat, beats, hertz, score.seed++, pattern);
            }
        }
        beat += beats;
        ++i;
    }
    return beat;
}

void readSetting(Score& score, const RecipeLine& line) {
    const std::string& keyword = line.words[0];
    // The count includes the keyword, which is why the message takes one off.
    const auto needWords = [&line, &keyword](std::size_t count) {
        if (line.words.size() != count) {
            line.fail("'" + keyword + "' takes " + std::to_string(count - 1) + " value(s)");
        }
    };
    if (keyword == "song") {
        needWords(2);
        score.composition.name = line.words[1];
    } else if (keyword == "tempo") {
        needWords(2);
        score.tempo = line.numberIn(line.words[1], kMinTempo, kMaxTempo, "tempo");
    } else if (keyword == "meter") {
        needWords(2);
        score.beatsPerBar = line.numberIn(line.words[1], 1.0, kMaxBeatsPerBar, "meter");
    } else if (keyword == "peak") {
        needWords(2);
        score.composition.peak = line.numberIn(line.words[1], 0.0, kMaxPeak, "peak");
    } else if (keyword == "loop") {
        needWords(1);
        score.composition.loops = true;
    } else if (keyword == "instrument") {
        if (line.words.size() < 3) {
            line.fail("instrument needs a name and a voice");
        }
        // A repeated name replaces the earlier voice. Patterns already closed hold finished events
        // and keep the old sound.
        score.instruments[line.words[1]] = VoicePreset::parse(line, 2);
    } else if (keyword == "drum") {
        if (line.words.size() < 3) {
            line.fail("drum needs a name and a voice");
        }
        const VoicePreset layer = VoicePreset::parse(line, 2);
        // Both default to 0, so a value of 0 here means the setting was left out, or a length was
        // written as 0.
        if (layer.fromHertz <= 0.0 || layer.length <= 0.0) {
            line.fail("drum needs pitch= and length=");
        }
        // Appends where an instrument would replace: a second line with the same name adds a
        // layer.
        score.drums[line.words[1]].push_back(layer);
    } else if (keyword == "play") {
        if (line.words.size() < 2) {
            line.fail("play needs at least one pattern");
        }
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            const auto pattern = score.patterns.find(line.words[i]);
            if (pattern == score.patterns.end()) {
                line.fail("no pattern called '" + line.words[i] + "'");
            }
            // Taken by value, because the pattern may be played again and its own starts must stay
            // relative to its first beat. If 6.4 s have been played, an event at 0.4 s goes in at
            // 6.8 s.
            for (ToneEvent event : pattern->second.events) {
                event.start += score.playedSeconds;
                score.composition.events.push_back(event);
            }
            // Moves on by the pattern's full length and not to the end of its last event, so
            // closing rests keep their time.
            score.playedSeconds += score.seconds(pattern->second.beats);
        }
    } else {
        line.fail("unknown word '" + keyword + "'");
    }
}

// Reads the gathered voices into the pattern and checks that they agree. Every voice starts again
// at beat 0, so their events overlap in time and are stored voice by voice, not sorted by start.
// Errors in a voice name that voice's first line; errors in the pattern as a whole name the "end"
// line.
void closePattern(Score& score, const RecipeLine& endLine, const std::string& name,
                  const std::vector<RecipeLine>& tracks, Pattern& pattern) {
    for (const RecipeLine& track : tracks) {
        const double beats = readTrack(score, track, pattern);
        if (pattern.beats > 0.0 && std::fabs(beats - pattern.beats) > kBeatTolerance) {
            track.fail("this voice lasts " + std::to_string(beats) + " beats, the pattern's first voice " +
                       std::to_string(pattern.beats));
        }
        pattern.beats = beats;
    }
    // Must come before the bar check, since 0 beats counts as a bar line and would pass it.
    if (pattern.beats <= 0.0) {
        endLine.fail("pattern '" + name + "' is empty");
    }
    if (!score.onBarLine(pattern.beats)) {
        endLine.fail("pattern '" + name + "' does not fill whole bars");
    }
}
}  // namespace

Composition SongScore::read(const std::string& text, const std::string& source) {
    Score score;
    // Points into score.patterns, and stays valid because a std::map does not move its elements
    // when others are added.
    Pattern* openPattern = nullptr;
    const RecipeLine* patternLine = nullptr;
    // These are copies, since continuation words are added to them while the split lines stay as
    // they were read.
    std::vector<RecipeLine> tracks;  // the open pattern's voices, each with its continuation lines joined on
    const std::vector<RecipeLine> lines = RecipeLine::split(text, source);
    for (const RecipeLine& line : lines) {
        const std::string& keyword = line.words[0];
        if (openPattern) {
            // "end" is tested first, then a new voice, and whatever is left continues the voice
            // above. Other keywords are therefore not seen inside a pattern: a "tempo" line there
            // would be joined on as notes.
            if (keyword == "end") {
                closePattern(score, line, patternLine->words[1], tracks, *openPattern);
                openPattern = nullptr;
                tracks.clear();
            } else if (keyword.size() > 1 && keyword.back() == ':') {
                tracks.push_back(line);
            } else if (!tracks.empty()) {
                // A long voice line goes on over the next lines until the next "name:".
                tracks.back().words.insert(tracks.back().words.end(), line.words.begin(), line.words.end());
            } else {
                line.fail("expected a 'voice:' line or 'end' inside a pattern");
            }
            continue;
        }
        if (keyword == "pattern") {
            if (line.words.size() != 2) {
                line.fail("pattern needs exactly one name");
            }
            if (score.tempo <= 0.0) {
                line.fail("tempo must be set before the first pattern");
            }
            // Must be checked before the [] below, which creates the entry.
            if (score.patterns.count(line.words[1]) != 0) {
                line.fail("pattern '" + line.words[1] + "' is written twice");
            }
            openPattern = &score.patterns[line.words[1]];
            patternLine = &line;
        } else {
            readSetting(score, line);
        }
    }
    if (openPattern) {
        patternLine->fail("pattern '" + patternLine->words[1] + "' has no 'end'");
    }
    if (score.composition.name.empty() || score.composition.events.empty()) {
        throw RecipeError(source + ": a song needs 'song NAME' and at least one 'play'");
    }
    // The sum of the patterns played, so silence at the end belongs to the piece.
    score.composition.seconds = score.playedSeconds;
    return score.composition;
}
