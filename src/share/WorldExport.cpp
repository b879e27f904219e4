/*
 * Packs a world folder on a worker thread and settles a proof for each level before the file may
 * be written. start() launches run(), which fills archive_, then goes through the levels one by
 * one, keeping a fitting proof or searching for one. The screen polls levels() and progress()
 * meanwhile, which read shown under the lock. over is set last of all, and path() and write() do
 * not touch archive_ until they have seen it.
 */
#include "share/WorldExport.h"

#include "core/AtomicFile.h"
#include "core/TextReader.h"
#include "replay/Replay.h"
#include "solver/LevelSolver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Ends the reading of the tool's answer once this much is held, so endless output cannot grow the
// string without bound.
constexpr std::size_t kMaxFolderLength = 4096;

// The solver's search, on half the cores this process may run on: the player's game goes on beside it.
std::string solverSearch(const std::string& levelPath, std::string& why) {
    // Eight cores give four workers; a single core halves to zero, which max() raises to one.
    const int workers = std::max(1, LevelSolver::coresAvailable() / 2);
    const LevelSolver::Result result = LevelSolver::solve(levelPath, WorldExport::kSearchSeconds, workers);
    if (!result.error.empty()) {
        why = "the solver could not run: " + result.error;
        return "";
    }
    if (!result.found) {
        why = result.outOfTime ? "no proof found in time" : "no way to the pole found";
        return "";
    }
    std::ostringstream text;
    result.replay.write(text);
    return text.str();
}

// Whether `bytes` is a replay that can be played on the level at `levelPath`.
bool proofOfLevel(const std::string& bytes, const std::string& levelPath) {
    // Text that does not parse gives no replay and counts as no proof; otherwise an empty mismatch
    // means the replay belongs to this level.
    std::istringstream in(bytes);
    const Replay::ReadResult read = Replay::read(in);
    return read.replay && read.replay->levelMismatch(levelPath).empty();
}

}  // namespace

// An empty Search falls back to the solver. Inside the initializer the name means the parameter,
// which is tested before it is moved from.
WorldExport::WorldExport(std::string worldFolder, std::string outFolder, Search search)
    : worldFolder(std::move(worldFolder)),
      outFolder(std::move(outFolder)),
      search(search ? std::move(search) : Search(solverSearch)) {}

WorldExport::~WorldExport() {
    // Destroying a thread that is still joinable ends the program, so it is joined here. This does
    // not ask it to stop: without cancel() first, the wait lasts through all the levels left.
    wait();
}

std::string WorldExport::defaultFolder() {
    // The tool reads the player's own user-dirs file; its answer is one line, a folder.
    if (FILE* tool = ::popen("xdg-user-dir DOWNLOAD 2>/dev/null", "r")) {
        std::string answer;
        char buffer[256];
        while (answer.size() < kMaxFolderLength && std::fgets(buffer, sizeof buffer, tool) != nullptr) {
            answer += buffer;
        }
        ::pclose(tool);
        answer = TextReader::trim(answer.substr(0, answer.find('\n')));
        std::error_code error;
        // The error_code form returns false instead of throwing when the path cannot be looked at.
        if (!answer.empty() && fs::is_directory(answer, error)) {
            return answer;
        }
    }
    const char* home = std::getenv("HOME");
    std::error_code error;
    return home != nullptr && fs::is_directory(home, error) ? std::string(home) : std::string();
}

void WorldExport::start() {
    if (started) {
        return;
    }
    // Set before the thread exists, so searching() is true as soon as start() returns, and a
    // second call does nothing.
    started = true;
    worker = std::thread([this] {
        run();
        // Set however run() ended, a world that could not be packed included; problem() tells the
        // two apart.
        over = true;
    });
}

void WorldExport::wait() {
    if (worker.joinable()) {
        worker.join();
    }
}

void WorldExport::run() {
    std::string error;
    if (!WorldArchive::fromFolder(worldFolder, archive_, error)) {
        std::lock_guard<std::mutex> guard(lock);
        problem_ = error;
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const World::Entry& entry : archive_.manifest().levels) {
            shown.push_back({fs::path(entry.file).filename().string(), entry.name, Proof::Waiting, ""});
        }
    }
    // The size is read without the lock because only this thread changes shown.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        std::string file;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (stopAsked) {
                shown[i].proof = Proof::None;
                shown[i].why = "not looked at: the export was stopped";
                // Goes on instead of breaking off, so that each remaining level gets its reason
                // and none is left as Waiting.
                continue;
            }
            // The name is copied out so the search below runs unlocked; holding the lock through
            // it would stall every levels() call of the screen.
            file = shown[i].file;
            shown[i].proof = Proof::Searching;
        }
        const std::string levelPath = (fs::path(worldFolder) / file).string();
        const WorldArchive::Member* beside = archive_.proofOf(file);
        Proof proof = Proof::None;
        std::string why;
        if (beside != nullptr && proofOfLevel(beside->bytes, levelPath)) {
            // This proof is in archive_ already, so nothing needs to be set.
            proof = Proof::Kept;
        } else {
            const std::string found = search(levelPath, why);
            // A search result has to pass the same test as a proof found beside the level.
            // Whatever fails here or in setProof() leaves the level at None.
            if (!found.empty() && !proofOfLevel(found, levelPath)) {
                why = "the proof found is not one of this level";
            } else if (!found.empty() && archive_.setProof(file, found, why)) {
                proof = Proof::Found;
                // Kept beside the level for the next export; a failure here costs only a search then.
                AtomicFile keeper;
                std::string ignored;
                keeper.write((fs::path(worldFolder) / WorldArchive::proofName(file)).string(), found, ignored);
            }
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            shown[i].proof = proof;
            shown[i].why = why;
        }
        looked = i + 1;
    }
}

std::string WorldExport::problem() const {
    std::lock_guard<std::mutex> guard(lock);
    return problem_;
}

float WorldExport::progress() const {
    std::lock_guard<std::mutex> guard(lock);
    // Finished counts as 1 even when no level was listed or some were skipped after a stop. Before
    // the list is filled the answer is 0, which also avoids dividing by zero; three of four levels
    // looked at give 0.75.
    if (over || shown.empty()) {
        return over ? 1.f : 0.f;
    }
    return static_cast<float>(looked.load()) / static_cast<float>(shown.size());
}

std::vector<WorldExport::Level> WorldExport::levels() const {
    std::lock_guard<std::mutex> guard(lock);
    return shown;
}

std::vector<std::string> WorldExport::unproven() const {
    std::vector<std::string> names;
    for (const Level& level : levels()) {
        // Levels not settled yet count as unproven too, so the answer can shrink until done() is
        // true.
        if (level.proof == Proof::None || level.proof == Proof::Waiting || level.proof == Proof::Searching) {
            names.push_back(level.name);
        }
    }
    return names;
}

std::string WorldExport::path() const {
    if (outFolder.empty() || !over || archive_.members().empty()) {
        return "";
    }
    return (fs::path(outFolder) / (archive_.manifest().id + WorldArchive::kExtension)).string();
}

// Refuses in order: still working, world not packed, no folder. Unproven levels do not stop it;
// asking about them is left to the caller.
bool WorldExport::write(std::string& error) {
    if (!over) {
        error = "the proofs are still being looked for";
        return false;
    }
    if (!problem().empty()) {
        error = problem();
        return false;
    }
    if (outFolder.empty()) {
        error = "no folder to put the world file in (no download folder, and HOME is not set)";
        return false;
    }
    return archive_.write(path(), error);
}
