#include "items/Pole.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "core/PoleLayout.h"
#include "player/Pemble.h"

namespace {

struct HeightBonus {
    int above;  // the grab's height must be greater than this
    int points;
};
constexpr HeightBonus kHeightBonuses[] = {{453, 100}, {366, 400}, {279, 800}, {192, 4000}};
constexpr int kTopBonus = 8000;

}  // namespace

Pole::Pole() {
    showTexture(kTextureFile);
    setSize(toVector(PoleLayout::kPoleSize));
    collisionBox = toFloatRect(PoleLayout::kPoleBox);
    collidable = true;
    typeCode = TypeCode::Pole;
}

void Pole::collisionResponse(MySprite* other, float dt) {
    // A cast, not the kind code: type code 0 is shared by the hero, the cursor and plain pictures.
    auto* hero = dynamic_cast<Pemble*>(other);
    if (hero == nullptr) {
        return;
    }
    timeStopped = true;
    if (!triggered) {
        flagSliding = true;
        AudioManager::stopAllMusic();
        AudioManager::playSoundbyName("FlagMove");
        hero->score += poleScore(*hero, static_cast<int>(hero->getPosition().y));
        triggered = true;
    }
    hero->slideDownPole();
    if (sharedTimerReaches(dt, kSecondsOnPole)) {
        hero->levelEnd = true;
    }
}

int Pole::poleScore(Pemble& hero, int height) {
    for (const HeightBonus& bonus : kHeightBonuses) {
        if (height > bonus.above) {
            return bonus.points;
        }
    }
    AudioManager::playSoundbyName("1UP");
    hero.lifeCount += 1;
    return kTopBonus;
}
