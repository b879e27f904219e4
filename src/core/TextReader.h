#pragma once

#include <cstdint>
#include <string>

// The one way the game and its tools read text that comes from outside (the settings, the best runs, the replays,
// the level sources) and show it back in a message. A number is the whole field or nothing; a line's blanks and
// comments are cut the same way everywhere; and text quoted in a message can never act on the player's terminal.
class TextReader {
public:
    enum class Sign { None, Allowed };  // whether a leading '-' may stand before the digits
    static constexpr char kComment = '#';

    // Reads a whole number that is all of `text`: digits only (a '-' first where `sign` allows it), no blanks, no
    // '+', nothing after, and within the type. On false `out` is left as it was.
    static bool wholeNumber(const std::string& text, int& out, Sign sign = Sign::None);
    static bool wholeNumber(const std::string& text, long& out, Sign sign = Sign::None);
    static bool wholeNumber(const std::string& text, std::uint64_t& out);

    // `text` without the blanks, tabs and carriage returns at its two ends.
    static std::string trim(const std::string& text);

    enum class LineKind {
        Blank,     // nothing but blanks, or a comment
        Pair,      // `key = value`
        NotAPair,  // something without an '='
    };
    // Splits a `key = value` line: a `#` starts a comment that runs to the end of the line, the key is what stands
    // before the first '=' and the value what follows it, both trimmed. `key` and `value` are set for a Pair only.
    static LineKind keyValue(const std::string& line, std::string& key, std::string& value);

    // `text` made safe to show in a message: printable ASCII stays, a backslash and `quote` get a backslash before
    // them, and every other byte (control characters such as ESC, DEL, and every byte from 0x80 on) is written as
    // `\xHH`. The result never holds a byte a terminal acts on, and reads back to exactly one `text`.
    static std::string escaped(const std::string& text, char quote = '"');
    // escaped() between two `quote`s: `"music_volume"`, `"key_\x1b[31mjump"`.
    static std::string quoted(const std::string& text, char quote = '"');
    // How much of a stranger's line a message quotes: enough to find it by, never a flood on the terminal.
    static constexpr std::size_t kExcerptLength = 40;
    // quoted() of `text` when it is short; of its first kExcerptLength bytes otherwise, followed by "..." and the
    // whole length in bytes: `'glumpet 1 2 3 4 5 6 7 8 9 10 11 12 13 14'... (5000 bytes)`.
    static std::string excerpt(const std::string& text, char quote = '"');
};
