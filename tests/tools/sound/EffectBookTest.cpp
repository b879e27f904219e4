/*
 * Reads effect recipes from strings and checks the compositions that EffectBook::read() builds
 * from them, then checks that mistakes throw a RecipeError saying where and what the mistake is.
 * The last test reads the effects file under PELLIMOR_SOUND_RECIPES and compares its names with
 * the game's SoundTable, so an effect added to one has to be added to the other.
 */
#include "EffectBook.h"

#include "RecipeLine.h"
#include "audio/SoundTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
TEST(EffectBookTest, VoicesPlayTheirNotesInTurnFromTheirStart) {
    const auto effects = EffectBook::read(R"(
        effect Chime   # two voices
        peak 0.5
        voice square adsr=0.01,0.02,0.5,0.1
        notes C6 0.1 r 0.05 G6 0.2
        voice noise gain=0.3 start=0.25
        sweep 8000 500 0.3
        notes 300 0.1
        end
        effect Blip
        voice pulse duty=0.125
        notes F#5 0.02
        end
    )",
                                          "test");
    ASSERT_EQ(effects.size(), 2u);
    const Composition& chime = effects[0];
    EXPECT_EQ(chime.name, "Chime");
    EXPECT_DOUBLE_EQ(chime.peak, 0.5);
    // Events come voice by voice. A note or a sweep makes one event, while a rest only moves the
    // time on: the square voice gives events 0 and 1, the noise voice 2 and 3.
    ASSERT_EQ(chime.events.size(), 4u);

    EXPECT_EQ(chime.events[0].waveform, Waveform::Square);
    EXPECT_DOUBLE_EQ(chime.events[0].start, 0.0);
    EXPECT_NEAR(chime.events[0].fromHertz, 1046.5, 0.1);
    EXPECT_DOUBLE_EQ(chime.events[0].envelope.release, 0.1);
    EXPECT_DOUBLE_EQ(chime.events[1].start, 0.15);  // after the rest
    EXPECT_DOUBLE_EQ(chime.events[1].gate, 0.2);

    const ToneEvent& sweep = chime.events[2];
    EXPECT_EQ(sweep.waveform, Waveform::Noise);
    EXPECT_DOUBLE_EQ(sweep.start, 0.25);
    EXPECT_DOUBLE_EQ(sweep.gain, 0.3);
    EXPECT_DOUBLE_EQ(sweep.fromHertz, 8000.0);
    EXPECT_DOUBLE_EQ(sweep.toHertz, 500.0);
    EXPECT_DOUBLE_EQ(sweep.glide, 0.3);
    // Time runs on separately in each voice: this one starts at 0.25 and its sweep takes 0.3 s, so
    // the next note begins at 0.55, whatever the first voice plays.
    EXPECT_DOUBLE_EQ(chime.events[3].start, 0.55);

    EXPECT_NEAR(effects[1].events[0].fromHertz, 739.99, 0.01);  // "#" inside a word is a sharp
    EXPECT_DOUBLE_EQ(effects[1].events[0].duty, 0.125);
    // Both events belong to the noise voice. Equal seeds would make them draw the same noise.
    EXPECT_NE(chime.events[2].seed, chime.events[3].seed);
}

struct BrokenEffect {
    const char* text;
    const char* message;
};

TEST(EffectBookTest, MistakesNameTheirLine) {
    // Lines count from 1, and the source name given to read() stands before the number. A fault is
    // reported where it shows: an effect without notes at its 'end', a forgotten 'end' at the next
    // 'effect' line. Range messages are compared only up to "between", so the limits themselves
    // are not pinned here.
    const BrokenEffect cases[] = {
        {"effect A\nvoice square\nnotes C5 0.1\n", "effect 'A' has no 'end'"},
        {"effect A\nnotes C5 0.1\nend\n", "test:2: 'notes' before any voice"},
        {"voice square\n", "test:1: 'voice' outside an effect block"},
        {"effect A\nvoice square\nnotes C5\nend\n", "test:3: notes need pairs"},
        {"effect A\nvoice square\nnotes H5 0.1\nend\n", "test:3: not a note or frequency: 'H5'"},
        {"effect A\nvoice square\nnotes C5 -1\nend\n", "test:3: note length must be between"},
        {"effect A\nvoice square\nsweep C5 C6\nend\n", "test:3: sweep needs from, to and seconds"},
        {"effect A\nvoice organ\nend\n", "test:2: unknown voice kind 'organ'"},
        {"effect A\nvoice square loud=1\nend\n", "test:2: unknown voice setting 'loud'"},
        {"effect A\nvoice square adsr=0.1,0.1,2,0.1\nend\n", "test:2: adsr sustain level must be between"},
        {"effect A\nvoice square adsr=0.1,0.1\nend\n", "test:2: adsr needs"},
        {"effect A\nvoice pulse duty=1\nend\n", "test:2: duty must be between"},
        {"effect A\npeak 1.0\nend\n", "test:2: peak must be between"},
        {"effect A\nvoice square\nend\n", "test:3: effect 'A' plays no note"},
        {"effect A\nvoice square\nnotes C5 0.1\neffect B\n", "test:4: effect 'A' has no 'end'"},
        {"effect A\nvoice square\nnotes C5 0.1\nwobble\nend\n", "test:4: unknown word 'wobble'"},
    };
    for (const BrokenEffect& c : cases) {
        try {
            EffectBook::read(c.text, "test");
            // Reached only if read() accepts the text. ADD_FAILURE() does not leave the test, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RecipeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "got '" << error.what() << "', wanted '" << c.message << "'";
        }
    }
}

TEST(EffectBookTest, TheGameBookHoldsEveryEffectTheGamePlays) {
    std::ifstream file(std::string(PELLIMOR_SOUND_RECIPES) + "/effects.txt");
    std::stringstream text;
    text << file.rdbuf();
    const auto effects = EffectBook::read(text.str(), "effects.txt");
    std::vector<std::string> names;
    for (const Composition& effect : effects) {
        names.push_back(effect.name);
    }
    // Every effect of the game's sound table, in its order, under the name of its file.
    std::vector<std::string> wanted;
    for (const SoundTable::Entry& entry : SoundTable::kEntries) {
        // Music is left out because its pieces are read from recipe files of their own, through
        // SongScore.
        if (!entry.music) {
            const std::string file = entry.fileName;
            // "Chime.ogg" becomes "Chime". A name without the ending would be kept whole, since
            // substr() then runs to the end.
            wanted.push_back(file.substr(0, file.rfind(".ogg")));
        }
    }
    // The count is written by hand, so adding or removing an effect in the table means changing
    // this number too.
    EXPECT_EQ(wanted.size(), 15u);
    // Comparing the vectors checks the order as well as the names.
    EXPECT_EQ(names, wanted);
}
}  // namespace
