// The documents readers look in hold together: every link between them names a file that is there and a section
// that file has, every screenshot is shown where readers look for pictures, and the README stays short enough to be
// read on one screen or two.

#include "support/FileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::linesOf;
using testing_support::readFile;

const std::filesystem::path kRoot = PELLIMOR_SOURCE_DIR;

// The documents, below the sources' root.
const char* const kDocuments[] = {"README.md", "docs/manual.md", "docs/architecture.md", "tools/README.md",
                                  "tools/level/README.md"};

// The most lines the README may have, with every section in it.
constexpr std::size_t kReadmeMaxLines = 120;

// A heading's anchor as the repository's viewer makes it: lower case, spaces to hyphens, other punctuation gone.
std::string anchorOf(const std::string& heading) {
    std::string anchor;
    for (const char c : heading) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(u));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

// The anchors of a Markdown text's headings; lines in fenced code are no headings.
std::set<std::string> anchorsIn(const std::string& text) {
    std::set<std::string> anchors;
    bool inCode = false;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("```", 0) == 0) {
            inCode = !inCode;
        } else if (!inCode && line.rfind('#', 0) == 0) {
            const std::size_t start = line.find_first_not_of('#');
            if (start != std::string::npos && line[start] == ' ') {
                anchors.insert(anchorOf(line.substr(start + 1)));
            }
        }
    }
    return anchors;
}

struct Link {
    std::string target;  // as written: a path, a path and an anchor, or an anchor alone
    int line;
};

// Every `[text](target)` and `![text](target)` outside fenced code, web addresses left out.
std::vector<Link> linksIn(const std::string& text) {
    static const std::regex link(R"(\]\(([^()\s]+)\))");
    std::vector<Link> links;
    bool inCode = false;
    int number = 0;
    for (const std::string& line : linesOf(text)) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            inCode = !inCode;
            continue;
        }
        if (inCode) {
            continue;
        }
        for (auto it = std::sregex_iterator(line.begin(), line.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1].str();
            if (target.rfind("http://", 0) != 0 && target.rfind("https://", 0) != 0) {
                links.push_back({target, number});
            }
        }
    }
    return links;
}

// What is wrong with one link of `document` (below the root); empty when it leads where it says.
std::string brokenLink(const std::filesystem::path& document, const std::string& target) {
    const std::size_t hash = target.find('#');
    const std::string path = target.substr(0, hash);
    const std::filesystem::path file = path.empty() ? kRoot / document : kRoot / document.parent_path() / path;
    if (!std::filesystem::exists(file)) {
        return "names " + path + ", which is not there";
    }
    if (hash == std::string::npos) {
        return "";
    }
    const std::string anchor = target.substr(hash + 1);
    if (file.extension() != ".md" || anchorsIn(readFile(file)).count(anchor) == 0) {
        return "names the section #" + anchor + ", which " + file.filename().string() + " does not have";
    }
    return "";
}

TEST(Documents, EveryLinkLeadsToAFileAndASectionThatAreThere) {
    int checked = 0;
    for (const char* document : kDocuments) {
        const std::string text = readFile(kRoot / document);
        ASSERT_FALSE(text.empty()) << document << " cannot be read";
        for (const Link& link : linksIn(text)) {
            ++checked;
            const std::string problem = brokenLink(document, link.target);
            EXPECT_EQ(problem, "") << document << ":" << link.line << ": the link (" << link.target << ") " << problem;
        }
    }
    // The README alone links to the manual, the guide and a dozen pictures.
    EXPECT_GT(checked, 20);
}

// The readers above on a small document: a link in fenced code or to the web is no link, and a heading's anchor
// drops its punctuation.
TEST(Documents, LinksAndAnchorsAreReadAsTheViewerReadsThem) {
    const std::string text =
        "# The player's manual\n"
        "## Files, and more\n"
        "See [here](#files-and-more), [away](https://example.org/x) and ![a](pic.png).\n"
        "```\n"
        "[not a link](nowhere.md)\n"
        "# not a heading\n"
        "```\n";
    EXPECT_EQ(anchorsIn(text), (std::set<std::string>{"the-players-manual", "files-and-more"}));
    std::vector<std::string> targets;
    for (const Link& link : linksIn(text)) {
        targets.push_back(link.target);
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"#files-and-more", "pic.png"}));
}

TEST(Documents, EveryScreenshotIsShownWhereReadersLookForPictures) {
    // The README shows the game; the level makers' guide shows the editor.
    std::string shown;
    for (const char* document : {"README.md", "tools/README.md"}) {
        for (const Link& link : linksIn(readFile(kRoot / document))) {
            shown += std::filesystem::path(link.target).filename().string() + "\n";
        }
    }
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kRoot / "docs/screenshots")) {
        if (entry.path().extension() == ".png") {
            ++pictures;
            const std::string name = entry.path().filename().string();
            EXPECT_NE(shown.find(name + "\n"), std::string::npos) << name << " is shown by no document";
        }
    }
    EXPECT_GT(pictures, 0);
}

// The developer's guide has a row for every room of the sources, so a new folder under src/ comes with its line.
TEST(Documents, DevelopersGuideHasARowForEveryFolderOfTheSources) {
    const std::string guide = readFile(kRoot / "docs/architecture.md");
    ASSERT_FALSE(guide.empty());
    int folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kRoot / "src")) {
        if (entry.is_directory()) {
            ++folders;
            const std::string row = "| `src/" + entry.path().filename().string() + "` |";
            EXPECT_NE(guide.find(row), std::string::npos) << "docs/architecture.md has no row " << row;
        }
    }
    EXPECT_GT(folders, 0);
}

TEST(Documents, ReadmeIsShort) {
    const std::vector<std::string> lines = linesOf(readFile(kRoot / "README.md"));
    EXPECT_GT(lines.size(), 0u);
    EXPECT_LE(lines.size(), kReadmeMaxLines) << "the README has " << lines.size() << " lines; what players need "
                                             << "goes to docs/manual.md, what developers need to docs/architecture.md";
}

}  // namespace
