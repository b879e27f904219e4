#include "level/Pipe.h"

#include "level/SizeVariants.h"

namespace {

constexpr double kLandingLine = 0.7;  // fraction of the sprite's height above which the pipe's top lands it
constexpr float kSidePushGap = 2.f;

}  // namespace

Pipe::Pipe() {
    collidable = true;
}

void Pipe::setItemSize(int size) {
    applyVariant(size, TypeCode::Pipe, SizeVariants::kPipe);
    if (size >= kSmall && size <= kBig) {
        // Solid over its whole shape, even when its picture is missing.
        const ShapeSize shape = SizeVariants::kPipe[size].size;
        collisionBox = {0.f, 0.f, shape.width, shape.height};
    }
}

void Pipe::collisionResponse(MySprite* other, float) {
    const sf::Vector2f p = other->getPosition();
    const sf::Vector2f s = other->getSize();
    const sf::Vector2f pipe = getPosition();

    if (static_cast<double>(pipe.y) >= static_cast<double>(p.y) + kLandingLine * static_cast<double>(s.y) &&
        other->velocity.y >= 0.f) {
        other->velocity.y = 0.f;
        if (other->airborne) {
            other->airborne = false;
            other->velocity.x = 0.f;
        }
        other->setPosition(p.x, pipe.y - s.y);
        return;
    }

    const float middle = pipe.x + getSize().x * 0.5f;
    if (p.x + s.x >= middle) {
        other->setPosition(pipe.x + getSize().x + kSidePushGap, p.y);
    } else {
        other->setPosition(pipe.x - s.x - kSidePushGap, p.y);
    }
}
