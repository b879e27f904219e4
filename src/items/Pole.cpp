#include "items/Pole.h"

#include "app/Globals.h"
#include "audio/AudioManager.h"
#include "player/Pemble.h"

namespace {

const sf::Vector2f kPoleSize(28.f, 521.f);
// A thin strip down the middle, reaching a little below the picture so the hero at the foot still holds on.
const sf::FloatRect kPoleBox(11.f, 0.f, 6.f, 526.f);

struct HeightBonus {
    int above;  // the grab's height must be greater than this
    int points;
};
constexpr HeightBonus kHeightBonuses[] = {{453, 100}, {366, 400}, {279, 800}, {192, 4000}};
constexpr int kTopBonus = 8000;

}  // namespace

Pole::Pole() {
    showTexture("Assets/Sprites/Game Items/Flag/pole.png");
    setSize(kPoleSize);
    collisionBox = kPoleBox;
    collidable = true;
    typeCode = TypeCode::Pole;
}

void Pole::collisionResponse(MySprite* other, float dt) {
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
    timer += dt;
    if (timer >= kSecondsOnPole) {
        timer = 0.f;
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
