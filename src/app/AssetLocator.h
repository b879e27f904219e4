#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

// Every picture, sound and font path of the game is relative ("Assets/..."), so the game must run from the folder
// that holds Assets/. The locator finds that folder wherever the program was started from and enters it, before
// anything is loaded: a desktop launcher, a file manager and `cd build && ./pellimor` all start elsewhere.
class AssetLocator final {
public:
    static constexpr const char* kAssetFolder = "Assets";

    // The places that may hold Assets/, in the order they are tried: the working directory, the executable's folder,
    // its parent (the program in a build tree), the data folder beside the program (`<folder>/../share/pellimor` for
    // an installed one, wherever its prefix was moved) and the data folder fixed when the game was configured.
    // An empty `executable` (it could not be read) leaves out the three places that derive from it; a place that
    // repeats an earlier one is left out too.
    static std::vector<std::filesystem::path> candidates(const std::filesystem::path& workingDirectory,
                                                         const std::filesystem::path& executable,
                                                         const std::filesystem::path& dataBesideProgram,
                                                         const std::filesystem::path& installedData);
    // The first place that holds an Assets folder, or an empty path when none does.
    static std::filesystem::path firstHoldingAssets(const std::vector<std::filesystem::path>& places);
    // Enters the first place that holds Assets/. When none does it writes one line to `errors` naming every place it
    // looked in, and returns false.
    static bool enterFirstHoldingAssets(const std::vector<std::filesystem::path>& places, std::ostream& errors);

    // This program's places: the working directory, the running executable (/proc/self/exe) and the data folders
    // that this build was configured with.
    static std::vector<std::filesystem::path> programPlaces();
    // What the game's start-up calls: enterFirstHoldingAssets(programPlaces(), errors).
    static bool enterAssetFolder(std::ostream& errors);
};
