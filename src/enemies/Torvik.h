#pragma once

#include "enemies/Enemy.h"

// The shelled enemy: a stomp turns it into a shell, a touch kicks the resting shell off, and a sliding shell
// hurts the hero and knocks out other enemies.
class Torvik final : public Enemy {
public:
    enum State : int { Walking = 0, ShellResting = 1, ShellSliding = 2 };

    static constexpr float kShellSpeed = 350.f;
    static constexpr float kShellDrop = 35.f;  // 75 tall becomes 40 tall with the feet in place
    static constexpr float kKickNudge = 5.f;
    static constexpr float kKickInvincibility = 0.2f;
    static constexpr int kShellPoints = 200;

    Torvik();
    // Any contact with the hero: stomp, kick or hurt, by state.
    void hitByPlayer(Pemble* hero);

    Animation walkAnimation;
    Animation shellAnimation;
    int state = Walking;

private:
    void becomeRestingShell(Pemble& hero);
};
