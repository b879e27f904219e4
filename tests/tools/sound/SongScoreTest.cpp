/*
 * Feeds short song texts to SongScore::read() and checks the events, length and loop flag of the
 * composition, then the messages for faulty songs, and last the game's own music files. Most tests
 * go through readSong(), which puts a shared header with tempo, meter, instruments and drums
 * before the body. The expected times, releases and line numbers all rest on that header, so a
 * change there reaches nearly every test.
 */
#include "SongScore.h"

#include "OggExporter.h"
#include "RecipeLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
// At 120 beats a minute a beat is half a second and a 4/4 bar two seconds.
const std::string kHeader = R"(
    song Tune
    tempo 120
    meter 4
    instrument lead square adsr=0.01,0.05,0.5,0.1
    instrument bass triangle adsr=0.01,0.05,0.5,0.5
    drum K triangle pitch=150,50,0.05 length=0.08
    drum K noise pitch=3000 length=0.01
)";

Composition readSong(const std::string& body) {
    return SongScore::read(kHeader + body, "test");
}

TEST(SongScoreTest, NotesFallOnTheBeatAndFadeInsideTheirLength) {
    const Composition song = readSong(R"(
        pattern A
        lead: | C4 4 r 4 D4 2 |
        bass: | C2 8 r 8+4 r 2 |
        end
        play A A
    )");
    EXPECT_EQ(song.name, "Tune");
    // One bar of four beats lasts two seconds, and the pattern is played twice.
    EXPECT_DOUBLE_EQ(song.seconds, 4.0);
    // Rests make no events, so one pass gives three: C4 and D4 from the lead, then C2 from the
    // bass.
    ASSERT_EQ(song.events.size(), 6u);
    // Pattern events are written voice by voice; the second play repeats them two seconds later.
    EXPECT_DOUBLE_EQ(song.events[0].start, 0.0);
    // The release is taken out of the written length, not added to it: a quarter note has 0.5 s,
    // of which 0.4 s is gate and 0.1 s release.
    EXPECT_DOUBLE_EQ(song.events[0].gate + song.events[0].envelope.release, 0.5);
    EXPECT_DOUBLE_EQ(song.events[0].envelope.release, 0.1);
    EXPECT_DOUBLE_EQ(song.events[1].start, 1.0);
    EXPECT_DOUBLE_EQ(song.events[1].gate + song.events[1].envelope.release, 1.0);
    // A release longer than half the note is cut so the note still ends in its own slot.
    EXPECT_DOUBLE_EQ(song.events[2].envelope.release, 0.125);
    EXPECT_DOUBLE_EQ(song.events[2].gate, 0.125);
    EXPECT_DOUBLE_EQ(song.events[3].start, 2.0);
    EXPECT_DOUBLE_EQ(song.events[5].start, 2.0);
}

TEST(SongScoreTest, RepeatsUnrollAndDrumLayersSoundTogether) {
    const Composition song = readSong(R"(
        pattern Beat
        drums: ( ( K 8 r 8 ) x2 r 2 ) x2
               | ( K 4 ) x4 |
        end
        play Beat
    )");
    // The line that begins with a bar line carries on the voice above it. The inner group is two
    // beats, with the half rest a full bar, played twice; four quarter hits then fill the third
    // bar, so 3 * 2 s = 6 s.
    EXPECT_DOUBLE_EQ(song.seconds, 6.0);
    const double hits[] = {0.0, 0.5, 2.0, 2.5, 4.0, 4.5, 5.0, 5.5};
    // The header gives K two layers, so each hit makes two events side by side, in the order of
    // the drum lines.
    ASSERT_EQ(song.events.size(), 2 * std::size(hits));
    for (std::size_t hit = 0; hit < std::size(hits); ++hit) {
        const ToneEvent& thump = song.events[2 * hit];
        const ToneEvent& click = song.events[2 * hit + 1];
        EXPECT_DOUBLE_EQ(thump.start, hits[hit]) << "hit " << hit;
        EXPECT_DOUBLE_EQ(click.start, hits[hit]) << "hit " << hit;
        EXPECT_EQ(thump.waveform, Waveform::Triangle);
        EXPECT_EQ(click.waveform, Waveform::Noise);
        EXPECT_DOUBLE_EQ(thump.glide, 0.05);
        // A drum sounds for its own length= of 0.08 s, not for the 0.25 s or 0.5 s written after
        // K, which only sets the time to the next hit.
        EXPECT_DOUBLE_EQ(thump.gate, 0.08);
    }
}

TEST(SongScoreTest, ALoopingPieceEndsInSilence) {
    // The bass's half-second release is longer than half its last note: left whole, it would ring on past the
    // bar line and click when the loop starts again.
    const Composition song = readSong(R"(
        loop
        pattern A
        lead: | C5 4 E5 4 G5 4 C6 4 |
        bass: | C3 2. G2 4 |
        drums: | r 2 r 4 K 4 |
        end
        play A
    )");
    EXPECT_TRUE(song.loops);
    for (const ToneEvent& event : song.events) {
        // The last G2 starts at 1.5 s in a 0.5 s slot, so its release is cut to 0.25 s and it ends
        // right on the bar line. The 1e-9 takes up rounding in the sum.
        EXPECT_LE(event.start + event.gate + event.envelope.release, song.seconds + 1e-9) << event.fromHertz;
    }
    const auto samples = OggExporter::render(song);
    // Exactly one bar of samples: a tail after the bar would delay the start of the next round.
    EXPECT_EQ(samples.size(), 2u * OggExporter::kSampleRate);
}

// `body` follows the shared header, and `message` is a part of the expected error text.
struct BrokenSong {
    const char* body;
    const char* message;
};

TEST(SongScoreTest, MistakesNameTheirLine) {
    // Line numbers count the eight lines of the shared header.
    const BrokenSong cases[] = {
        {"pattern A\nlead: C4 4 | C4 2.\nend\nplay A\n", "test:10: bar line after 1"},
        {"pattern A\nlead: | C4 1 |\nbass: C2 2\nend\nplay A\n", "test:11: this voice lasts 2"},
        {"pattern A\nlead: C4 2\nend\nplay A\n", "test:11: pattern 'A' does not fill whole bars"},
        {"pattern A\nflute: C4 1\nend\n", "test:10: no instrument called 'flute'"},
        {"pattern A\ndrums: Z 1\nend\n", "test:10: no drum called 'Z'"},
        {"pattern A\nlead: C4 3\nend\n", "test:10: not a note length: '3'"},
        {"pattern A\nlead: H4 1\nend\n", "test:10: not a note: 'H4'"},
        {"pattern A\nlead: C4\nend\n", "test:10: 'C4' has no length"},
        {"pattern A\nlead: ( C4 4 x4\nend\n", "test:10: '(' without ')'"},
        {"pattern A\nlead: ( C4 4 ) 4\nend\n", "test:10: '( ... )' needs a repeat count like x4"},
        {"pattern A\nlead: C4 4 )\nend\n", "test:10: ')' without '('"},
        {"pattern A\nlead: C4 1\n", "test:9: pattern 'A' has no 'end'"},
        {"pattern A\nC4 1\nend\n", "test:10: expected a 'voice:' line"},
        {"pattern A\nlead: C4 1\nend\npattern A\n", "test:12: pattern 'A' is written twice"},
        {"play B\n", "test:9: no pattern called 'B'"},
        {"drum X noise length=0.1\n", "test:9: drum needs pitch= and length="},
        {"tempo 1000\n", "test:9: tempo must be between"},
        {"pattern A\nend\n", "test:10: pattern 'A' is empty"},
        {"", "a song needs 'song NAME' and at least one 'play'"},
    };
    for (const BrokenSong& c : cases) {
        try {
            readSong(c.body);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const RecipeError& error) {
            // Only a part of the message is compared, so wording after the listed text may change
            // freely.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "got '" << error.what() << "', wanted '" << c.message << "'";
        }
    }
}

TEST(SongScoreTest, PatternBeforeTempoIsRefused) {
    // Calls read() directly because the header in readSong() would already have set a tempo.
    EXPECT_THROW(SongScore::read("song A\npattern A\nend\n", "test"), RecipeError);
}

TEST(SongScoreTest, TheGameMusicReadsAndFitsItsScreens) {
    struct Piece {
        const char* file;
        double minSeconds;
        double maxSeconds;
        bool loops;
    };
    // Lengths are ranges, so a tune may be altered within them, but the loop flag has to match
    // exactly.
    const Piece pieces[] = {
        {"LevelTheme.txt", 40.0, 120.0, true},
        {"LevelComplete.txt", 2.5, 7.0, false},
        {"Victory.txt", 10.0, 17.0, false},
    };
    for (const Piece& piece : pieces) {
        std::ifstream file(std::string(PELLIMOR_SOUND_RECIPES) + "/music/" + piece.file);
        // Stops the whole test at a file that cannot be opened, before an empty text is read as a
        // song.
        ASSERT_TRUE(file) << piece.file;
        std::stringstream text;
        text << file.rdbuf();
        // The file's name is passed as the source name, so a mistake in the recipe is reported
        // with the file it stands in.
        const Composition song = SongScore::read(text.str(), piece.file);
        EXPECT_GE(song.seconds, piece.minSeconds) << piece.file;
        EXPECT_LE(song.seconds, piece.maxSeconds) << piece.file;
        EXPECT_EQ(song.loops, piece.loops) << piece.file;
    }
}
}  // namespace
