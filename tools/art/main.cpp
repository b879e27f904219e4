// pellimor-art: paints every picture of the game from the text sources in tools/art/sources and writes them under
// Assets/, or, with --check, compares them with the committed pictures pixel for pixel.
//
// Exit status (the tools' shared convention, ToolExit.h): 0 done, 1 a fault in a source (named with its file and
// line) or a picture that differs from its source, 2 a file that cannot be read or written, 64 a wrong command line.

#include "GlyphSet.h"
#include "Palette.h"
#include "PictureScript.h"
#include "ToolExit.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr const char* kTool = "pellimor-art";
const std::string kSourceDir = "tools/art/sources";
const std::string kPaletteFile = "tools/art/palette.txt";
const std::string kGlyphFile = "tools/font/glyphs.txt";

void usage() {
    std::cerr << "usage: pellimor-art [--root DIR] [--out DIR] [--check]\n"
                 "  --root DIR  repository root holding the sources (default: .)\n"
                 "  --out DIR   where the Assets/ tree is written or checked (default: the root)\n"
                 "  --check     write nothing; exit 1 if any picture under the Assets/ tree differs\n";
}

bool samePixels(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize())
        return false;
    const std::size_t bytes = static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4;
    return bytes == 0 || std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
}

// What the command line asks for.
struct Arguments {
    std::string root = ".";
    std::string out;  // the root when not given
    bool check = false;
};

bool readArguments(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            arguments.check = true;
        } else if ((arg == "--root" || arg == "--out") && i + 1 < argc) {
            (arg == "--root" ? arguments.root : arguments.out) = argv[++i];
        } else {
            return false;
        }
    }
    if (arguments.out.empty())
        arguments.out = arguments.root;
    return true;
}

// The picture sources in name order. Only the top level of the source folder names pictures; its subfolders hold
// parts that sources include.
bool listSources(const std::string& root, std::vector<std::string>& sources) {
    std::error_code listFault;
    for (const auto& entry : fs::directory_iterator(root + "/" + kSourceDir, listFault))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            sources.push_back(entry.path().filename().string());
    if (listFault || sources.empty())
        return false;
    std::sort(sources.begin(), sources.end());
    return true;
}

// Compares every painted picture with the one under `out`; writes nothing.
int checkPictures(const PictureScript& script, const std::string& out) {
    int differing = 0;
    for (const auto& picture : script.pictures()) {
        sf::Image committed;
        if (!committed.loadFromFile(out + "/" + picture.path) || !samePixels(committed, picture.image)) {
            ToolExit::report(kTool, picture.path + ": differs from its source");
            ++differing;
        }
    }
    std::cout << script.pictures().size() - differing << " passed, " << differing << " failed\n";
    return differing == 0 ? ToolExit::kOk : ToolExit::kContentFault;
}

int writePictures(const PictureScript& script, const std::string& out) {
    for (const auto& picture : script.pictures()) {
        const fs::path target = fs::path(out) / picture.path;
        fs::create_directories(target.parent_path());
        if (!picture.image.saveToFile(target.string())) {
            ToolExit::report(kTool, target.string() + ": cannot be written");
            return ToolExit::kFileFault;
        }
    }
    std::cout << "wrote " << script.pictures().size() << " pictures under " << out << "\n";
    return ToolExit::kOk;
}
}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!readArguments(argc, argv, arguments)) {
        usage();
        return ToolExit::kUsage;
    }
    const std::string& root = arguments.root;

    std::string error;
    Palette palette;
    GlyphSet glyphs;
    if (!palette.loadFromFile(root + "/" + kPaletteFile, error) ||
        !glyphs.loadFromFile(root + "/" + kGlyphFile, error)) {
        ToolExit::report(kTool, error);
        return ToolExit::kContentFault;
    }

    std::vector<std::string> sources;
    if (!listSources(root, sources)) {
        ToolExit::report(kTool, root + "/" + kSourceDir + ": no sources");
        return ToolExit::kFileFault;
    }
    PictureScript script(palette, glyphs, root + "/" + kSourceDir);
    for (const auto& source : sources) {
        if (!script.run(source, error)) {
            ToolExit::report(kTool, error);
            return ToolExit::kContentFault;
        }
    }
    return arguments.check ? checkPictures(script, arguments.out) : writePictures(script, arguments.out);
}
