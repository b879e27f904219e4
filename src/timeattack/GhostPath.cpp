/*
 * Captures the hero's place and look for a frame, and answers questions about steps counted from 1
 * over a list indexed from 0.
 */
#include "timeattack/GhostPath.h"

#include "player/Pemble.h"

GhostPath::Frame GhostPath::frameOf(const Pemble& hero) {
    Frame frame;
    frame.position = hero.getPosition();
    frame.size = hero.getSize();
    frame.picture = hero.getTextureRect();
    frame.visible = hero.getFillColor().a != 0;
    return frame;
}

const GhostPath::Frame* GhostPath::after(std::uint64_t step) const {
    if (step == 0 || step > frames.size()) {
        return nullptr;
    }
    return &frames[step - 1];
}

std::optional<std::uint64_t> GhostPath::firstStepReaching(float x) const {
    // The hero can turn back, so x need not rise from frame to frame and only a scan from the
    // start finds the first crossing.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].position.x >= x) {
            return i + 1;
        }
    }
    return std::nullopt;
}
