#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A recipe mistake, with the file and line it was found on, so a composer can go straight to it.
class RecipeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One meaningful line of a recipe file, split into words, without its comment (a word starting with "#" and
// everything after it).
class RecipeLine final {
public:
    RecipeLine(std::string source, int number, std::vector<std::string> words);

    // Reads a whole recipe text into its non-empty lines.
    static std::vector<RecipeLine> split(const std::string& text, const std::string& source);

    [[noreturn]] void fail(const std::string& message) const;
    double number(const std::string& word) const;
    // A number that must lie in [low, high], with the setting's name for the error message.
    double numberIn(const std::string& word, double low, double high, const std::string& what) const;
    // Checks a value already read against [low, high].
    double within(double value, double low, double high, const std::string& what) const;
    std::vector<double> numbers(const std::string& commaList, const std::string& what) const;
    // A note name or a frequency in hertz (Pitch), as hertz.
    double pitch(const std::string& word) const;

    std::string source;  // file name, for messages
    int lineNumber;
    std::vector<std::string> words;
};
