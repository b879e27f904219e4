#include "powerups/OneUp.h"

#include "audio/AudioManager.h"
#include "player/Pemble.h"

OneUp::OneUp() {
    setUp(TypeCode::OneUp, "Assets/Sprites/Moveables/oneUp.png");
}

void OneUp::collisionResponse(MySprite* other, float) {
    alive = false;
    AudioManager::playSoundbyName("1UP");
    // A cast, not the kind code: type code 0 is shared by the hero, the cursor and plain pictures.
    if (auto* hero = dynamic_cast<Pemble*>(other)) {
        hero->lifeCount += 1;
    }
}
