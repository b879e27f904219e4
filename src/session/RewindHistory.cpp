#include "session/RewindHistory.h"

#include <algorithm>
#include <utility>

void RewindHistory::Records::push(const StepRecord& record) {
    if (ring.empty()) {
        // The most a history holds, and a second of play more for the step recorded before the oldest is let go.
        ring.resize(kKeptSteps + 2 * kKeyframeSteps);
    }
    if (count == ring.size()) {
        // Never in the game's own play; a ring that is full grows, its records put in order from its start.
        std::vector<StepRecord> grown;
        grown.reserve(ring.size() * 2);
        for (std::size_t i = 0; i < count; ++i) {
            grown.push_back((*this)[i]);
        }
        grown.resize(ring.size() * 2);
        ring = std::move(grown);
        start = 0;
    }
    ring[(start + count) % ring.size()] = record;
    ++count;
}

void RewindHistory::Records::dropFront(std::size_t n) {
    n = std::min(n, count);
    if (!ring.empty()) {
        start = (start + n) % ring.size();
    }
    count -= n;
}

std::uint64_t RewindHistory::oldest() const {
    const std::uint64_t first = keyframes.empty() ? at : keyframes.front().position;
    const std::uint64_t end = newest();
    return end > kKeptSteps ? std::max(first, end - kKeptSteps) : first;
}

bool RewindHistory::wantsKeyframe() const {
    return at % kKeyframeSteps == 0 && (keyframes.empty() || keyframes.back().position < at);
}

GameSnapshot& RewindHistory::newKeyframe() {
    forgetAhead();
    Keyframe made;
    made.position = at;
    if (!spare.empty()) {
        made.game = std::move(spare.back());
        spare.pop_back();
    }
    keyframes.push_back(std::move(made));
    return keyframes.back().game;
}

void RewindHistory::record(const StepRecord& step) {
    forgetAhead();
    if (keyframes.empty()) {
        return;  // nothing to play it again from: the first step of a history starts with a copy
    }
    records.push(step);
    ++at;
    dropTooOld();
}

void RewindHistory::forgetAhead() {
    while (!keyframes.empty() && keyframes.back().position > at) {
        spare.push_back(std::move(keyframes.back().game));
        keyframes.pop_back();
    }
    if (at >= base && at - base < records.size()) {
        records.truncate(at - base);
    }
}

void RewindHistory::dropTooOld() {
    // The oldest copy goes once the next one lies at or before the oldest step kept: nothing needs it then.
    const std::uint64_t end = newest();
    while (keyframes.size() >= 2 && end >= kKeptSteps && keyframes[1].position <= end - kKeptSteps) {
        const std::uint64_t next = keyframes[1].position;
        records.dropFront(next - base);
        base = next;
        spare.push_back(std::move(keyframes.front().game));
        keyframes.pop_front();
    }
    // One spare copy is enough to reuse: the rest would only hold memory.
    if (spare.size() > 1) {
        spare.resize(1);
    }
}

std::optional<std::uint64_t> RewindHistory::stepBack() const {
    const std::uint64_t floor = oldest();
    if (at <= floor) {
        return std::nullopt;
    }
    std::uint64_t to = at - 1;
    // A paused game, or a step into a pause, is passed over: going back shows the game in play.
    const auto pausedAround = [&](std::uint64_t position) {
        return recordAt(position).paused || (position + 1 < newest() && recordAt(position + 1).paused);
    };
    while (to > floor && pausedAround(to)) {
        --to;
    }
    return to;
}

const RewindHistory::Keyframe& RewindHistory::keyframeFor(std::uint64_t to) const {
    auto after = std::upper_bound(keyframes.begin(), keyframes.end(), to,
                                  [](std::uint64_t position, const Keyframe& kf) { return position < kf.position; });
    return *(after == keyframes.begin() ? after : after - 1);
}

std::size_t RewindHistory::bytes() const {
    std::size_t total = records.size() * sizeof(StepRecord);
    for (const Keyframe& kf : keyframes) {
        total += kf.game.size();
    }
    for (const GameSnapshot& kept : spare) {
        total += kept.size();
    }
    return total;
}
