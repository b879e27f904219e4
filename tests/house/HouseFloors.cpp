/*
 * Reads an ordered list of folders out of README text and holds a source tree against it. read
 * builds the floors line by line, using floorOf on the half-built object to catch a folder listed
 * twice. check first compares the tree's top level with the floors, then scans the source files
 * below the listed folders. For each include, checkFile asks roomOf which folder it lands in and
 * reports it when that folder's floor is higher. The findings travel in one vector that check owns
 * and checkFile appends to.
 */
#include "house/HouseFloors.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Group 2 is the path between the marks. Only blanks may come before the hash, so a line beginning
// with // does not count, while an indented "#  include" does.
const std::regex kIncludeLine(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
const std::regex kFolderName("`([a-z][a-z0-9_]*)`");

bool isSourceFile(const fs::path& path) {
    static const std::vector<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return std::find(kExtensions.begin(), kExtensions.end(), path.extension().string()) != kExtensions.end();
}

// Puts the tree's own name in front of the relative path: for root /tmp/a/src, the file
// /tmp/a/src/core/Globals.h becomes src/core/Globals.h. Forward slashes come out on every
// platform.
std::string shown(const fs::path& root, const fs::path& file) {
    return (root.filename() / fs::relative(file, root)).generic_string();
}

// The floor's folders, or none when the line holds anything but folders in backticks separated by spaces.
std::optional<std::vector<std::string>> foldersOf(const std::string& list) {
    std::vector<std::string> folders;
    std::istringstream words(list);
    std::string word;
    std::smatch match;
    while (words >> word) {
        if (!std::regex_match(word, match, kFolderName)) {
            return std::nullopt;
        }
        folders.push_back(match[1]);
    }
    if (folders.empty()) {
        return std::nullopt;
    }
    return folders;
}

}  // namespace

std::string HouseFloors::Finding::describe() const {
    std::ostringstream out;
    out << file;
    if (line > 0) {
        out << ":" << line << ": #include \"" << include << "\"";
    }
    out << ": " << why;
    return out.str();
}

std::optional<HouseFloors> HouseFloors::read(const std::string& readmeText, std::string& error) {
    HouseFloors house;
    std::istringstream lines(readmeText);
    std::string line;
    int number = 0;
    bool inSection = false;
    bool found = false;
    while (std::getline(lines, line)) {
        ++number;
        // With CRLF line ends getline leaves the carriage return behind, and the heading would
        // then not equal kHeading.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind('#', 0) == 0) {
            // Any other heading closes the section, deeper ones such as ### included; found stays
            // set once the section has been seen.
            inSection = line == kHeading;
            found = found || inSection;
            continue;
        }
        if (!inSection || line.rfind("- ", 0) != 0) {
            continue;
        }
        const std::optional<std::vector<std::string>> folders = foldersOf(line.substr(2));
        if (!folders) {
            error = "line " + std::to_string(number) + " is no list of folders in backticks: " + line;
            return std::nullopt;
        }
        // Runs before the floor is stored: floorOf finds a folder on an earlier floor, count finds
        // one written twice on this line.
        for (const std::string& folder : *folders) {
            if (house.floorOf(folder) || std::count(folders->begin(), folders->end(), folder) > 1) {
                error = "line " + std::to_string(number) + " puts `" + folder + "` on a second floor";
                return std::nullopt;
            }
        }
        house.floors_.push_back(*folders);
    }
    if (!found) {
        error = std::string("no section \"") + kHeading + "\"";
        return std::nullopt;
    }
    if (house.floors_.empty()) {
        error = std::string("the section \"") + kHeading + "\" lists no floor";
        return std::nullopt;
    }
    return house;
}

std::optional<std::size_t> HouseFloors::floorOf(const std::string& folder) const {
    for (std::size_t floor = 0; floor < floors_.size(); ++floor) {
        const std::vector<std::string>& folders = floors_[floor];
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) {
            return floor;
        }
    }
    return std::nullopt;
}

std::vector<HouseFloors::Finding> HouseFloors::check(const fs::path& tree) const {
    fs::path root = fs::absolute(tree).lexically_normal();
    // A path such as src/ has an empty last part, and shown needs the name src from it.
    if (!root.has_filename()) {
        root = root.parent_path();  // written with a trailing separator
    }
    std::vector<Finding> findings;
    std::vector<fs::path> entries{fs::directory_iterator(root), fs::directory_iterator()};
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        const std::string name = entry.filename().string();
        if (fs::is_directory(entry) && !floorOf(name)) {
            findings.push_back({shown(root, entry), 0, "", "a folder on no floor of the README"});
        } else if (!fs::is_directory(entry) && isSourceFile(entry)) {
            findings.push_back({shown(root, entry), 0, "", "a source file in no room"});
        }
    }
    for (const std::vector<std::string>& floor : floors_) {
        for (const std::string& folder : floor) {
            if (!fs::is_directory(root / folder)) {
                findings.push_back({shown(root, root / folder), 0, "", "on a floor of the README but no folder"});
            }
        }
    }

    std::vector<fs::path> files;
    for (const std::vector<std::string>& floor : floors_) {
        for (const std::string& folder : floor) {
            // Already reported above; the iterator would throw on a folder that is not there.
            if (!fs::is_directory(root / folder)) {
                continue;
            }
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
                if (entry.is_regular_file() && isSourceFile(entry.path())) {
                    files.push_back(entry.path());
                }
            }
        }
    }
    // Directory iteration has no fixed order; sorting keeps the findings the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        checkFile(root, file, findings);
    }
    return findings;
}

void HouseFloors::checkFile(const fs::path& root, const fs::path& file, std::vector<Finding>& findings) const {
    const std::string room = fs::relative(file, root).begin()->string();
    // Relies on the file lying below a listed folder, which is where check gathers them.
    const std::size_t floor = *floorOf(room);
    std::ifstream in(file);
    std::string line;
    int number = 0;
    std::smatch match;
    while (std::getline(in, line)) {
        ++number;
        if (!std::regex_search(line, match, kIncludeLine)) {
            continue;
        }
        const std::string include = match[2];
        const std::optional<std::string> target = roomOf(root, file, include);
        if (!target) {
            continue;
        }
        const std::size_t targetFloor = *floorOf(*target);
        // Equal floors pass, so rooms that share a floor may include each other. Indices count
        // from 0 but are printed from 1.
        if (targetFloor > floor) {
            findings.push_back({shown(root, file), number, include,
                                "goes up from " + room + " (floor " + std::to_string(floor + 1) + ") to " + *target +
                                    " (floor " + std::to_string(targetFloor + 1) + ")"});
        }
    }
}

std::optional<std::string> HouseFloors::roomOf(const fs::path& root, const fs::path& file,
                                               const std::string& include) const {
    const fs::path named(include);
    const std::string first = named.begin()->string();
    // A bare name such as Level.h does not name a room by itself. A named room counts even when
    // the file does not exist.
    if (named.has_parent_path() && floorOf(first)) {
        return first;
    }
    // An include written from the file's own folder ("Level.h", "../app/Game.h") reaches the room it lands in.
    const fs::path reached = (file.parent_path() / named).lexically_normal();
    const fs::path inside = reached.lexically_relative(root);
    // The existence test drops library headers: SFML/Window.hpp included from screens would be
    // src/screens/SFML/Window.hpp, and with no such file it reaches no room. A path that leaves
    // the tree starts with .. and is dropped too.
    if (inside.empty() || *inside.begin() == ".." || !fs::exists(reached)) {
        return std::nullopt;
    }
    const std::string room = inside.begin()->string();
    if (!floorOf(room)) {
        return std::nullopt;
    }
    return room;
}
