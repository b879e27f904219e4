#include "app/AssetLocator.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Both are set by the build from the install folders (GNUInstallDirs); these fallbacks only serve a build that
// does not pass them.
#ifndef PELLIMOR_DATA_BESIDE_PROGRAM
#define PELLIMOR_DATA_BESIDE_PROGRAM "../share/pellimor"
#endif
#ifndef PELLIMOR_INSTALLED_DATA
#define PELLIMOR_INSTALLED_DATA "/usr/local/share/pellimor"
#endif

const char* const kRunningExecutable = "/proc/self/exe";

bool holdsAssets(const fs::path& place) {
    std::error_code error;
    return fs::is_directory(place / AssetLocator::kAssetFolder, error);
}
}  // namespace

std::vector<fs::path> AssetLocator::candidates(const fs::path& workingDirectory, const fs::path& executable,
                                               const fs::path& dataBesideProgram, const fs::path& installedData) {
    std::vector<fs::path> tried{workingDirectory};
    if (!executable.empty()) {
        const fs::path folder = executable.parent_path();
        tried.push_back(folder);
        tried.push_back(folder.parent_path());
        tried.push_back(folder / dataBesideProgram);
    }
    tried.push_back(installedData);

    std::vector<fs::path> places;
    for (const fs::path& place : tried) {
        const fs::path normal = place.lexically_normal();
        // "a/b/" and "a/b" name the same folder; keep the spelling without the trailing separator.
        const fs::path tidy = normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
        if (!tidy.empty() && std::find(places.begin(), places.end(), tidy) == places.end()) {
            places.push_back(tidy);
        }
    }
    return places;
}

fs::path AssetLocator::firstHoldingAssets(const std::vector<fs::path>& places) {
    for (const fs::path& place : places) {
        if (holdsAssets(place)) {
            return place;
        }
    }
    return {};
}

bool AssetLocator::enterFirstHoldingAssets(const std::vector<fs::path>& places, std::ostream& errors) {
    const fs::path found = firstHoldingAssets(places);
    std::error_code error;
    if (!found.empty()) {
        fs::current_path(found, error);
        if (!error) {
            return true;
        }
    }
    errors << "Pellimor cannot find its " << kAssetFolder << " folder; it looked in:";
    for (std::size_t i = 0; i < places.size(); ++i) {
        errors << (i == 0 ? " " : ", ") << places[i].string();
    }
    errors << std::endl;
    return false;
}

std::vector<fs::path> AssetLocator::programPlaces() {
    std::error_code error;
    fs::path workingDirectory = fs::current_path(error);
    if (error) {
        workingDirectory = ".";
    }
    // Without /proc (or when the link cannot be read) only the working directory and the data folder are tried.
    const fs::path executable = fs::read_symlink(kRunningExecutable, error);
    return candidates(workingDirectory, error ? fs::path() : executable, PELLIMOR_DATA_BESIDE_PROGRAM,
                      PELLIMOR_INSTALLED_DATA);
}

bool AssetLocator::enterAssetFolder(std::ostream& errors) {
    return enterFirstHoldingAssets(programPlaces(), errors);
}
