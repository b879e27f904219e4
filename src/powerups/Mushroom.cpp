#include "powerups/Mushroom.h"

#include "player/Pemble.h"

Mushroom::Mushroom() {
    setUp(TypeCode::Mushroom, "Assets/Sprites/Moveables/mushroom.png");
}

void Mushroom::collisionResponse(MySprite* other, float) {
    alive = false;
    if (auto* hero = dynamic_cast<Pemble*>(other)) {
        hero->powerUp();
    }
}
