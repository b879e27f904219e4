// Feeds arbitrary bytes to the saved game's reader. Whatever the bytes, the reader must either refuse them with a
// message that names a line, or give a game within the reader's bounds (a hero's position that is a number inside
// any level, graces no longer than the assists allow) whose text the reader takes again, giving the same text.

#include "core/Assists.h"
#include "session/SavedGame.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SavedGame::ReadResult result = SavedGame::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!result.game) {
        require(result.error.rfind("line ", 0) == 0);
        return 0;
    }
    const SavedGame& game = *result.game;
    require(std::isfinite(game.heroX) && std::abs(game.heroX) <= SavedGame::kMaxPosition);
    require(std::isfinite(game.heroY) && std::abs(game.heroY) <= SavedGame::kMaxPosition);
    require(game.assists.ledgeGraceSteps >= 0 && game.assists.ledgeGraceSteps <= Assists::kMaxGraceSteps);
    require(game.assists.landingGraceSteps >= 0 && game.assists.landingGraceSteps <= Assists::kMaxGraceSteps);
    require(game.recording.stepCount <= Replay::kMaxSteps);

    const std::string text = game.text();
    const SavedGame::ReadResult again = SavedGame::parse(text);
    require(again.game.has_value());
    require(again.game->text() == text);
    return 0;
}
