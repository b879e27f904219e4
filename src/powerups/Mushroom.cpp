#include "powerups/Mushroom.h"

#include "player/Pemble.h"

Mushroom::Mushroom() {
    setUp(TypeCode::Mushroom, "Assets/Sprites/Moveables/mushroom.png");
}

void Mushroom::collisionResponse(MySprite* other, float) {
    alive = false;
    // A cast, not the kind code: type code 0 is shared by the hero, the cursor and plain pictures.
    if (auto* hero = dynamic_cast<Pemble*>(other)) {
        hero->powerUp();
    }
}
