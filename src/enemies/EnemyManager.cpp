#include "enemies/EnemyManager.h"

#include "audio/AudioManager.h"
#include "core/Globals.h"
#include "enemies/Glumpet.h"
#include "enemies/Torvik.h"
#include "level/GameItemsManager.h"
#include "player/Pemble.h"
#include "sprites/Collision.h"
#include "sprites/Contact.h"

#include <algorithm>

namespace {
constexpr int kGlumpetStompPoints = 100;

bool isSlidingShell(const Enemy& enemy) {
    return enemy.typeCode == TypeCode::Torvik && static_cast<const Torvik&>(enemy).state == Torvik::ShellSliding;
}
}  // namespace

EnemyManager::EnemyManager() : texture(TextureCache::load(kTextureFile)) {}

EnemyManager::~EnemyManager() {
    // The enemies draw with the sheet, so they and their start points go before it.
    enemies.clear();
    spawns.clear();
}

void EnemyManager::update(Pemble* hero, float dt) {
    if (enemyManager != nullptr) {
        enemyManager->pass(hero, dt);
    }
}

void EnemyManager::draw(sf::RenderWindow* window, float through) {
    if (enemyManager == nullptr) {
        return;
    }
    for (const auto& enemy : enemyManager->enemies) {
        if (enemy->alive || enemy->dying) {
            enemy->drawBetweenSteps(*window, through);
        }
    }
}

void EnemyManager::pass(Pemble* hero, float dt) {
    // Enemies knocked out by a sliding shell are destroyed at once and leave an empty slot, so the walk by index
    // neither skips nor revisits anyone; the slots are closed up when the walk is over.
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        if (enemies[i] == nullptr) {
            continue;
        }
        Enemy& enemy = *enemies[i];
        // Only this pass moves an enemy: where it stands now is where the step found it.
        enemy.stepStart.note(enemy.getPosition());

        // The flattened countdown runs on the shared timer, even while the hero is dead.
        if (enemy.dying) {
            if (sharedTimerReaches(dt, enemy.deathTime)) {
                enemy.alive = false;
            }
        }
        if (!hero->alive || !enemy.alive) {
            continue;
        }

        const bool touching = Collision::checkBoundingBox(hero, &enemy) && !hero->invincible && !enemy.dying;
        if (touching) {
            touchHero(enemy, hero);
        } else {
            meetLevel(enemy, hero, dt);
            if (isSlidingShell(enemy)) {
                knockOutWithShell(i);
            }
        }
        enemy.update(dt);
    }
    removeEmptySlots();

    spawn(hero);
    cull(hero);
}

void EnemyManager::touchHero(Enemy& enemy, Pemble* hero) {
    if (enemy.typeCode == TypeCode::Glumpet && enemy.getPosition().y >= hero->getPosition().y && hero->airborne) {
        hero->score += kGlumpetStompPoints;
        Enemy::stompBounce(*hero);
        static_cast<Glumpet&>(enemy).squish();
    } else if (enemy.typeCode == TypeCode::Torvik) {
        static_cast<Torvik&>(enemy).hitByPlayer(hero);
    } else {
        hero->hurt();
    }
}

void EnemyManager::meetLevel(Enemy& enemy, Pemble* hero, float dt) {
    if (gameItems == nullptr) {
        return;
    }
    const auto turnedAtPipe = [&enemy] {
        if (isSlidingShell(enemy)) {
            AudioManager::playSoundbyName("Collide");
        }
    };
    const auto metBlock = [&enemy, hero](const GameItems& block) {
        // An enemy on a block that the hero bumps from below is knocked out, silently.
        if (Collision::checkBoundingBox(&block, hero) && Contact::hitFromBelow(*hero, block, kBumpLine)) {
            enemy.alive = false;
        }
    };
    gameItems->meetLevel(enemy, dt, turnedAtPipe, metBlock);
}

void EnemyManager::knockOutWithShell(std::size_t shellIndex) {
    const Enemy* shell = enemies[shellIndex].get();
    for (std::size_t j = 0; j < enemies.size(); ++j) {
        if (j == shellIndex || enemies[j] == nullptr) {
            continue;
        }
        if (Collision::checkBoundingBox(enemies[j].get(), shell)) {
            enemies[j]->alive = false;
            enemies[j].reset();
            AudioManager::playSoundbyName("Squish");
        }
    }
}

void EnemyManager::removeEmptySlots() {
    enemies.erase(std::remove(enemies.begin(), enemies.end(), nullptr), enemies.end());
}

void EnemyManager::spawn(Pemble* hero) {
    const float heroX = hero->getPosition().x;
    // The same tests as the pass below makes of each point, made of the leftmost of each kind: when they fail, they
    // fail for every point.
    if (spawns.data() == spawnsSeen && spawns.size() == spawnsSeenCount && !(heroX + kSpawnAhead > leftmostWaiting) &&
        !(heroX - kDropBehind > leftmostSpawned)) {
        return;
    }
    for (auto& record : spawns) {
        if (heroX + kSpawnAhead > record->position.x && !record->spawned) {
            record->spawned = true;
            std::unique_ptr<Enemy> enemy;
            if (record->kind == TypeCode::Glumpet) {
                enemy = std::make_unique<Glumpet>();
            } else if (record->kind == TypeCode::Torvik) {
                enemy = std::make_unique<Torvik>();
            } else {
                continue;
            }
            enemy->alive = true;
            enemy->setTexture(texture.get(), false);
            enemy->setPosition(record->position);
            enemies.push_back(std::move(enemy));
        } else if (heroX - kDropBehind > record->position.x && record->spawned) {
            record.reset();
        }
    }
    spawns.erase(std::remove(spawns.begin(), spawns.end(), nullptr), spawns.end());
    noteSpawns();
}

void EnemyManager::noteSpawns() {
    leftmostWaiting = std::numeric_limits<float>::infinity();
    leftmostSpawned = std::numeric_limits<float>::infinity();
    for (const auto& record : spawns) {
        float& leftmost = record->spawned ? leftmostSpawned : leftmostWaiting;
        leftmost = std::min(leftmost, record->position.x);
    }
    spawnsSeen = spawns.data();
    spawnsSeenCount = spawns.size();
}

void EnemyManager::cull(Pemble* hero) {
    const float heroX = hero->getPosition().x;
    auto gone = [heroX](const std::unique_ptr<Enemy>& enemy) {
        if (enemy->alive) {
            const sf::Vector2f position = enemy->getPosition();
            const float width = enemy->getSize().x;
            const bool fallen = position.y >= kFallenY;
            const bool farLeft = heroX - kHalfView - width > position.x && heroX > width + kHalfView;
            const bool farRight = position.x > heroX + kCullAhead;
            if (fallen || farLeft || farRight) {
                enemy->alive = false;
                return true;
            }
            return false;
        }
        // A flattened enemy whose time is over goes; one knocked out by a block bump stays, inert, until the
        // manager is destroyed.
        return enemy->dying;
    };
    enemies.erase(std::remove_if(enemies.begin(), enemies.end(), gone), enemies.end());
}
