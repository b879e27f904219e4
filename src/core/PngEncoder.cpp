/*
 * Turns an image's pixels into PNG bytes with libpng, and hands them to an AtomicFile only once
 * they are complete. encode() calls the same libpng function twice, for the length and then for
 * the bytes; write() runs encode() ahead of the file, so a failed encoding never touches the path.
 */
#include "core/PngEncoder.h"

#include "core/AtomicFile.h"

#include <png.h>

#include <cstring>

bool PngEncoder::encode(const sf::Image& image, std::string& bytes, std::string& error) {
    const sf::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0) {
        error = "an empty picture has no PNG";
        return false;
    }
    png_image description;
    // libpng wants its internal pointer null before the first call.
    std::memset(&description, 0, sizeof description);
    description.version = PNG_IMAGE_VERSION;
    description.width = size.x;
    description.height = size.y;
    description.format = PNG_FORMAT_RGBA;  // sf::Image's own layout: 8-bit red, green, blue, alpha, row by row
    // The first call only measures; the second writes into a buffer of that size.
    png_alloc_size_t length = 0;
    // The zeros ask for no conversion to 8 bits and for rows with no gap between them; RGBA needs
    // no colour map, hence the last null.
    if (png_image_write_to_memory(&description, nullptr, &length, 0, image.getPixelsPtr(), 0, nullptr) == 0) {
        error = std::string("the picture cannot be encoded: ") + description.message;
        png_image_free(&description);
        return false;
    }
    bytes.assign(length, '\0');
    if (png_image_write_to_memory(&description, bytes.data(), &length, 0, image.getPixelsPtr(), 0, nullptr) == 0) {
        error = std::string("the picture cannot be encoded: ") + description.message;
        png_image_free(&description);
        bytes.clear();
        return false;
    }
    // The second call sets `length` to the bytes it wrote.
    bytes.resize(length);
    return true;
}

bool PngEncoder::write(const sf::Image& image, const std::string& path, AtomicFile& file, std::string& error) {
    std::string bytes;
    return encode(image, bytes, error) && file.write(path, bytes, error);
}
