#include "Envelope.h"

#include <algorithm>

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack(attack), decay(decay), sustain(sustain), release(release) {}

namespace {
double heldLevel(const Envelope& envelope, double time) {
    if (time < envelope.attack) {
        return time / envelope.attack;
    }
    const double afterAttack = time - envelope.attack;
    if (afterAttack < envelope.decay) {
        return 1.0 - (1.0 - envelope.sustain) * afterAttack / envelope.decay;
    }
    return envelope.sustain;
}
}  // namespace

double Envelope::level(double time, double gate) const {
    if (time < 0.0) {
        return 0.0;
    }
    if (time < gate) {
        return heldLevel(*this, time);
    }
    // The fade starts from wherever the note was when let go, so a short note never jumps up to sustain first.
    const double letGo = heldLevel(*this, gate);
    const double sinceLetGo = time - gate;
    if (release <= 0.0 || sinceLetGo >= release) {
        return 0.0;
    }
    return std::max(0.0, letGo * (1.0 - sinceLetGo / release));
}
