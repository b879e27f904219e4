/*
 * Cuts recipe text into lines of words, then turns single words into checked numbers and pitches
 * for the readers of songs and voices. Comments and blank lines are dropped but still counted, so
 * a kept line knows its true place in the file. The checks end in fail, which throws RecipeError,
 * so a value that is returned has passed them.
 */
#include "RecipeLine.h"

#include "Pitch.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

RecipeLine::RecipeLine(std::string source, int number, std::vector<std::string> words)
    : source(std::move(source)), lineNumber(number), words(std::move(words)) {}

std::vector<RecipeLine> RecipeLine::split(const std::string& text, const std::string& source) {
    std::vector<RecipeLine> lines;
    std::istringstream stream(text);
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        ++number;
        // A comment is a "#" that starts a word; inside a word it is a sharp, as in "F#5".
        for (std::size_t i = 0; i < line.size(); ++i) {
            // In "F#5 8 # lead" the first "#" follows a letter and stays; the second follows a
            // space and cuts the rest.
            if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line.erase(i);
                break;
            }
        }
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        std::string word;
        while (wordStream >> word) {
            words.push_back(word);
        }
        // A kept line has at least one word, so its readers may use words[0] without checking.
        if (!words.empty()) {
            lines.emplace_back(source, number, std::move(words));
        }
    }
    return lines;
}

void RecipeLine::fail(const std::string& message) const {
    throw RecipeError(source + ":" + std::to_string(lineNumber) + ": " + message);
}

double RecipeLine::number(const std::string& word) const {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The whole word must be used up, so "4x" fails. An empty word needs its own test, because
    // there the end pointer matches without any digits.
    if (word.empty() || end != word.c_str() + word.size()) {
        fail("expected a number, found '" + word + "'");
    }
    return value;
}

double RecipeLine::numberIn(const std::string& word, double low, double high, const std::string& what) const {
    return within(number(word), low, high, what);
}

double RecipeLine::within(double value, double low, double high, const std::string& what) const {
    // Negated so that NaN, which fails both comparisons, counts as out of range.
    if (!(value >= low && value <= high)) {
        std::ostringstream message;
        message << what << " must be between " << low << " and " << high << ", found " << value;
        fail(message.str());
    }
    return value;
}

std::vector<double> RecipeLine::numbers(const std::string& commaList, const std::string& what) const {
    std::vector<double> values;
    std::size_t begin = 0;
    // The "<=" gives a trailing comma one more, empty part: "1,2," comes back with begin at 4 and
    // is refused, while "1,2" stops after two values.
    while (begin <= commaList.size()) {
        const auto comma = commaList.find(',', begin);
        const auto end = comma == std::string::npos ? commaList.size() : comma;
        const std::string part = commaList.substr(begin, end - begin);
        if (part.empty()) {
            fail("empty value in " + what + " '" + commaList + "'");
        }
        values.push_back(number(part));
        begin = end + 1;
    }
    return values;
}

double RecipeLine::pitch(const std::string& word) const {
    double hertz = 0.0;
    if (!Pitch::parse(word, hertz)) {
        fail("not a note or frequency: '" + word + "'");
    }
    return hertz;
}
