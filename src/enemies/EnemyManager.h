#pragma once

#include "core/ViewGeometry.h"
#include "enemies/Enemy.h"
#include "level/EnemySpawn.h"
#include "sprites/StepStart.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <limits>
#include <memory>
#include <vector>

class Pemble;

// Owns the level's enemies and their start points: spawns enemies as the hero approaches, applies the
// hero-enemy contact rules, lets enemies meet pipes, blocks and sliding shells, moves them and removes the gone.
class EnemyManager {
public:
    static constexpr const char* kTextureFile = "Assets/Sprites/EnemySprites.png";
    static constexpr float kSpawnAhead = 600.f;  // a start point this close to the right of the hero spawns
    static constexpr float kDropBehind = 560.f;  // a spawned start point this far left of the hero is dropped
    static constexpr float kHalfView = ViewGeometry::kHalfViewWidth;  // this far left past the screen: culled
    static constexpr float kCullAhead = 2050.f;
    static constexpr float kFallenY = ViewGeometry::kViewHeight;
    static constexpr double kBumpLine = 0.75;  // fraction of a block's height: a hero below it bumps the block

    EnemyManager();
    ~EnemyManager();
    EnemyManager(const EnemyManager&) = delete;
    EnemyManager& operator=(const EnemyManager&) = delete;

    // The per-frame pass and the drawing, on the one manager behind `enemyManager`; each enemy is drawn `through`
    // the last step (see StepStart), by default the whole of it.
    static void update(Pemble* hero, float dt);
    static void draw(sf::RenderWindow* window, float through = StepStart::kWholeStep);

    void spawn(Pemble* hero);
    void cull(Pemble* hero);

    std::vector<std::unique_ptr<Enemy>> enemies;      // in spawn order
    std::vector<std::unique_ptr<EnemySpawn>> spawns;  // in the order the level image gave them
    SharedTexture texture;                            // the sheet every enemy draws with

private:
    void pass(Pemble* hero, float dt);
    void touchHero(Enemy& enemy, Pemble* hero);
    void meetLevel(Enemy& enemy, Pemble* hero, float dt);
    void knockOutWithShell(std::size_t shellIndex);
    void removeEmptySlots();
    // Notes where the start points stand after a pass over them.
    void noteSpawns();

    // The start points as the last pass over them left them. While the list is the same and the hero has not gone
    // past either mark, no point can spawn or be dropped, and the pass over them is skipped: a level holds many.
    const void* spawnsSeen = nullptr;
    std::size_t spawnsSeenCount = 0;
    float leftmostWaiting = std::numeric_limits<float>::infinity();  // x of the leftmost point not spawned yet
    float leftmostSpawned = std::numeric_limits<float>::infinity();  // x of the leftmost point spawned and kept
};
