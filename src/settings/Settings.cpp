#include "settings/Settings.h"

#include "settings/KeyNames.h"

#include "core/AtomicFile.h"
#include "core/XdgFolder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "pellimor: settings: ";
constexpr const char* kMusicVolume = "music_volume";
constexpr const char* kEffectsVolume = "effects_volume";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kGhost = "ghost";
constexpr const char* kSmoothMotion = "smooth_motion";
constexpr const char* kGameSpeed = "game_speed";
constexpr const char* kKeyPrefix = "key_";
constexpr const char* kButtonPrefix = "button_";
constexpr const char* kDamagedSuffix = ".damaged";
constexpr std::size_t kMaxLineLength = 200;  // longer lines are not the game's

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

const char* onOff(bool on) {
    return on ? "on" : "off";
}

bool parseOnOff(const std::string& value, bool& out) {
    if (value == "on" || value == "true" || value == "1") {
        out = true;
        return true;
    }
    if (value == "off" || value == "false" || value == "0") {
        out = false;
        return true;
    }
    return false;
}

bool parseVolume(const std::string& value, int& out) {
    int number = 0;
    const char* end = value.data() + value.size();
    const auto result = std::from_chars(value.data(), end, number);
    if (value.empty() || result.ec != std::errc() || result.ptr != end || number < 0 || number > Settings::kMaxVolume ||
        number % Settings::kVolumeStep != 0) {
        return false;
    }
    out = number;
    return true;
}

static_assert(Settings::kGameSpeedStep == Settings::kVolumeStep && Settings::kFullGameSpeed == Settings::kMaxVolume,
              "a game speed is written as a volume is");

bool parseGameSpeed(const std::string& value, int& out) {
    int speed = 0;
    if (!parseVolume(value, speed) || speed < Settings::kMinGameSpeed) {
        return false;
    }
    out = speed;
    return true;
}

// "Up, Space" or "Left" (the second key none).
bool parseKeys(const std::string& value, int (&keys)[Bindings::kKeysPerAction]) {
    int parsed[Bindings::kKeysPerAction] = {KeyNames::kNone, KeyNames::kNone};
    std::istringstream in(value);
    std::string name;
    int count = 0;
    while (std::getline(in, name, ',')) {
        if (count == Bindings::kKeysPerAction || !KeyNames::keyCode(trim(name), parsed[count])) {
            return false;
        }
        ++count;
    }
    if (count == 0) {
        return false;
    }
    std::copy(std::begin(parsed), std::end(parsed), std::begin(keys));
    return true;
}

std::string keysText(const Bindings::Binding& binding) {
    std::string text = KeyNames::keyName(binding.keys[0]);
    for (int i = 1; i < Bindings::kKeysPerAction; ++i) {
        text += ", " + KeyNames::keyName(binding.keys[i]);
    }
    return text;
}

int actionNamed(const std::string& name) {
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        if (name == Bindings::nameOf(action)) {
            return action;
        }
    }
    return -1;
}

// Applies one `key = value`; the reason it cannot, or an empty text.
std::string applyLine(Settings& settings, const std::string& key, const std::string& value) {
    if (key == kMusicVolume || key == kEffectsVolume) {
        int& volume = key == kMusicVolume ? settings.musicVolume : settings.effectsVolume;
        return parseVolume(value, volume) ? "" : "wants a whole ten from 0 to 100";
    }
    if (key == kFullscreen || key == kGhost || key == kSmoothMotion) {
        bool& flag = key == kFullscreen ? settings.fullscreen : key == kGhost ? settings.ghost : settings.smoothMotion;
        return parseOnOff(value, flag) ? "" : "wants on or off";
    }
    if (key == kGameSpeed) {
        return parseGameSpeed(value, settings.gameSpeed) ? "" : "wants a whole ten from 50 to 100";
    }
    if (key.rfind(kKeyPrefix, 0) == 0) {
        const int action = actionNamed(key.substr(std::strlen(kKeyPrefix)));
        if (action == -1) {
            return "is not a setting";
        }
        return parseKeys(value, settings.bindings.actions[action].keys) ? "" : "wants one or two key names, or none";
    }
    if (key.rfind(kButtonPrefix, 0) == 0) {
        const int action = actionNamed(key.substr(std::strlen(kButtonPrefix)));
        if (action == -1) {
            return "is not a setting";
        }
        return KeyNames::buttonNumber(value, settings.bindings.actions[action].button)
                   ? ""
                   : "wants a gamepad button number, or none";
    }
    return "is not a setting";
}

}  // namespace

std::string Settings::pathFrom(const char* xdgConfigHome, const char* home) {
    const std::string folder = XdgFolder::gameFolder(xdgConfigHome, home, ".config");
    return folder.empty() ? "" : (fs::path(folder) / kFileName).string();
}

std::string Settings::defaultPath() {
    return pathFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

void Settings::load(const std::string& path, std::ostream& log) {
    damaged = false;
    std::error_code error;
    if (!fs::exists(path, error) && !error) {
        return;  // the first run: the defaults, and nothing to say
    }
    std::ifstream in(path, std::ios::binary);
    if (error || !in || fs::is_directory(path, error)) {
        log << kLogPrefix << "cannot read " << path << ": "
            << (error ? error.message() : std::string(std::strerror(errno))) << "; playing with the defaults"
            << std::endl;
        return;
    }
    std::string line;
    int lineNumber = 0;
    int warnings = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string reason;
        const std::string content = trim(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        const std::size_t equals = content.find('=');
        if (line.size() > kMaxLineLength) {
            reason = "is too long to be a setting";
        } else if (equals == std::string::npos) {
            reason = "is not a \"key = value\" line";
        } else {
            const std::string key = trim(content.substr(0, equals));
            const std::string value = trim(content.substr(equals + 1));
            const std::string fault = applyLine(*this, key, value);
            if (!fault.empty()) {
                reason = "\"" + key + "\" " + fault;
            }
        }
        if (reason.empty()) {
            continue;
        }
        damaged = true;
        if (++warnings <= kMaxWarnings) {
            log << kLogPrefix << path << ":" << lineNumber << ": " << reason << "; keeping the default" << std::endl;
        }
    }
    if (warnings > kMaxWarnings) {
        log << kLogPrefix << path << ": " << (warnings - kMaxWarnings) << " more lines could not be used" << std::endl;
    }
}

bool Settings::save(const std::string& path, std::ostream& log) {
    if (path.empty()) {
        log << kLogPrefix << "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set); not saved"
            << std::endl;
        return false;
    }
    const fs::path file(path);
    const fs::path folder = file.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        log << kLogPrefix << "cannot write to " << folder.string() << ": " << error.message() << "; not saved"
            << std::endl;
        return false;
    }
    std::string reason;
    const auto setDamagedAside = [&] {
        if (damaged && fs::is_regular_file(file, error)) {
            std::string asideError;
            const std::string aside = AtomicFile::setAside(path, kDamagedSuffix, asideError);
            if (!aside.empty()) {
                log << kLogPrefix << "kept the damaged " << file.string() << " as " << aside << std::endl;
            }
        }
    };
    if (!AtomicFile().write(path, text(), reason, setDamagedAside)) {
        log << kLogPrefix << "cannot write " << path << ": " << reason << "; not saved" << std::endl;
        return false;
    }
    damaged = false;
    return true;
}

std::string Settings::text() const {
    std::ostringstream out;
    out << "# Pellimor's settings, written by the game when its options screen closes. One \"key = value\" a line;\n"
           "# lines starting with # are ignored. A line the game cannot use keeps its default.\n"
           "#\n"
           "# Volumes: a whole ten from 0 (silent) to 100 (as the game was mixed).\n"
        << kMusicVolume << " = " << musicVolume << "\n"
        << kEffectsVolume << " = " << effectsVolume << "\n"
        << "# on or off. The --fullscreen option starts in fullscreen for one run whatever this says.\n"
        << kFullscreen << " = " << onOff(fullscreen) << "\n"
        << "# on or off: race against the ghost of the best run in a time attack.\n"
        << kGhost << " = " << onOff(ghost) << "\n"
        << "# on or off: frames drawn between the game's steps show what moves part of the way, evenly at any\n"
           "# refresh rate; off, each frame shows the last step.\n"
        << kSmoothMotion << " = " << onOff(smoothMotion) << "\n"
        << "# Percent of the normal speed the game runs at: a whole ten from 50 to 100. A time attack run slower\n"
           "# than 100 is never kept as a best.\n"
        << kGameSpeed << " = " << gameSpeed << "\n"
        << "#\n"
           "# Keys of each action: one or two key names (A to Z, Num0 to Num9, Left, Right, Up, Down, Space, Enter,\n"
           "# Escape, F1 to F15, LShift, ...), separated by a comma, or none. Gamepad buttons by number (0 is the\n"
           "# south face button, 7 Start on the common layout), or none; the D-pad and stick always steer.\n";
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        out << kKeyPrefix << Bindings::nameOf(action) << " = " << keysText(bindings.actions[action]) << "\n";
    }
    for (int action = 0; action < Bindings::kActionCount; ++action) {
        const int button = bindings.actions[action].button;
        out << kButtonPrefix << Bindings::nameOf(action) << " = "
            << (button == KeyNames::kNone ? KeyNames::buttonName(button) : std::to_string(button)) << "\n";
    }
    return out.str();
}
