/*
 * Builds the compositions in one pass over the recipe lines, with at most one effect open at a
 * time. A voice line sets the preset and the cursor, and the notes and sweeps after it add events
 * from there; "end" moves the composition into the result. A single seed counter runs through the
 * whole book, so a note added early changes the seeds of all later ones.
 */
#include "EffectBook.h"

#include "RecipeLine.h"
#include "VoicePreset.h"

#include <memory>

namespace {
constexpr double kMaxPeak = 0.9;  // the encoder overshoots; the exporter turns down any file that comes back louder
constexpr double kMaxNoteSeconds = 30.0;
// The keyword counts too: sweep, from, to, seconds.
constexpr std::size_t kSweepWords = 4;
constexpr std::size_t kNoteWordsPerNote = 2;

struct OpenEffect {
    Composition composition;
    // Null until the block's first voice line.
    std::unique_ptr<VoicePreset> voice;  // the voice that notes and sweeps go to
    double cursor = 0.0;                 // where that voice's next note starts
};

void addNotes(const RecipeLine& line, OpenEffect& effect, std::uint32_t& seed) {
    // One keyword plus whole pairs: "notes C6 0.05 r 0.02 G6 0.2" has 7 words, so 3 pairs. The
    // loop reads words[i + 1] unchecked and relies on this.
    if (line.words.size() < 1 + kNoteWordsPerNote || (line.words.size() - 1) % kNoteWordsPerNote != 0) {
        line.fail("notes need pairs of note and seconds");
    }
    for (std::size_t i = 1; i < line.words.size(); i += kNoteWordsPerNote) {
        const double seconds = line.numberIn(line.words[i + 1], 0.0, kMaxNoteSeconds, "note length");
        // A rest adds no event and uses up no seed, but still moves the cursor.
        if (line.words[i] != "r") {
            const double hertz = line.pitch(line.words[i]);
            ToneEvent event = effect.voice->note(effect.cursor, seconds, hertz, hertz, 0.0);
            event.seed = seed++;
            effect.composition.events.push_back(event);
        }
        // With the cursor at 0, "C6 0.05 r 0.02 G6 0.2" starts C6 at 0 and G6 at 0.07, and leaves
        // the cursor at 0.27.
        effect.cursor += seconds;
    }
}

void addSweep(const RecipeLine& line, OpenEffect& effect, std::uint32_t& seed) {
    if (line.words.size() != kSweepWords) {
        line.fail("sweep needs from, to and seconds");
    }
    const double from = line.pitch(line.words[1]);
    const double to = line.pitch(line.words[2]);
    const double seconds = line.numberIn(line.words[3], 0.0, kMaxNoteSeconds, "sweep length");
    // The glide takes the full length of the note, where addNotes passes one pitch twice and no
    // glide.
    ToneEvent event = effect.voice->note(effect.cursor, seconds, from, to, seconds);
    event.seed = seed++;
    effect.composition.events.push_back(event);
    effect.cursor += seconds;
}
}  // namespace

std::vector<Composition> EffectBook::read(const std::string& text, const std::string& source) {
    std::vector<Composition> effects;
    // Set exactly while the lines belong to an effect block.
    std::unique_ptr<OpenEffect> open;
    std::uint32_t seed = 1;
    for (const RecipeLine& line : RecipeLine::split(text, source)) {
        const std::string& keyword = line.words[0];
        if (keyword == "effect") {
            if (open) {
                line.fail("effect '" + open->composition.name + "' has no 'end'");
            }
            if (line.words.size() != 2) {
                line.fail("effect needs exactly one name");
            }
            open = std::make_unique<OpenEffect>();
            open->composition.name = line.words[1];
            continue;
        }
        if (!open) {
            line.fail("'" + keyword + "' outside an effect block");
        }
        if (keyword == "end") {
            if (open->composition.events.empty()) {
                line.fail("effect '" + open->composition.name + "' plays no note");
            }
            effects.push_back(std::move(open->composition));
            // Drops the voice and cursor as well, so the next effect has to name its own voice.
            open.reset();
        } else if (keyword == "peak") {
            if (line.words.size() != 2) {
                line.fail("peak needs one value");
            }
            open->composition.peak = line.numberIn(line.words[1], 0.0, kMaxPeak, "peak");
        } else if (keyword == "voice") {
            open->voice = std::make_unique<VoicePreset>(VoicePreset::parse(line, 1));
            // Back to the new voice's own offset rather than on from the last one, so the voices
            // of an effect can sound together.
            open->cursor = open->voice->offset;
        } else if (keyword == "notes" || keyword == "sweep") {
            if (!open->voice) {
                line.fail("'" + keyword + "' before any voice");
            }
            if (keyword == "notes") {
                addNotes(line, *open, seed);
            } else {
                addSweep(line, *open, seed);
            }
        } else {
            line.fail("unknown word '" + keyword + "' in an effect");
        }
    }
    // The text ran out inside a block. No line is left to blame, so the error names only the
    // source and the effect.
    if (open) {
        throw RecipeError(source + ": effect '" + open->composition.name + "' has no 'end'");
    }
    return effects;
}
