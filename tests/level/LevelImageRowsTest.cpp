// A level picture read a row at a time gives the markers the image library's whole decode gives, for every kind of
// PNG a level maker's program may write; what it cannot read that way it leaves to the library.

#include "level/LevelImageRows.h"

#include "level/LevelMarkers.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

std::vector<LevelMarkers::Marker> wholeDecode(const std::string& bytes) {
    sf::Image image;
    std::vector<LevelMarkers::Marker> markers;
    if (image.loadFromMemory(bytes.data(), bytes.size())) {
        LevelMarkers::scan(image, markers);
    }
    return markers;
}

void expectSameMarkers(const std::vector<LevelMarkers::Marker>& rows, const std::vector<LevelMarkers::Marker>& whole) {
    ASSERT_EQ(rows.size(), whole.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].x, whole[i].x) << "marker " << i;
        EXPECT_EQ(rows[i].y, whole[i].y) << "marker " << i;
        EXPECT_EQ(rows[i].row, whole[i].row) << "marker " << i;
    }
}

TEST(LevelImageRows, TheShippedLevelGivesTheWholeDecodesMarkers) {
    const std::string bytes = readFile("Assets/Sprites/Tile Maps/1-1.png");
    std::vector<LevelMarkers::Marker> rows;
    unsigned width = 0;
    unsigned height = 0;
    ASSERT_TRUE(LevelImageRows::scan(bytes, rows, width, height));
    EXPECT_EQ(width, 11637u);
    EXPECT_EQ(height, 768u);
    EXPECT_GT(rows.size(), 500u);
    expectSameMarkers(rows, wholeDecode(bytes));
}

// A small level with a marker of many rows of the colour table, one more than half see-through, one in the row of
// a block it follows, and plain colours between, written by an image program in each of its PNG kinds.
TEST(LevelImageRows, EveryKindOfPngGivesTheWholeDecodesMarkers) {
    TemporaryFolder folder;
    sf::Image level;
    level.create(300, 40, sf::Color::Transparent);
    const struct {
        unsigned x;
        unsigned y;
        sf::Color colour;
    } pixels[] = {
        {0, 30, sf::Color::Black},  {55, 30, sf::Color::White}, {110, 30, sf::Color::Yellow}, {120, 30, sf::Color::Red},
        {170, 5, sf::Color::Blue},  {200, 10, {0, 255, 0}},     {10, 12, {160, 100, 0}},      {20, 12, {0, 255, 170}},
        {30, 2, {85, 85, 85, 128}}, {40, 2, {85, 170, 85}},     {250, 20, {118, 118, 118}},   {290, 39, {12, 34, 56}},
        {299, 0, {0, 255, 200}},
    };
    for (const auto& pixel : pixels) {
        level.setPixel(pixel.x, pixel.y, pixel.colour);
    }
    const std::string original = (folder.path / "level.png").string();
    ASSERT_TRUE(level.saveToFile(original));
    const struct {
        const char* name;
        const char* options;  // the image program's, for the kind written
        bool rowByRow;        // read a row at a time; else left to the image library
    } kinds[] = {
        {"RGBA", "PNG32:", true},
        {"RGB", "PNG24:", true},
        {"palette", "PNG8:", false},
        {"RGB, nothing see-through", "-alpha off PNG24:", true},
        {"16 bits", "PNG64:", true},
        {"grey", "-colorspace Gray PNG:", true},
        {"grey and alpha", "-colorspace Gray -alpha on PNG:", true},
        {"interlaced", "-interlace PNG PNG32:", false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string made = (folder.path / (std::string("made-") + kind.name + ".png")).string();
        std::string options = kind.options;
        const std::string::size_type colon = options.rfind(' ');
        const std::string prefix = colon == std::string::npos ? options : options.substr(colon + 1);
        const std::string flags = colon == std::string::npos ? "" : options.substr(0, colon);
        const std::string command = "convert '" + original + "' " + flags + " '" + prefix + made + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string bytes = readFile(made);
        std::vector<LevelMarkers::Marker> rows;
        unsigned width = 0;
        unsigned height = 0;
        ASSERT_EQ(LevelImageRows::scan(bytes, rows, width, height), kind.rowByRow);
        if (kind.rowByRow) {
            EXPECT_EQ(width, 300u);
            EXPECT_EQ(height, 40u);
            expectSameMarkers(rows, wholeDecode(bytes));
        } else {
            EXPECT_TRUE(rows.empty());
        }
    }
}

TEST(LevelImageRows, WhatItCannotReadItLeavesWithNothingAppended) {
    const std::string shipped = readFile("Assets/Sprites/Tile Maps/1-1.png");
    std::string wrongCheck = shipped;
    wrongCheck[40] = static_cast<char>(wrongCheck[40] ^ 0x5a);  // inside the header's chunk: its check fails
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"not a PNG", "GIF89a and then some bytes"},
        {"cut short in the header", shipped.substr(0, 20)},
        {"cut short in the rows", shipped.substr(0, shipped.size() / 2)},
        {"a damaged chunk", wrongCheck},
    };
    for (const auto& c : cases) {
        std::vector<LevelMarkers::Marker> markers = {{1, 2, nullptr}};
        unsigned width = 0;
        unsigned height = 0;
        EXPECT_FALSE(LevelImageRows::scan(c.bytes, markers, width, height)) << c.name;
        EXPECT_EQ(markers.size(), 1u) << c.name;
    }
}

}  // namespace
