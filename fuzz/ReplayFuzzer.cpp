// Feeds arbitrary bytes to the replay reader. Whatever the bytes, the reader must either refuse them with a message
// that names a line, or give a replay whose steps increase and end before its step count, that writes back to text
// the reader takes again unchanged, and that plays onto an input record without leaving it.

#include "core/Input.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const Replay::ReadResult result = Replay::read(in);
    if (!result.replay) {
        require(result.error.rfind("line ", 0) == 0);
        return 0;
    }
    const Replay& replay = *result.replay;
    require(replay.stepCount <= Replay::kMaxSteps);
    for (std::size_t i = 0; i < replay.steps.size(); ++i) {
        require(replay.steps[i].step < replay.stepCount);
        require(i == 0 || replay.steps[i - 1].step < replay.steps[i].step);
        require(!replay.steps[i].changes.empty());
    }

    std::ostringstream out;
    replay.write(out);
    std::istringstream again(out.str());
    const Replay::ReadResult reread = Replay::read(again);
    require(reread.replay.has_value());
    std::ostringstream twice;
    reread.replay->write(twice);
    require(twice.str() == out.str());

    // Only the recorded steps are visited: a replay of millions of quiet steps costs nothing here.
    ReplayPlayer player(replay);
    Input input;
    for (const Replay::Step& step : replay.steps) {
        player.beforeStep(step.step, input);
        player.afterStep(step.step, input);
        require(input.mouseX >= -Replay::kMaxCoordinate && input.mouseX <= Replay::kMaxCoordinate);
    }
    return 0;
}
