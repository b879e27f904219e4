/*
 * Tests how the player's settings are found, read from a plain text file and written back. Most
 * tests make their own temporary folder, put a file there by hand or through save, load it into a
 * Settings object and compare its fields and the lines sent to the log. The damaged flag links the
 * two halves: load raises it on a line it cannot use, and the next save must then move the old
 * file aside before writing. A log stream gathers messages from each call it is passed to, so a
 * check for an empty log covers all the calls before it.
 */
#include "settings/KeyNames.h"
#include "settings/Settings.h"

#include "core/AtomicFile.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <SFML/Window/Keyboard.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder standing in for $XDG_CONFIG_HOME.
class TempFolder : public testing_support::TemporaryFolder {
public:
    TempFolder() : TemporaryFolder("pellimor-settings") {}
    // The temporary folder goes in as the first argument and null as the home, so the result lies
    // in a "pellimor" folder below it. That folder does not exist until writeFile, save or the
    // test itself makes it.
    std::string settingsFile() const { return Settings::pathFrom(path.c_str(), nullptr); }
};

// Makes the parent folders first, since opening a stream does not create them, and replaces what
// the file held. Binary mode keeps the bytes as given. The stream is a temporary, so it is flushed
// and closed by the end of the statement and a load right after sees the whole text.
void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

using testing_support::readFile;

using testing_support::linesOf;

// Moves the volumes, switches, speed and pacing away from the defaults, so that a value lost
// between save and load shows up as a difference. Rewind, endless lives and the other actions stay
// as they are, which is why the full text below shows them at their defaults. Changing a value
// here means changing that text too.
Settings changedSettings() {
    Settings settings;
    settings.musicVolume = 30;
    settings.effectsVolume = 0;
    settings.fullscreen = true;
    settings.ghost = false;
    settings.smoothMotion = false;
    settings.gameSpeed = 70;
    settings.framePacing = Settings::FramePacing::FrameLimit;
    settings.assists.invincible = true;
    // Both graces take the same number because the file has one line, jump_grace, for the two.
    // Different numbers could not both be read back.
    settings.assists.ledgeGraceSteps = 12;
    settings.assists.landingGraceSteps = 12;
    // The inner braces hold the two keys and the last value is the gamepad button, so this becomes
    // "key_jump = W, Space" and "button_jump = 3".
    settings.bindings.actions[Bindings::Jump] = {{sf::Keyboard::W, sf::Keyboard::Space}, 3};
    // An unused key slot and an unused button share the marker kNone, written as the word none:
    // "key_left = A, none" and "button_left = none".
    settings.bindings.actions[Bindings::Left] = {{sf::Keyboard::A, KeyNames::kNone}, KeyNames::kNone};
    settings.bindings.actions[Bindings::Pause] = {{sf::Keyboard::P, sf::Keyboard::Escape}, 9};
    return settings;
}

}  // namespace

// The first argument is the configuration folder and the second the home folder, which is used
// with "/.config" added when the first cannot be.
TEST(SettingsPath, FollowsTheXdgRules) {
    EXPECT_EQ(Settings::pathFrom("/cfg", "/home/pem"), "/cfg/pellimor/settings.ini");
    EXPECT_EQ(Settings::pathFrom(nullptr, "/home/pem"), "/home/pem/.config/pellimor/settings.ini");
    // An empty variable counts as an unset one; otherwise the path would start at the root of the
    // disk.
    EXPECT_EQ(Settings::pathFrom("", "/home/pem"), "/home/pem/.config/pellimor/settings.ini");
    // A relative XDG_CONFIG_HOME is to be ignored.
    EXPECT_EQ(Settings::pathFrom("cfg", "/home/pem"), "/home/pem/.config/pellimor/settings.ini");
    // With neither folder there is no place for the file, and the empty path says so. Saving to
    // that path is tried in NoHomeAtAllIsOneWarningOnSaving.
    EXPECT_EQ(Settings::pathFrom(nullptr, nullptr), "");
}

// Having no file yet is an ordinary state, not damage, so nothing is logged. The values checked
// here are the defaults that other tests rely on when they expect a line to have changed nothing.
TEST(Settings, AMissingFileGivesTheDefaultsSilently) {
    TempFolder folder;
    Settings settings;
    std::ostringstream log;
    settings.load(folder.settingsFile(), log);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(settings.musicVolume, 100);
    EXPECT_EQ(settings.effectsVolume, 100);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.ghost);
    EXPECT_TRUE(settings.smoothMotion);
    EXPECT_EQ(settings.gameSpeed, 100);
    EXPECT_EQ(settings.framePacing, Settings::FramePacing::VerticalSync);
    EXPECT_EQ(settings.bindings, Bindings::defaults());
    EXPECT_FALSE(fs::exists(folder.settingsFile()));  // reading writes nothing
}

TEST(Settings, WhatIsSavedReadsBackTheSame) {
    TempFolder folder;
    Settings saved = changedSettings();
    std::ostringstream log;
    ASSERT_TRUE(saved.save(folder.settingsFile(), log)) << log.str();
    EXPECT_EQ(log.str(), "");

    // A fresh object holds the defaults, so the changed values below can come from nowhere but the
    // file.
    Settings read;
    read.load(folder.settingsFile(), log);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(read.musicVolume, 30);
    EXPECT_EQ(read.effectsVolume, 0);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_FALSE(read.ghost);
    EXPECT_FALSE(read.smoothMotion);
    EXPECT_EQ(read.gameSpeed, 70);
    EXPECT_EQ(read.framePacing, Settings::FramePacing::FrameLimit);
    EXPECT_EQ(read.bindings, saved.bindings);
    EXPECT_EQ(read.assists, saved.assists);
    EXPECT_FALSE(read.damaged);
    // The file is the documented plain text, and only it is left in the folder: the temporary file was renamed.
    const std::string text = readFile(folder.settingsFile());
    // Each searched line ends in its newline, so a longer value with the same beginning would not
    // match.
    EXPECT_NE(text.find("music_volume = 30\n"), std::string::npos) << text;
    EXPECT_NE(text.find("smooth_motion = off\n"), std::string::npos) << text;
    EXPECT_NE(text.find("game_speed = 70\n"), std::string::npos) << text;
    EXPECT_NE(text.find("key_jump = W, Space\n"), std::string::npos) << text;
    EXPECT_NE(text.find("button_left = none\n"), std::string::npos) << text;
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(folder.settingsFile()).parent_path())) {
        ++entries;
    }
    // One entry means the settings file alone: neither a temporary file nor a ".damaged" copy was
    // left beside it.
    EXPECT_EQ(entries, 1);
}

// Two saves with different values go to the same path. Comparing the whole text, not single lines,
// would reveal anything left over from the first.
TEST(Settings, SavingAgainReplacesTheFileWhole) {
    TempFolder folder;
    std::ostringstream log;
    ASSERT_TRUE(changedSettings().save(folder.settingsFile(), log));
    Settings defaults;
    ASSERT_TRUE(defaults.save(folder.settingsFile(), log));
    EXPECT_EQ(readFile(folder.settingsFile()), defaults.text());
}

// Each frame pacing is written as its word and read back as itself, whatever was there before.
TEST(Settings, EveryFramePacingReadsBackAsItself) {
    const struct {
        Settings::FramePacing mode;
        const char* line;
    } cases[] = {{Settings::FramePacing::VerticalSync, "frame_pacing = vsync\n"},
                 {Settings::FramePacing::FrameLimit, "frame_pacing = limit\n"},
                 {Settings::FramePacing::Off, "frame_pacing = off\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TempFolder folder;
        Settings saved;
        saved.framePacing = c.mode;
        std::ostringstream log;
        ASSERT_TRUE(saved.save(folder.settingsFile(), log)) << log.str();
        EXPECT_NE(readFile(folder.settingsFile()).find(c.line), std::string::npos);
        // Loads the same file over each of the three starting modes, nine loads in all. A load
        // that skipped the line would pass when the starting mode happened to match and fail for
        // the other two.
        for (const auto& before : cases) {
            Settings read;
            read.framePacing = before.mode;
            read.load(folder.settingsFile(), log);
            EXPECT_EQ(read.framePacing, c.mode);
        }
        EXPECT_EQ(log.str(), "");
    }
}

// The file the game writes, byte for byte: players keep it and edit it, so its text is part of the game.
TEST(Settings, TheFileIsTheDocumentedTextByteForByte) {
    // Compares text() directly, without a disk. The comment lines count as much as the values, so
    // any rewording in Settings has to be repeated here, down to the blank after the equals sign
    // of an empty list.
    EXPECT_EQ(
        changedSettings().text(),
        "# Pellimor's settings, written by the game when its options screen closes. One \"key = value\" a line;\n"
        "# lines starting with # are ignored. A line the game cannot use keeps its default.\n"
        "#\n"
        "# Volumes: a whole ten from 0 (silent) to 100 (as the game was mixed).\n"
        "music_volume = 30\n"
        "effects_volume = 0\n"
        "# on or off. The --fullscreen option starts in fullscreen for one run whatever this says.\n"
        "fullscreen = on\n"
        "# on or off: race against the ghost of the best run in a time attack.\n"
        "ghost = off\n"
        "# on or off: frames drawn between the game's steps show what moves part of the way, evenly at any\n"
        "# refresh rate; off, each frame shows the last step.\n"
        "smooth_motion = off\n"
        "# Percent of the normal speed the game runs at: a whole ten from 50 to 100. A time attack run slower\n"
        "# than 100 is never kept as a best.\n"
        "game_speed = 70\n"
        "# on or off: holding the rewind action goes back up to 30 seconds in a level (never in a time attack).\n"
        "rewind = on\n"
        "# vsync: frames in step with the display's refresh where it offers that, and never more a second than its\n"
        "# rate; limit: as many frames a second as the display's rate (60 when it cannot be told), by the game's\n"
        "# own clock; off: as many as the machine can draw.\n"
        "frame_pacing = limit\n"
        "#\n"
        "# The indexes of worlds the \"get worlds\" screen reads: https addresses separated by blanks, at most 8.\n"
        "# An index is read only when its signature (ADDRESS.sig) is by one of the world_index_keys.\n"
        "world_indexes = \n"
        "# The public keys trusted to sign those indexes, as their publishers give them.\n"
        "world_index_keys = \n"
        "# A PEM file of certificate authorities to trust for the indexes' hosts instead of the system's (for a\n"
        "# host of your own); empty for the system's.\n"
        "world_index_ca = \n"
        "#\n"
        "# Assists, each on or off: enemies and falls cost no life; the lives never run out. A level finished\n"
        "# with one on is marked so in the level select, and a time attack with one on is never a best.\n"
        "invincible = on\n"
        "endless_lives = off\n"
        "# Steps (240 a second) a jump still counts after walking off a ledge, and before landing; 0 as designed.\n"
        "jump_grace = 12\n"
        "#\n"
        "# Keys of each action: one or two key names (A to Z, Num0 to Num9, Left, Right, Up, Down, Space, Enter,\n"
        "# Escape, F1 to F15, LShift, ...), separated by a comma, or none. Gamepad buttons by number (0 is the\n"
        "# south face button, 7 Start on the common layout), or none; the D-pad and stick always steer.\n"
        "key_left = A, none\n"
        "key_right = Right, none\n"
        "key_jump = W, Space\n"
        "key_crouch = Down, none\n"
        "key_pause = P, Escape\n"
        "key_restart = F5, R\n"
        "key_rewind = LShift, none\n"
        "button_left = none\n"
        "button_right = none\n"
        "button_jump = 3\n"
        "button_crouch = none\n"
        "button_pause = 9\n"
        "button_restart = 6\n"
        "button_rewind = 4\n");
}

// The grace a file names is both graces, any number of steps up to the longest (a player may edit the file).
TEST(Settings, TheJumpGraceIsBothGraces) {
    TempFolder folder;
    // The value 24 is the longest grace allowed, a tenth of a second at 240 steps a second. The
    // table of damaged lines holds the other side of the limit, 25, which is refused.
    writeFile(folder.settingsFile(), "jump_grace = 24\nendless_lives = on\n");
    Settings settings;
    std::ostringstream log;
    settings.load(folder.settingsFile(), log);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(settings.assists.ledgeGraceSteps, Assists::kMaxGraceSteps);
    EXPECT_EQ(settings.assists.landingGraceSteps, Assists::kMaxGraceSteps);
    EXPECT_TRUE(settings.assists.endlessLives);
    // A switch the file does not name keeps its default, even when its neighbour among the assists
    // is set.
    EXPECT_FALSE(settings.assists.invincible);
}

TEST(Settings, ACommentAfterAValueIsIgnored) {
    TempFolder folder;
    // The blanks before the # must go along with the comment, or "30   " and "W " would have to be
    // understood as a number and a key name.
    writeFile(folder.settingsFile(), "music_volume = 30   # quieter\nkey_jump = W # and only W\n");
    Settings settings;
    std::ostringstream log;
    settings.load(folder.settingsFile(), log);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(settings.musicVolume, 30);
    EXPECT_EQ(settings.bindings.actions[Bindings::Jump].keys[0], sf::Keyboard::W);
    // A single name fills the first slot and leaves the second at none.
    EXPECT_EQ(settings.bindings.actions[Bindings::Jump].keys[1], KeyNames::kNone);
}

struct DamagedCase {
    const char* name;
    std::string line;        // put in the middle of a good file, as its line 3
    std::string mentioning;  // the warning names this
    // GoogleTest finds this function by the type of its argument and uses it to print the
    // parameter. Without it, a failure would show the struct as raw bytes.
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

// Holds no state of its own; it gives TEST_P and the table of cases below a common name and
// parameter type.
class DamagedLine : public testing::TestWithParam<DamagedCase> {};

// Every faulty line keeps its default, is named with the file and line in one warning, and spoils nothing else.
TEST_P(DamagedLine, KeepsItsDefaultAndWarnsOnce) {
    // Each case builds a file of four lines: two good ones, the faulty one, then another good one.
    // The good line after it proves that reading goes on past the fault.
    const DamagedCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.settingsFile();
    // The music volume is set before the faulty line, to a value no clamp of any faulty volume would give: a line
    // out of range keeps what was there, it is not pulled into the range.
    writeFile(path,
              "music_volume = 30\n"
              "ghost = off\n" +
                  c.line +
                  "\n"
                  "effects_volume = 40\n");
    Settings settings;
    std::ostringstream log;
    settings.load(path, log);
    const std::vector<std::string> warnings = linesOf(log.str());
    // Stops the test here unless there is exactly one warning, since the lines below index into
    // the list.
    ASSERT_EQ(warnings.size(), 1u) << log.str();
    // Lines are counted from 1, so the faulty line, after the music volume and the ghost, is
    // reported as "<path>:3: ".
    EXPECT_NE(warnings[0].find(path + ":3: "), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.mentioning), std::string::npos) << warnings[0];
    EXPECT_TRUE(settings.damaged);
    // The line around it were read; the faulty one kept its default.
    EXPECT_FALSE(settings.ghost);
    EXPECT_EQ(settings.effectsVolume, 40);
    // Clamping would turn 150 into 100 and -10 into 0, and rounding 55 would give 50 or 60. A 30
    // here therefore means that the faulty line was dropped as a whole.
    EXPECT_EQ(settings.musicVolume, 30);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.smoothMotion);
    EXPECT_EQ(settings.gameSpeed, 100);
    EXPECT_EQ(settings.framePacing, Settings::FramePacing::VerticalSync);
    // A list of keys is taken whole or not at all: "Up, Trampoline" must not leave Up bound to the
    // jump just because its first name was good.
    EXPECT_EQ(settings.bindings, Bindings::defaults());
    EXPECT_EQ(settings.assists, Assists());
}

// Many cases sit close to a rule's edge: speeds of 40 and 110 around the range 50 to 100, a grace
// of 25 against a longest of 24, and "VSync" against the lower-case word. The long line is 315
// characters and must be reported for its length, not its number. The garbage is given with its
// length of 5 bytes. The generator at the end turns each name into part of the test's name, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Settings, DamagedLine,
                         testing::Values(DamagedCase{"VolumeTooHigh", "music_volume = 150", "music_volume"},
                                         DamagedCase{"VolumeNegative", "music_volume = -10", "music_volume"},
                                         DamagedCase{"VolumeNotATen", "music_volume = 55", "music_volume"},
                                         DamagedCase{"VolumeNotANumber", "music_volume = loud", "music_volume"},
                                         DamagedCase{"OnOffWord", "fullscreen = maybe", "fullscreen"},
                                         DamagedCase{"SmoothMotionWord", "smooth_motion = very", "smooth_motion"},
                                         DamagedCase{"GameSpeedBelowHalf", "game_speed = 40", "game_speed"},
                                         DamagedCase{"GameSpeedAboveFull", "game_speed = 110", "game_speed"},
                                         DamagedCase{"GameSpeedNotATen", "game_speed = 75", "game_speed"},
                                         DamagedCase{"FramePacingWord", "frame_pacing = sometimes", "frame_pacing"},
                                         DamagedCase{"FramePacingCase", "frame_pacing = VSync", "frame_pacing"},
                                         DamagedCase{"InvincibleWord", "invincible = always", "invincible"},
                                         DamagedCase{"EndlessLivesWord", "endless_lives = yes", "endless_lives"},
                                         DamagedCase{"GracePastTheLongest", "jump_grace = 25", "jump_grace"},
                                         DamagedCase{"GraceNegative", "jump_grace = -6", "jump_grace"},
                                         DamagedCase{"UnknownKey", "colour = blue", "colour"},
                                         DamagedCase{"UnknownAction", "key_fly = F", "key_fly"},
                                         DamagedCase{"NoEqualsSign", "music_volume 50", "key = value"},
                                         DamagedCase{"UnknownKeyName", "key_jump = Up, Trampoline", "key_jump"},
                                         DamagedCase{"ThreeKeys", "key_jump = Up, Space, W", "key_jump"},
                                         DamagedCase{"ButtonPastTheCount", "button_jump = 32", "button_jump"},
                                         DamagedCase{"ButtonNotANumber", "button_jump = south", "button_jump"},
                                         DamagedCase{"LongLine", "music_volume = " + std::string(300, '1'), "too long"},
                                         DamagedCase{"BinaryGarbage", std::string("\x01\xff\xfe=\x80", 5), ":3:"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, AFileOfGarbageWarnsAboutTheFirstLinesAndCountsTheRest) {
    TempFolder folder;
    std::string garbage;
    // Five lines more than the limit, so that the count in the closing message is known whatever
    // the limit is.
    for (int i = 0; i < Settings::kMaxWarnings + 5; ++i) {
        garbage += "nonsense\n";
    }
    writeFile(folder.settingsFile(), garbage);
    Settings settings;
    std::ostringstream log;
    settings.load(folder.settingsFile(), log);
    const std::vector<std::string> warnings = linesOf(log.str());
    // The limit's worth of single warnings plus one closing line that counts the other five. This
    // keeps a file of the wrong kind from flooding the log.
    ASSERT_EQ(warnings.size(), static_cast<std::size_t>(Settings::kMaxWarnings) + 1);
    EXPECT_NE(warnings.back().find("5 more lines"), std::string::npos) << warnings.back();
    EXPECT_EQ(settings.musicVolume, 100);
}

TEST(Settings, AnUnreadableFileIsOneWarningAndTheDefaults) {
    TempFolder folder;
    // A folder cannot be read as a file by any user, while taking away read permission would not
    // stop root. Unlike a missing file, this has to give a warning.
    fs::create_directories(folder.settingsFile());  // a folder where the file should be
    Settings settings;
    std::ostringstream log;
    settings.load(folder.settingsFile(), log);
    const std::vector<std::string> warnings = linesOf(log.str());
    ASSERT_EQ(warnings.size(), 1u) << log.str();
    EXPECT_NE(warnings[0].find("cannot read " + folder.settingsFile()), std::string::npos) << warnings[0];
    EXPECT_EQ(settings.bindings, Bindings::defaults());
}

// Follows a damaged file through load and save: the player's text must survive under another name
// before the new file takes its place.
TEST(Settings, SavingOverADamagedFileSetsItAsideFirst) {
    TempFolder folder;
    const std::string path = folder.settingsFile();
    const std::string damaged = "music_volume = 70\nthis is not a setting\n";
    writeFile(path, damaged);
    Settings settings;
    std::ostringstream log;
    settings.load(path, log);
    // The save below moves the old file because of this flag, so without it the rest of the test
    // would show nothing.
    ASSERT_TRUE(settings.damaged);
    ASSERT_TRUE(settings.save(path, log));
    EXPECT_EQ(readFile(path + ".damaged"), damaged);
    EXPECT_NE(log.str().find("kept the damaged"), std::string::npos) << log.str();
    Settings again;
    again.load(path, log);
    // The 70 came from the good line of the damaged file, was kept in the object and was then
    // written to the new file. The new file holds no faulty line, so it reads back undamaged.
    EXPECT_EQ(again.musicVolume, 70);
    EXPECT_FALSE(again.damaged);

    // A second damaged file does not take the first one's place.
    writeFile(path, "nonsense\n");
    Settings third;
    third.load(path, log);
    ASSERT_TRUE(third.save(path, log));
    EXPECT_EQ(readFile(path + ".damaged"), damaged);
    // The name ".damaged" is already taken, so the second file gets a number. Writing over the
    // first would lose the only copy of what the player had typed.
    EXPECT_EQ(readFile(path + ".damaged-2"), "nonsense\n");
}

namespace {

// A disk on which the damaged file cannot be moved aside, as a file system that refuses the rename would: nothing
// else makes a rename fail for root, whom the tests run as.
class NoSettingAside : public AtomicFile {
protected:
    // Refuses only a move to a name containing ".damaged" and passes others on. A save that
    // wrongly went ahead could thus still put its new file in place, and the test would notice the
    // change. The error text set here is expected again, in brackets, in the warning.
    bool moveFile(const std::string& from, const std::string& to, std::string& error) override {
        if (to.find(".damaged") != std::string::npos) {
            error = "Read-only file system";
            return false;
        }
        return AtomicFile::moveFile(from, to, error);
    }
};

}  // namespace

TEST(Settings, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    TempFolder folder;
    const std::string path = folder.settingsFile();
    const std::string damaged = "music_volume = 70\nthis is not a setting\n";
    writeFile(path, damaged);
    Settings settings;
    std::ostringstream log;
    settings.load(path, log);
    ASSERT_TRUE(settings.damaged);
    // Changes a value after loading, so that there is something to lose and the check at the end
    // can tell this run's choice from the file's contents.
    settings.effectsVolume = 20;
    NoSettingAside disk;
    // Settings gets a pointer to the disk object, which must therefore live until the writer is
    // changed back below.
    settings.setWriter(&disk);
    // Empties the log of the warning from load, so that the comparison below sees what save alone
    // reports.
    log.str("");
    EXPECT_FALSE(settings.save(path, log));
    EXPECT_EQ(readFile(path), damaged);
    EXPECT_EQ(linesOf(log.str()),
              std::vector<std::string>{"pellimor: settings: cannot set the damaged " + path +
                                       " aside (Read-only file system); not saved, the settings stay for this run"});
    // Nothing else was left in the folder, and the settings of this run are the ones the player chose.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        ++entries;
    }
    // The single entry is the damaged file itself, so the refused save left no temporary file
    // behind.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(settings.musicVolume, 70);
    EXPECT_EQ(settings.effectsVolume, 20);
    // The flag stays up after a failed save, because the file on disk is still the damaged one and
    // the next save must again set it aside first.
    EXPECT_TRUE(settings.damaged);

    // Once the file can move, the next save sets it aside and writes the settings.
    settings.setWriter(nullptr);
    // With the null writer the move succeeds, and the same object can be saved without being
    // loaded again.
    EXPECT_TRUE(settings.save(path, log));
    EXPECT_EQ(readFile(path + ".damaged"), damaged);
    EXPECT_EQ(readFile(path), settings.text());
}

TEST(Settings, AnUnwritableFolderIsOneWarningAndTheOldFileStays) {
    TempFolder folder;
    // A plain file where the game's folder should be: no one, not even root, can make a folder there.
    writeFile((folder.path / "pellimor").string(), "in the way\n");
    Settings settings = changedSettings();
    std::ostringstream log;
    // The settings were never loaded, so no damaged file is involved: the failure comes from
    // making the folder or writing into it.
    EXPECT_FALSE(settings.save(folder.settingsFile(), log));
    const std::vector<std::string> warnings = linesOf(log.str());
    ASSERT_EQ(warnings.size(), 1u) << log.str();
    EXPECT_NE(warnings[0].find("cannot write"), std::string::npos) << warnings[0];
    EXPECT_EQ(readFile((folder.path / "pellimor").string()), "in the way\n");

    // Reading from there is the defaults with one warning too, never a crash.
    Settings read;
    std::ostringstream readLog;
    read.load(folder.settingsFile(), readLog);
    // Allows no warning or one, so the test leaves open whether a path leading through a plain
    // file counts as missing or as unreadable.
    EXPECT_LE(linesOf(readLog.str()).size(), 1u);
    EXPECT_EQ(read.musicVolume, 100);
}

// A settings file kept in a dotfiles folder and linked from the game's: a save changes the real file and the link
// stays; once the player makes the real file read-only, a save keeps it and says why in one line.
TEST(Settings, AFileKeptElsewhereStaysALinkAndAReadOnlyOneIsKept) {
    TempFolder folder;
    const std::string path = folder.settingsFile();
    const fs::path real = folder.path / "dotfiles" / "settings.ini";
    writeFile(real.string(), "# mine\n");
    fs::create_directories(fs::path(path).parent_path());
    // The target comes first and the link second. The folder for the link has to exist already,
    // hence the call before.
    fs::create_symlink(real, path);
    const Settings changed = changedSettings();
    std::ostringstream log;
    ASSERT_TRUE(Settings(changed).save(path, log)) << log.str();
    // Renaming a new file onto the link's own path would replace the link by a plain file and
    // leave the real one stale. The save has to follow the link first.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(readFile(real), changed.text());

    // Replaces all the permissions, leaving read for everyone and write for no one. The folder
    // stays writable, so a rename could still replace the file, and root may write regardless. The
    // refusal has to come from looking at the file's permissions, not from waiting for an error.
    fs::permissions(real, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Saves the defaults, whose text differs from the changed settings, so a write that got
    // through would be seen in the next check.
    EXPECT_FALSE(Settings().save(path, log));
    EXPECT_EQ(readFile(real), changed.text());
    EXPECT_TRUE(fs::is_symlink(path));
    const std::vector<std::string> warnings = linesOf(log.str());
    // The log was not emptied between the two saves, so one line also means that the first save,
    // through the link, was silent.
    ASSERT_EQ(warnings.size(), 1u) << log.str();
    EXPECT_NE(warnings[0].find("read-only"), std::string::npos) << warnings[0];
}

TEST(Settings, NoHomeAtAllIsOneWarningOnSaving) {
    Settings settings;
    std::ostringstream log;
    // An empty path must fail with a message and not be tried as a file name.
    EXPECT_FALSE(settings.save("", log));
    EXPECT_EQ(linesOf(log.str()).size(), 1u);
}

// The "get worlds" screen's indexes and keys: lists on one line each, which may run past an ordinary setting's
// length, read back as written; a list that cannot be used keeps what was there.
TEST(Settings, TheWorldIndexListsReadBackAndRefuseWhatIsNoAddressOrKey) {
    const std::string key = "Zo4Kz2ibHE25mwDbhvGZk2yoqdYSFcbWQzjVykRruu8=";
    std::vector<std::string> addresses;
    // Fills the list to its limit. With the eight addresses the settings text allows, each 55
    // characters long, the line comes to 463 characters with its key and blanks. That is more than
    // the 315 refused as too long for a volume, so these lists need a larger limit.
    for (std::size_t i = 0; i < Settings::kMaxListItems; ++i) {
        addresses.push_back("https://worlds" + std::to_string(i) + ".example/some/long/path/to/the/index.txt");
    }
    TempFolder folder;
    Settings saved;
    saved.worldIndexes = addresses;
    // The same key twice must come back as two entries: a list is kept as written, duplicates
    // included.
    saved.worldIndexKeys = {key, key};
    saved.worldIndexAuthorities = "/etc/pellimor/hosts.pem";
    std::ostringstream log;
    ASSERT_TRUE(saved.save(folder.settingsFile(), log)) << log.str();
    Settings read;
    read.load(folder.settingsFile(), log);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(read.worldIndexes, addresses);
    EXPECT_EQ(read.worldIndexKeys, saved.worldIndexKeys);
    EXPECT_EQ(read.worldIndexAuthorities, "/etc/pellimor/hosts.pem");

    std::string nineAddresses;
    // Counts up to and including the limit, which gives one address too many. Each one is a proper
    // https address, so the number of them is the sole reason to refuse the line.
    for (std::size_t i = 0; i <= Settings::kMaxListItems; ++i) {
        nineAddresses += "https://a" + std::to_string(i) + ".example/index.txt ";
    }
    // Each line breaks one rule. Cutting the first character makes the key too short; adding "!"
    // restores its length, so that the character itself must be noticed.
    const struct {
        const char* what;
        std::string line;
    } refused[] = {
        {"plain http", "world_indexes = http://worlds.example/index.txt"},
        {"a path", "world_indexes = /home/me/index.txt"},
        {"more than the most", "world_indexes = " + nineAddresses},
        {"a key too short", "world_index_keys = " + key.substr(1)},
        {"a key with other characters", "world_index_keys = " + key.substr(1) + "!"},
        {"a relative authorities file", "world_index_ca = hosts.pem"},
    };
    for (const auto& each : refused) {
        SCOPED_TRACE(each.what);
        writeFile(folder.settingsFile(), each.line + "\n");
        // Starts from a copy of the saved lists, not from an empty object, so a list wrongly
        // cleared or partly replaced would differ from what was there.
        Settings kept = saved;
        std::ostringstream warnings;
        kept.load(folder.settingsFile(), warnings);
        EXPECT_NE(warnings.str().find("keeping the default"), std::string::npos) << warnings.str();
        // All three settings are compared in each case, which also shows that refusing one of them
        // leaves the other two alone.
        EXPECT_EQ(kept.worldIndexes, addresses);
        EXPECT_EQ(kept.worldIndexKeys, saved.worldIndexKeys);
        EXPECT_EQ(kept.worldIndexAuthorities, saved.worldIndexAuthorities);
    }
}
