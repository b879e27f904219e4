#pragma once

#include "core/ViewGeometry.h"
#include "enemies/Enemy.h"
#include "level/EnemySpawn.h"
#include "sprites/StepStart.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/RenderWindow.hpp>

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
};
