/*
 * Turns a level image into one scaled picture, in which whatever is drawn later covers what came
 * before. The scale, the image and the picture's size are checked first, and each of these
 * failures ends the work with a reason. The level loader then fills the item and enemy lists,
 * which are drawn over the sky, followed by the hero, the optional grid and the walked path. All
 * drawing uses level pixels, because one view shrinks the whole world onto the target. The grid
 * and path helpers therefore divide by the scale to keep their marks the same size in the picture.
 */
#include "LevelPreview.h"

#include "enemies/EnemyManager.h"
#include "enemies/Glumpet.h"
#include "enemies/Torvik.h"
#include "level/GameItemsManager.h"
#include "level/MapLoader.h"
#include "levelsource/LevelSource.h"
#include "player/Pemble.h"
#include "screens/MainGame.h"
#include "sprites/TypeCode.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kStrongGridEvery = 10;
const sf::Color kGridColour(255, 255, 255, 70);
const sf::Color kStrongGridColour(255, 255, 255, 150);
const sf::Color kBeyondSky(40, 40, 40);

// Builds a short-lived enemy for each spawn, just long enough to draw it, so the spawn list stays
// unchanged.
void drawEnemies(sf::RenderTarget& target, const EnemyManager& enemies) {
    for (const auto& spawn : enemies.spawns) {
        std::unique_ptr<Enemy> enemy;
        if (spawn->kind == TypeCode::Glumpet) {
            enemy = std::make_unique<Glumpet>();
        } else if (spawn->kind == TypeCode::Torvik) {
            enemy = std::make_unique<Torvik>();
        } else {
            // Without this skip, a spawn of another kind would reach the calls below with a null
            // pointer.
            continue;
        }
        // As the enemy manager sets up an enemy when the hero comes near.
        enemy->setTexture(enemies.texture.get(), false);
        enemy->setPosition(spawn->position);
        target.draw(*enemy);
    }
}

// A line one picture pixel wide, whatever the scale.
void drawLine(sf::RenderTarget& target, sf::Vector2f from, sf::Vector2f size, sf::Color colour) {
    sf::RectangleShape line(size);
    line.setPosition(from);
    line.setFillColor(colour);
    target.draw(line);
}

// The scale must not be zero. At 0.25 a line is 4 level pixels thick, which shrinks to 1 picture
// pixel.
void drawGrid(sf::RenderTarget& target, sf::Vector2f world, float scale) {
    const float thin = 1.f / scale;
    const float cell = float(LevelSource::kCellSize);
    for (int column = 0; column * cell < world.x; ++column) {
        const sf::Color colour = column % kStrongGridEvery == 0 ? kStrongGridColour : kGridColour;
        drawLine(target, {column * cell, 0.f}, {thin, world.y}, colour);
    }
    // Rows count from the grid's top, not from 0 as the columns do.
    for (float y = float(LevelSource::kGridTop); y < world.y; y += cell) {
        drawLine(target, {0.f, y}, {world.x, thin}, kGridColour);
    }
}

// A dot every few steps, a few picture pixels across whatever the scale, in a colour no level item uses.
void drawPath(sf::RenderTarget& target, const std::vector<sf::Vector2f>& path, float scale) {
    constexpr std::size_t kStepsPerDot = 4;
    constexpr float kDotPixels = 3.f;
    const sf::Color kPathColour(255, 40, 200);
    const float size = kDotPixels / scale;
    sf::RectangleShape dot({size, size});
    dot.setOrigin(size / 2.f, size / 2.f);
    dot.setFillColor(kPathColour);
    // A path of 10 steps gets dots at steps 0, 4 and 8; an empty path draws nothing.
    for (std::size_t i = 0; i < path.size(); i += kStepsPerDot) {
        dot.setPosition(path[i]);
        target.draw(dot);
    }
}

}  // namespace

bool LevelPreview::render(const std::string& path, const Options& options, sf::Image& picture, std::string& error,
                          const std::vector<sf::Vector2f>& heroPath) {
    // Written as a negated range so that a NaN scale is refused too.
    if (!(options.scale > 0.f && options.scale <= kMaxScale)) {
        error = "the scale must be above 0 and at most 1";
        return false;
    }
    sf::Image image;
    if (!image.loadFromFile(path)) {
        error = "cannot read the level image";
        return false;
    }
    // The shipped level's whole width at least, so a shorter level shows where its sky ends.
    const sf::Vector2f world(std::max(MainGame::kSkyWidth, float(image.getSize().x)),
                             std::max(MainGame::kViewHeight, float(image.getSize().y)));
    // Rounded up so a fraction still gets a pixel: 1001 level pixels at 0.25 give 250.25, hence
    // 251.
    const sf::Vector2u pixels(unsigned(std::ceil(world.x * options.scale)),
                              unsigned(std::ceil(world.y * options.scale)));
    sf::RenderTexture target;
    if (pixels.x > sf::Texture::getMaximumSize() || !target.create(pixels.x, pixels.y)) {
        error = "cannot make a picture of " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) +
                " pixels: try a smaller scale";
        return false;
    }
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, world.x, world.y)));
    target.clear(kBeyondSky);

    sf::Texture skyTexture;
    skyTexture.loadFromFile(MainGame::kSkyFile);
    // The game stretches the sky over the level's width, the image's.
    sf::RectangleShape sky({float(image.getSize().x), MainGame::kViewHeight});
    // A new shape has no texture rectangle yet, so SFML takes the whole texture despite the false.
    sky.setTexture(&skyTexture, false);
    target.draw(sky);

    GameItemsManager items;
    EnemyManager enemies;
    MapLoader loader;
    loader.loadMap(path, &items, enemies.spawns);
    for (const auto& item : items.items) {
        if (item->alive) {
            target.draw(*item);
        }
    }
    drawEnemies(target, enemies);

    sf::Texture heroTexture;
    heroTexture.loadFromFile(MainGame::kHeroSheetFile);
    Pemble hero;
    hero.setTexture(&heroTexture, false);
    hero.setPosition(MainGame::kHeroStartX, MainGame::kHeroStartY);
    target.draw(hero);

    if (options.grid) {
        drawGrid(target, world, options.scale);
    }
    drawPath(target, heroPath, options.scale);
    // Must come before the copy, as it brings the texture up to date with what was drawn.
    target.display();
    picture = target.getTexture().copyToImage();
    return true;
}
