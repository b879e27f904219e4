#include "level/LevelImageRows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

constexpr std::size_t kChannels = 4;  // red, green, blue, alpha, one byte each, as the image library gives them
// The widest row read this way, as wide as a level may be: the one row held costs at most 256 KiB, whatever the
// header claims. A level's height only costs time, and the level file's own bound caps it.
constexpr unsigned kMostPixelsInARow = 65536;

// The bytes libpng reads from, and how far it has read.
struct Source {
    const std::string* bytes;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep into, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->bytes->size() - source->at) {
        png_error(png, "the picture ends early");
    }
    std::memcpy(into, source->bytes->data() + source->at, length);
    source->at += length;
}

// A damaged picture is left to the image library, which says so in its own way: libpng's own words are not shown.
void quietly(png_structp, png_const_charp) {}

// Reads every row into `line` and scans it into `found`; false when libpng gave up on the picture. Only plain values
// live in this frame across the jump back from an error.
bool readRows(png_structp png, png_infop info, png_bytep line, unsigned width, unsigned height,
              std::vector<LevelMarkers::Marker>& found) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (unsigned y = 0; y < height; ++y) {
        png_read_row(png, line, nullptr);
        LevelMarkers::scanRow(line, width, y, found);
    }
    png_read_end(png, info);
    return true;
}

}  // namespace

bool LevelImageRows::scan(const std::string& bytes, std::vector<LevelMarkers::Marker>& markers, unsigned& width,
                          unsigned& height) {
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietly, quietly);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Source source{&bytes, 0};
    png_set_read_fn(png, &source, readFromMemory);
    std::vector<unsigned char> line;
    std::vector<LevelMarkers::Marker> found;
    bool read = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_read_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
        // A palette's colours are looked up by index, and an index past the palette is read differently by every
        // decoder: such a picture is left to the image library, whose reading the game has always had.
        const bool palette = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
        // Every kind of PNG as the image library gives it: eight bits a channel, red, green, blue and alpha.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        const bool plain =
            !interlaced && !palette && png_get_rowbytes(png, info) == static_cast<std::size_t>(width) * kChannels;
        if (plain && width > 0 && height > 0 && width <= kMostPixelsInARow) {
            line.resize(static_cast<std::size_t>(width) * kChannels);
            read = readRows(png, info, line.data(), width, height, found);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        return false;
    }
    markers.insert(markers.end(), found.begin(), found.end());
    return true;
}
