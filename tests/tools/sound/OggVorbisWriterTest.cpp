#include "OggVorbisWriter.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>

namespace {
constexpr unsigned kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// What the checkers read of an Ogg page: its flags, granule position and serial number.
struct Page {
    std::uint8_t flags;
    std::int64_t granule;
    std::uint32_t serial;
};
constexpr std::uint8_t kBeginsStream = 0x02;
constexpr std::uint8_t kEndsStream = 0x04;

template <typename T>
T littleEndian(const std::string& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return static_cast<T>(value);
}

// Walks the pages of an Ogg stream by their headers; stops (with a failure) at anything that is not a page.
std::vector<Page> pagesOf(const std::string& bytes) {
    constexpr std::size_t kHeaderSize = 27;
    std::vector<Page> pages;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.compare(at, 4, "OggS") != 0 || at + kHeaderSize > bytes.size()) {
            ADD_FAILURE() << "no page at byte " << at;
            break;
        }
        const auto segments = static_cast<unsigned char>(bytes[at + 26]);
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s) {
            body += static_cast<unsigned char>(bytes[at + kHeaderSize + s]);
        }
        pages.push_back({static_cast<std::uint8_t>(bytes[at + 5]), littleEndian<std::int64_t>(bytes, at + 6),
                         littleEndian<std::uint32_t>(bytes, at + 14)});
        at += kHeaderSize + segments + body;
    }
    return pages;
}

std::vector<sf::Int16> note(std::size_t count) {
    std::vector<sf::Int16> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<sf::Int16>(std::lround(12000.0 * std::sin(kTwoPi * 440.0 * i / kRate)));
    }
    return samples;
}

std::string encode(const std::vector<sf::Int16>& samples) {
    std::ostringstream out;
    EXPECT_TRUE(OggVorbisWriter::encode(samples, kRate, "Test", out));
    return out.str();
}

// Lengths around the encoder's chunk and block sizes: one sample, exactly one chunk, a short effect, a second and
// a bit.
class OggVorbisWriterLengthTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(OggVorbisWriterLengthTest, PagesCarryTheGranulePositionsThatCheckersExpect) {
    const std::vector<sf::Int16> samples = note(GetParam());
    const std::vector<Page> pages = pagesOf(encode(samples));
    ASSERT_GE(pages.size(), 3u);  // two header pages, then audio

    EXPECT_EQ(pages.front().flags & kBeginsStream, kBeginsStream);
    // The headers stand on pages of their own, with granule position 0; every audio page after them counts the
    // samples it completes, never 0 and never going back.
    EXPECT_EQ(pages[0].granule, 0);
    EXPECT_EQ(pages[1].granule, 0);
    std::int64_t previous = 0;
    for (std::size_t i = 2; i < pages.size(); ++i) {
        EXPECT_GT(pages[i].granule, 0) << "page " << i;
        EXPECT_GE(pages[i].granule, previous) << "page " << i;
        previous = pages[i].granule;
        EXPECT_EQ(pages[i].serial, static_cast<std::uint32_t>(OggVorbisWriter::kSerialNumber));
    }
    // The last page ends the stream at exactly the last sample, so the decoder trims the final block to it.
    EXPECT_EQ(pages.back().flags & kEndsStream, kEndsStream);
    EXPECT_EQ(pages.back().granule, static_cast<std::int64_t>(samples.size()));
}

TEST_P(OggVorbisWriterLengthTest, DecodesToTheSameNumberOfSamples) {
    const std::vector<sf::Int16> samples = note(GetParam());
    const std::string bytes = encode(samples);
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(file.getSampleRate(), kRate);
    EXPECT_EQ(file.getChannelCount(), 1u);
    EXPECT_EQ(file.getSampleCount(), samples.size());
}

INSTANTIATE_TEST_SUITE_P(Lengths, OggVorbisWriterLengthTest, ::testing::Values(1u, 1024u, 1235u, 44101u));

TEST(OggVorbisWriterTest, SameSamplesGiveTheSameBytes) {
    const std::vector<sf::Int16> samples = note(10000);
    const std::string first = encode(samples);
    EXPECT_EQ(first, encode(samples));

    std::vector<sf::Int16> changed = samples;
    changed[5000] = static_cast<sf::Int16>(changed[5000] + 2000);
    EXPECT_NE(first, encode(changed));
}

TEST(OggVorbisWriterTest, AnUnwritableFileIsRefused) {
    EXPECT_FALSE(OggVorbisWriter::write(note(100), kRate, "/nonexistent-folder/x.ogg"));
}
}  // namespace
