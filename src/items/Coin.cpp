#include "items/Coin.h"

#include "items/ItemFrames.h"
#include "player/Pemble.h"

namespace {
constexpr float kSpinFrameTime = 1.f / 6.f;
const sf::Vector2f kCoinSize(30.f, 42.f);  // each 10 by 14 frame drawn three times larger
}  // namespace

Coin::Coin() {
    collidable = true;
    typeCode = TypeCode::Coin;
    texture = TextureCache::load(kTextureFile);
    for (const FrameRect& frame : ItemFrames::kCoin) {
        coinAnimation.addFrame(toIntRect(frame));
    }
    coinAnimation.setFrameTime(kSpinFrameTime);
    setTextureRect(coinAnimation.getCurrentFrame());
    collisionBox = {0.f, 0.f, kCoinSize.x, kCoinSize.y};
    setTexture(texture.get(), false);
    setSize(kCoinSize);
    currentAnimation = &coinAnimation;
}

void Coin::update(float dt) {
    coinAnimation.animate(dt);
    setTextureRect(coinAnimation.getCurrentFrame());
}

void Coin::collisionResponse(MySprite* other, float) {
    alive = false;
    // A cast, not the kind code: type code 0 is shared by the hero, the cursor and plain pictures.
    if (auto* hero = dynamic_cast<Pemble*>(other)) {
        hero->collectCoin();
    }
}
