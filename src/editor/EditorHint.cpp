/*
 * Decides whether the hint is due by looking for a mark file and writing it when absent; the
 * answer stays true even if that write fails.
 */
#include "editor/EditorHint.h"

#include "core/AtomicFile.h"
#include "core/XdgFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

bool EditorHint::firstTime(const std::string& folder, std::ostream& log) {
    if (folder.empty()) {
        return true;
    }
    const fs::path mark = fs::path(folder) / kFileName;
    std::error_code error;
    if (fs::exists(mark, error)) {
        return false;
    }
    // The error is not looked at here: the write below decides whether anything is logged.
    fs::create_directories(folder, error);
    std::string reason;
    AtomicFile file;
    if (!file.write(mark.string(), "shown\n", reason)) {
        log << "pellimor: cannot note that the editor's hint was shown in " << mark.string() << ": " << reason
            << std::endl;
    }
    return true;
}

std::string EditorHint::defaultFolder() {
    return XdgFolder::gameFolder(XdgFolder::kState);
}
