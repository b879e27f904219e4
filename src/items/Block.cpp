#include "items/Block.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "items/ItemFrames.h"
#include "player/Pemble.h"
#include "powerups/MoveablesManager.h"
#include "sprites/Contact.h"

#include <iterator>

namespace {

const std::string kFolder = "Assets/Sprites/Game Items/Block/";
constexpr float kQuestionFrameTime = 0.2f;
constexpr float kReleaseFrameTime = 1.f / 24.f;
constexpr double kLandingLine = 0.65;   // fraction of a sprite's height above which a block's top lands it
constexpr double kBumpLine = 0.65;      // fraction of the block's height below which a rising sprite bumps it
constexpr float kKnockBackGap = 3.f;    // below the block's bottom after a hit from below
constexpr float kPowerUpHeight = 50.f;  // a released power-up stands on the block's top
const sf::FloatRect kBlockBox(0.f, 0.f, Block::kSize, Block::kSize);
// While a power-up rises the block is twice as tall, but only its lower square is solid.
const sf::FloatRect kReleasingBox(0.f, 45.f, Block::kSize, Block::kSize);

const char* textureNameFor(int type) {
    switch (type) {
    case Block::Invisible:
        return "Invisible.png";
    case Block::Destructable:
    case Block::DestructableItem:
        return "Destructable.png";
    case Block::Floor:
        return "Floor.png";
    case Block::Stair:
        return "Stair.png";
    case Block::Question:
        return "Question.png";
    default:
        return nullptr;
    }
}

}  // namespace

std::string Block::textureFile(int type) {
    const char* name = textureNameFor(type);
    return name != nullptr ? kFolder + name : std::string();
}

Block::Block() {
    mushroomReleaseTexture = TextureCache::load(kFolder + "MushroomRelease.png");
    oneUpReleaseTexture = TextureCache::load(kFolder + "OneUpRelease.png");
    questionAnimation.frames.reserve(std::size(ItemFrames::kQuestion));
    for (const FrameRect& frame : ItemFrames::kQuestion) {
        questionAnimation.addFrame(toIntRect(frame));
    }
    // The release strips' frames are added when a release starts: a level holds hundreds of blocks, and most never
    // release anything.
    questionAnimation.setFrameTime(kQuestionFrameTime);
    mushroomReleaseAnimation.setFrameTime(kReleaseFrameTime);
    oneUpReleaseAnimation.setFrameTime(kReleaseFrameTime);
    collidable = true;
    currentAnimation = nullptr;
}

void Block::setType(int type, int newContent) {
    blockType = type;
    typeCode = TypeCode::Block;
    if (const std::string file = textureFile(type); !file.empty()) {
        texture = TextureCache::load(file);
    }
    if (type == Question) {
        currentAnimation = &questionAnimation;
        setTextureRect(questionAnimation.getCurrentFrame());
    }
    setTexture(texture.get(), false);
    setSize({kSize, kSize});
    collisionBox = kBlockBox;
    content = newContent;
}

void Block::update(float dt) {
    if (currentAnimation != nullptr) {
        currentAnimation->animate(dt);
        setTextureRect(currentAnimation->getCurrentFrame());
    }
    if (!releasing) {
        return;
    }
    // The release ends on the shared timer, which the bump did not reset: other waits running at the same time
    // shorten or lengthen it.
    if (sharedTimerReaches(dt, kReleaseSeconds)) {
        showUsed();
        setSize({kSize, kSize});
        collisionBox = kBlockBox;
        move(0.f, kSize);
        const sf::Vector2f top(getPosition().x, getPosition().y - kPowerUpHeight);
        if (content == Mushroom) {
            MoveablesManager::release(TypeCode::Mushroom, top);
        } else if (content == OneUp) {
            MoveablesManager::release(TypeCode::OneUp, top);
        }
        content = Empty;
        releasing = false;
    }
}

GameItems::Stepping Block::stepping() const {
    // A release ends on the shared timer and must be counted every step; a question block only shimmers.
    if (releasing) {
        return Stepping::Always;
    }
    return currentAnimation != nullptr ? Stepping::AnimationOnly : Stepping::Still;
}

void Block::collisionResponse(MySprite* other, float) {
    if (Contact::landsOnTop(*other, *this, kLandingLine)) {
        Contact::land(*other, *this);
        return;
    }

    if (Contact::hitFromBelow(*other, *this, kBumpLine)) {
        other->velocity.y = 0.f;
        other->airborne = true;
        other->setPosition(other->getPosition().x, getPosition().y + kSize + kKnockBackGap);
        bump(other);
        return;
    }

    if (other->typeCode == TypeCode::Hero) {
        other->velocity.x = 0.f;
        other->airborne = true;
    } else {
        other->velocity.x = -other->velocity.x;
        // Every Torvik, walking or in its shell, clicks when it turns at a block's side.
        if (other->typeCode == TypeCode::Torvik) {
            AudioManager::playSoundbyName("Collide");
        }
    }
    Contact::pushOutSideways(*other, *this, Contact::kSideGap);
}

void Block::bump(MySprite* other) {
    if (releasing) {
        return;
    }
    // Only the hero collects coins and breaks bricks; an enemy or a power-up pushed up into a block only stops.
    // A cast, not the kind code: type code 0 is shared by the hero, the cursor and plain pictures.
    auto* hero = dynamic_cast<Pemble*>(other);
    switch (blockType) {
    case Invisible:
    case DestructableItem:
    case Question:
        if (content == Coin) {
            if (hero == nullptr) {
                return;
            }
            releasing = false;
            showUsed();
            hero->collectCoin();
            content = Empty;
        } else if (content == Mushroom) {
            startRelease(mushroomReleaseTexture, mushroomReleaseAnimation);
        } else if (content == OneUp) {
            startRelease(oneUpReleaseTexture, oneUpReleaseAnimation);
        }
        break;
    case Destructable:
        if (hero == nullptr) {
            return;
        }
        if (hero->powerState == Pemble::kBig) {
            AudioManager::playSoundbyName("BlockBreak");
            alive = false;
        } else {
            AudioManager::playSoundbyName("Collide");
        }
        break;
    default:
        break;
    }
}

void Block::showUsed() {
    currentAnimation = nullptr;
    setTextureRect(toIntRect(ItemFrames::kUsed));
    texture = TextureCache::load(kFolder + "Hit.png");
    setTexture(texture.get(), false);
}

void Block::startRelease(const SharedTexture& strip, Animation& animation) {
    AudioManager::playSoundbyName("ReleaseItem");
    setTexture(strip.get(), false);
    setSize({kSize, 2.f * kSize});
    move(0.f, -kSize);
    if (animation.frames.empty()) {
        animation.frames.reserve(ItemFrames::kReleaseFrames);
        for (int i = 0; i < ItemFrames::kReleaseFrames; ++i) {
            animation.addFrame(toIntRect(ItemFrames::releaseFrame(i)));
        }
    }
    currentAnimation = &animation;
    collisionBox = kReleasingBox;
    animation.setLooping(false);  // plays once and stays on its last frame
    releasing = true;
}
