/*
 * Checks and cuts text that comes from outside, and rewrites text so that it can be printed. The
 * wholeNumber() overloads share one template, and keyValue() builds on trim(). For messages,
 * excerpt() shortens, quoted() adds the quotes and escaped() rewrites the bytes, each calling the
 * next.
 */
#include "core/TextReader.h"

#include <charconv>

namespace {

constexpr const char* kBlanks = " \t\r";
constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7e;
constexpr const char* kHexDigits = "0123456789abcdef";
constexpr int kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0xf;

template <class Number>
bool readWhole(const std::string& text, Number& out, TextReader::Sign sign) {
    // from_chars alone would take a '-' for any signed type, and stop quietly at the first non-digit.
    if (text.empty() || (text[0] == '-' && sign == TextReader::Sign::None)) {
        return false;
    }
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // A number too large for the type sets `ec`; a stray tail leaves `ptr` short of the end, as
    // "12a" does at the 'a'.
    if (result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool TextReader::wholeNumber(const std::string& text, int& out, Sign sign) {
    return readWhole(text, out, sign);
}

bool TextReader::wholeNumber(const std::string& text, long& out, Sign sign) {
    return readWhole(text, out, sign);
}

bool TextReader::wholeNumber(const std::string& text, std::uint64_t& out) {
    return readWhole(text, out, Sign::None);
}

std::string TextReader::trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

TextReader::LineKind TextReader::keyValue(const std::string& line, std::string& key, std::string& value) {
    // The comment goes before the '=' is looked for, so "# a = b" is Blank. Without a '#', find()
    // gives npos and substr() keeps the whole line.
    const std::string content = trim(line.substr(0, line.find(kComment)));
    if (content.empty()) {
        return LineKind::Blank;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string::npos) {
        return LineKind::NotAPair;
    }
    // Only the first '=' splits: "a = b = c" gives "a" and "b = c". An empty key or value still
    // makes a Pair, so the caller has to check for one.
    key = trim(content.substr(0, equals));
    value = trim(content.substr(equals + 1));
    return LineKind::Pair;
}

std::string TextReader::escaped(const std::string& text, char quote) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The backslash is doubled too; otherwise a typed "\x1b" would look the same as an escaped
        // ESC byte.
        if (c == '\\' || c == quote) {
            out += '\\';
            out += c;
        } else if (c >= kFirstPrintable && c <= kLastPrintable) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHexDigits[(byte >> kNibbleBits) & kNibbleMask];
            out += kHexDigits[byte & kNibbleMask];
        }
    }
    return out;
}

std::string TextReader::quoted(const std::string& text, char quote) {
    return quote + escaped(text, quote) + quote;
}

std::string TextReader::excerpt(const std::string& text, char quote) {
    if (text.size() <= kExcerptLength) {
        return quoted(text, quote);
    }
    // Cut before escaping, so no escape is split in two; 40 ESC bytes therefore show as 160
    // characters.
    return quoted(text.substr(0, kExcerptLength), quote) + "... (" + std::to_string(text.size()) + " bytes)";
}
