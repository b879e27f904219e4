// The player's manual and the manual page document every option of the game's command line, and no option the game
// does not take. The options are read from the game's own help, which its table of options writes, so a new row in
// the table without its lines in both documents fails here, as does a document still naming a removed option.

#include "app/CommandLine.h"

#include "support/FileText.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using testing_support::linesOf;
using testing_support::readFile;

// The options the help lists: each of its option lines starts with two blanks and the option's name.
std::set<std::string> helpOptions() {
    std::set<std::string> options;
    for (const std::string& line : linesOf(CommandLine::usage())) {
        if (line.rfind("  --", 0) == 0) {
            std::istringstream words(line);
            std::string name;
            words >> name;
            options.insert(name);
        }
    }
    return options;
}

// Every word of `text` written as a long option, `--name`.
std::set<std::string> optionsNamedIn(const std::string& text) {
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> named;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
        named.insert(it->str());
    }
    return named;
}

// A document as the checks read it: the options it gives an entry of their own, and every option it names in the
// part that speaks of the game's command line.
struct Documented {
    std::set<std::string> entries;
    std::set<std::string> named;
};

// The manual's "Command line" section, up to the next section of its rank: a table row starting with the option
// is its entry. Other sections name other programs' options (the level tool's, the test script's).
Documented readManual(const std::string& text) {
    Documented doc;
    std::string section;
    bool inSection = false;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Command line";
            continue;
        }
        if (!inSection) {
            continue;
        }
        section += line + "\n";
        if (line.rfind("| `--", 0) == 0) {
            doc.entries.insert(line.substr(3, line.find_first_of(" `", 3) - 3));
        }
    }
    doc.named = optionsNamedIn(section);
    return doc;
}

// The whole manual page, which is the game's alone, with roff's escaped hyphens read as hyphens: in its OPTIONS
// section the line after each `.TP` names the entry's option.
Documented readManualPage(const std::string& text) {
    const std::string plain = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    Documented doc;
    bool inOptions = false;
    bool afterTag = false;
    for (const std::string& line : linesOf(plain)) {
        if (line.rfind(".SH", 0) == 0) {
            inOptions = line == ".SH OPTIONS";
            afterTag = false;
            continue;
        }
        if (inOptions && afterTag) {
            const std::set<std::string> named = optionsNamedIn(line);
            if (!named.empty()) {
                doc.entries.insert(*named.begin());
            }
        }
        afterTag = inOptions && line.rfind(".TP", 0) == 0;
    }
    doc.named = optionsNamedIn(plain);
    return doc;
}

struct Document {
    const char* name;
    const char* path;  // below the sources' root
    Documented (*read)(const std::string& text);
};

const Document kDocuments[] = {
    {"the player's manual", "docs/manual.md", readManual},
    {"the manual page", "packaging/man/pellimor.6.in", readManualPage},
};

TEST(CommandLineDocs, EveryOptionHasItsEntryAndNoOtherIsNamed) {
    const std::set<std::string> options = helpOptions();
    // The help is read right: the first and the last options of the table, and a dozen in all.
    ASSERT_TRUE(options.count("--help") && options.count("--editor-script")) << CommandLine::usage();
    ASSERT_GE(options.size(), 12u);
    for (const Document& document : kDocuments) {
        SCOPED_TRACE(document.name);
        const std::string text = readFile(std::string(PELLIMOR_SOURCE_DIR) + "/" + document.path);
        ASSERT_FALSE(text.empty()) << document.path << " cannot be read";
        const Documented doc = document.read(text);
        for (const std::string& option : options) {
            EXPECT_TRUE(doc.entries.count(option)) << document.path << " has no entry for " << option;
        }
        for (const std::string& option : doc.entries) {
            EXPECT_TRUE(options.count(option))
                << document.path << " has an entry for " << option << ", which the game does not take";
        }
        for (const std::string& option : doc.named) {
            EXPECT_TRUE(options.count(option))
                << document.path << " names " << option << ", which the game does not take";
        }
    }
}

// The readers above on small documents, so that a reader that finds nothing cannot pass the check above unseen.
TEST(CommandLineDocs, ReadersFindEntriesAndNamesWhereTheDocumentsKeepThem) {
    const Documented manual = readManual(
        "## Controls\n"
        "| `--not-here` | another section |\n"
        "## Command line\n"
        "| `--level FILE.png` | a level |\n"
        "| `--fast` | fast |\n"
        "With `--replay` only.\n"
        "## Install\n"
        "`pellimor-level solve --out`\n");
    EXPECT_EQ(manual.entries, (std::set<std::string>{"--level", "--fast"}));
    EXPECT_EQ(manual.named, (std::set<std::string>{"--level", "--fast", "--replay"}));

    const Documented page = readManualPage(
        ".SH SYNOPSIS\n"
        ".RB [ \\-\\-fast ]\n"
        ".SH OPTIONS\n"
        ".TP\n"
        ".BI \\-\\-level \" FILE.png\"\n"
        "With\n"
        ".BR \\-\\-replay :\n"
        ".TP\n"
        ".B \\-\\-editor\\-script\n"
        ".SH FILES\n"
        ".TP\n"
        ".I \\-\\-stray\n");
    EXPECT_EQ(page.entries, (std::set<std::string>{"--level", "--editor-script"}));
    EXPECT_EQ(page.named, (std::set<std::string>{"--fast", "--level", "--replay", "--editor-script", "--stray"}));
}

// The files of the manual's "Files" table, as the manual page spells them: a placeholder in capitals.
std::set<std::string> manualFiles(const std::string& text) {
    std::set<std::string> files;
    bool inSection = false;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## Files";
        } else if (inSection && line.rfind("| `", 0) == 0) {
            const std::string file = line.substr(3, line.find('`', 3) - 3);
            files.insert(std::regex_replace(file, std::regex("<level hash>"), "HASH"));
        }
    }
    return files;
}

// The files the manual page's FILES section has an entry for: the line after each `.TP`.
std::set<std::string> manualPageFiles(const std::string& text) {
    std::set<std::string> files;
    bool inFiles = false;
    bool afterTag = false;
    for (const std::string& line : linesOf(std::regex_replace(text, std::regex(R"(\\-)"), "-"))) {
        if (line.rfind(".SH", 0) == 0) {
            inFiles = line == ".SH FILES";
        } else if (inFiles && afterTag && line.rfind(".I ", 0) == 0) {
            files.insert(line.substr(3));
        }
        afterTag = inFiles && line.rfind(".TP", 0) == 0;
    }
    return files;
}

// The manual page tells in short what the manual tells: each file the game keeps for the player has an entry in
// both, and the page names no such file the manual does not list.
TEST(ManualPage, HasAnEntryForEveryFileTheManualLists) {
    const std::set<std::string> manual = manualFiles(readFile(std::string(PELLIMOR_SOURCE_DIR) + "/docs/manual.md"));
    const std::set<std::string> page =
        manualPageFiles(readFile(std::string(PELLIMOR_SOURCE_DIR) + "/packaging/man/pellimor.6.in"));
    ASSERT_TRUE(manual.count("$XDG_CONFIG_HOME/pellimor/settings.ini") &&
                manual.count("$XDG_DATA_HOME/pellimor/best-HASH.run"))
        << "the manual's Files table is not read right";
    for (const std::string& file : manual) {
        EXPECT_TRUE(page.count(file)) << "the manual page has no entry for " << file;
    }
    for (const std::string& file : page) {
        // The page alone says where the game's own pictures and sounds are installed.
        if (file.rfind("$XDG_", 0) == 0) {
            EXPECT_TRUE(manual.count(file)) << "the manual's Files table lacks " << file;
        }
    }
}

}  // namespace
