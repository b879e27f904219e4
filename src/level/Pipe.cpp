#include "level/Pipe.h"

#include "level/SizeVariants.h"
#include "sprites/Contact.h"

namespace {

constexpr double kLandingLine = 0.7;  // fraction of the sprite's height above which the pipe's top lands it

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
    if (Contact::landsOnTop(*other, *this, kLandingLine)) {
        Contact::land(*other, *this);
        return;
    }
    Contact::pushOutSideways(*other, *this, Contact::kSideGap);
}
