#pragma once

#include "core/Input.h"
#include "core/SimulationStep.h"
#include "session/GameSnapshot.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// What the game keeps of one level's play to go back in it: a whole copy of the game every `kKeyframeSteps` steps
// and, for every step since the oldest copy, the input the screens read in it. Any step kept is reached by putting
// the copy before it back and playing the steps between again, which the game does exactly as it did them.
//
// It covers one level's play in the main game, from the step the level was entered: the level itself, its deaths,
// the lives screen between them and the time-up screen. The positions count the steps played since then, rewound
// ones left out. Only the last `kKeptSteps` are kept; older copies and their inputs are let go. At most
// `kKeptSteps / kKeyframeSteps + 2` copies (about 760 KB each) and `kKeptSteps + kKeyframeSteps` step records
// (about 1 KB each) are held: about 32 MB at the most.
//
// Every allocation of it is the heap's: the caller makes it and changes it outside any game's memory.
class RewindHistory {
public:
    static constexpr std::uint64_t kKeptSteps = std::uint64_t{SimulationStep::kStepsPerSecond} * 30;
    // A second of play between copies: a step back replays at most this many steps, which costs well under the
    // tenth of a 60 Hz frame that a step back may take (see the benchmark's rewind row).
    static constexpr std::uint64_t kKeyframeSteps = SimulationStep::kStepsPerSecond;

    struct StepRecord {
        Input input;                 // as the screens read it in the step
        std::uint64_t stepsRun = 0;  // the session's count as the step ran
        bool paused = false;         // the game stood paused as the step began
    };
    struct Keyframe {
        std::uint64_t position = 0;
        GameSnapshot game;
    };

    explicit RewindHistory(std::string levelFile) : levelFile(std::move(levelFile)) {}

    // The level it is of.
    const std::string& level() const { return levelFile; }
    // The position of the game as it stands: the steps played in the level, less those gone back.
    std::uint64_t position() const { return at; }
    // The step after the last one recorded: where the game stood before it went back.
    std::uint64_t newest() const { return base + records.size(); }
    // The oldest position it can go back to: the oldest copy's, and never more than `kKeptSteps` before `newest`.
    std::uint64_t oldest() const;
    // The game went back: the steps after `position` are still held until play goes on.
    bool wentBack() const { return at < newest(); }

    // Play goes on from `position`: the steps after it, and the copies past it, are let go.
    void forgetAhead();
    // True when the step about to be played at `position` starts with a copy of the game.
    bool wantsKeyframe() const;
    // The copy to take the game into at `position`, its buffers reused from a copy let go.
    GameSnapshot& newKeyframe();
    // The step played at `position`; the position moves on to the next. Drops the steps after `position` first,
    // and what lies further back than `kKeptSteps` once a newer copy covers it.
    void record(const StepRecord& step);

    // The position one step back that shows the game in play (a paused game is passed over), or none at the
    // oldest kept.
    std::optional<std::uint64_t> stepBack() const;
    // The game now stands at `to`, between `oldest` and `newest`.
    void moveTo(std::uint64_t to) { at = to; }

    // The latest copy at or before `to`; `to` between `oldest` and `newest`.
    const Keyframe& keyframeFor(std::uint64_t to) const;
    // The step played at `step`, between the oldest copy's position and `newest`.
    const StepRecord& recordAt(std::uint64_t step) const { return records[step - base]; }

    std::size_t keyframeCount() const { return keyframes.size(); }
    // The bytes held: the copies and the step records.
    std::size_t bytes() const;

private:
    // The step records, oldest first, in one ring made once for the most a history holds: a step's record is a
    // copy into a slot, never an allocation, and the oldest are let go by moving the ring's start.
    class Records {
    public:
        std::size_t size() const { return count; }
        const StepRecord& operator[](std::size_t i) const { return ring[(start + i) % ring.size()]; }
        void push(const StepRecord& record);
        void truncate(std::size_t n) { count = std::min(count, n); }
        void dropFront(std::size_t n);

    private:
        std::vector<StepRecord> ring;
        std::size_t start = 0;
        std::size_t count = 0;
    };

    void dropTooOld();

    std::string levelFile;
    std::deque<Keyframe> keyframes;
    Records records;         // from the oldest copy's position on
    std::uint64_t base = 0;  // the position of `records.front()`
    std::uint64_t at = 0;
    std::vector<GameSnapshot> spare;  // copies let go, whose buffers the next ones reuse
};
