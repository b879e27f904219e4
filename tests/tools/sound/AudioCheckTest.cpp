/*
 * Encodes synthesised tones to Ogg files, runs AudioCheck over them and compares both the failure
 * count and the report text. The fixture gives each test a temporary folder of its own. There
 * tone() turns a level function into 16-bit samples, writeOgg() encodes them through OggExporter,
 * and check() runs a list of one entry and hands back the count and the printed lines. A file has
 * to be written before check() is called, unless its absence is the point. The last test turns to
 * OggExporter itself and its peak limit.
 */
#include "AudioCheck.h"

#include "OggExporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFullScale = 32767.0;

// A tone of the given length; `shape` gives the level of sample i out of n before scaling to 16 bits.
std::vector<sf::Int16> tone(double seconds, const std::function<double(std::size_t, std::size_t)>& shape) {
    const auto count = static_cast<std::size_t>(seconds * OggExporter::kSampleRate);
    std::vector<sf::Int16> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Clamping comes before the cast: a level of 1.6 is held at 1.0 and stored as 32767, while
        // 1.6 * 32767 = 52427 would not fit into 16 bits. This is also what gives the clipped case
        // its flat tops.
        samples[i] = static_cast<sf::Int16>(std::lround(std::clamp(shape(i, count), -1.0, 1.0) * kFullScale));
    }
    return samples;
}

// A clean 440 Hz note at half level that swells in and out, so it starts and ends at zero.
double cleanNote(std::size_t i, std::size_t count) {
    // Half a sine cycle spans the whole note: 0 at the first sample, 1 in the middle and nearly 0
    // at the last, since i stops at count - 1.
    const double window = std::sin(kTwoPi * 0.5 * static_cast<double>(i) / count);
    return 0.5 * window * std::sin(kTwoPi * 440.0 * i / OggExporter::kSampleRate);
}

class AudioCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders, which matters because TearDown() deletes the whole folder.
        folder = fs::temp_directory_path() / ("pellimor-sound-check-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void writeOgg(const std::string& name, const std::vector<sf::Int16>& samples) {
        ASSERT_TRUE(OggExporter::write(samples, (folder / name).string()));
    }
    int check(const std::string& name, double minSeconds, double maxSeconds, std::string& report) {
        std::ostringstream out;
        const int failures = AudioCheck({{name, minSeconds, maxSeconds}}).run(folder.string(), out);
        report = out.str();
        return failures;
    }

    fs::path folder;
};

TEST_F(AudioCheckTest, CleanFileOfTheRightLengthPasses) {
    writeOgg("Clean.ogg", tone(0.5, cleanNote));
    std::string report;
    EXPECT_EQ(check("Clean.ogg", 0.4, 0.6, report), 0) << report;
    // With a start position of 0, rfind() can match only at the very beginning, so the report has
    // to open with this line.
    EXPECT_EQ(report.rfind("ok    Clean.ogg: 0.500 s", 0), 0u) << report;
}

// `complaint` is a fragment to be found in the report, not the full line.
struct Fault {
    const char* name;
    double seconds;
    std::function<double(std::size_t, std::size_t)> shape;
    const char* complaint;
};

TEST_F(AudioCheckTest, EachFaultIsReported) {
    // Each sound has a single fault. The last three last 0.5 s, inside the wanted range, so their
    // length cannot be what fails them.
    const Fault faults[] = {
        {"TooShort.ogg", 0.2, cleanNote, "lasts 0.2 s, wanted 0.4 to 0.6 s"},
        {"TooLong.ogg", 0.8, cleanNote, "lasts 0.8 s, wanted 0.4 to 0.6 s"},
        {"Clipped.ogg", 0.5, [](std::size_t i, std::size_t count) { return 1.6 * cleanNote(i, count) / 0.5; },
         "clipped"},
        {"Offset.ogg", 0.5,
         [](std::size_t i, std::size_t count) {
             // Adds a half-sine hump of height 0.1. It moves the mean by about 0.064 (0.1 * 2 /
             // pi) yet is zero at both ends, so the silence check is not set off as well.
             return cleanNote(i, count) + 0.1 * std::sin(kTwoPi * 0.5 * static_cast<double>(i) / count);
         },
         "DC offset"},
        {"Clicks.ogg", 0.5,
         [](std::size_t i, std::size_t) { return 0.5 * std::cos(kTwoPi * 441.0 * i / OggExporter::kSampleRate); },
         "does not start and end in silence"},
    };
    for (const Fault& fault : faults) {
        writeOgg(fault.name, tone(fault.seconds, fault.shape));
        std::string report;
        EXPECT_EQ(check(fault.name, 0.4, 0.6, report), 1) << fault.name;
        EXPECT_NE(report.find(std::string("FAIL  ") + fault.name), std::string::npos) << report;
        EXPECT_NE(report.find(fault.complaint), std::string::npos) << report;
    }
}

TEST_F(AudioCheckTest, MissingAndUndecodableFilesFail) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before check() reads it.
    std::ofstream(folder / "Text.ogg") << "not a sound at all\n";
    std::string report;
    EXPECT_EQ(check("Absent.ogg", 0.0, 1.0, report), 1);
    EXPECT_NE(report.find("FAIL  Absent.ogg: missing"), std::string::npos) << report;
    EXPECT_EQ(check("Text.ogg", 0.0, 1.0, report), 1);
    EXPECT_NE(report.find("FAIL  Text.ogg: does not decode"), std::string::npos) << report;
}

TEST_F(AudioCheckTest, CountsEveryFailingFile) {
    writeOgg("Good.ogg", tone(0.5, cleanNote));
    std::ostringstream out;
    // Gone.ogg is missing, and the second Good.ogg entry wants at least 1.0 s from a 0.5 s file,
    // so two of the three entries fail. The same file may be listed twice, each time with its own
    // limits.
    const int failures =
        AudioCheck({{"Good.ogg", 0.4, 0.6}, {"Gone.ogg", 0.4, 0.6}, {"Good.ogg", 1.0, 2.0}}).run(folder.string(), out);
    EXPECT_EQ(failures, 2) << out.str();
}

TEST_F(AudioCheckTest, ExporterTurnsDownFilesTheEncoderMakesTooLoud) {
    // A full-height square wave decodes with ripple above full scale; the exporter must bring it under the limit.
    const auto square = tone(0.5, [](std::size_t i, std::size_t) {
        return std::fmod(i * 220.0 / OggExporter::kSampleRate, 1.0) < 0.5 ? 0.9 : -0.9;
    });
    const std::string path = (folder / "Square.ogg").string();
    ASSERT_TRUE(OggExporter::write(square, path));
    // Shows that the plain write really does exceed the limit, though the samples reach only 0.9.
    // Without this the checks below could pass with nothing turned down.
    EXPECT_GT(OggExporter::decodedPeak(path), 0.92);
    ASSERT_TRUE(OggExporter::writeWithinPeak(square, path, 0.92));
    const double peak = OggExporter::decodedPeak(path);
    EXPECT_LE(peak, 0.92);
    // The lower bound catches an exporter that meets the limit by making the sound far too quiet.
    EXPECT_GT(peak, 0.7);
}
}  // namespace
