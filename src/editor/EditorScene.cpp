#include "editor/EditorScene.h"

#include "editor/LevelDocument.h"

#include "enemies/EnemyManager.h"
#include "enemies/Glumpet.h"
#include "enemies/Torvik.h"
#include "level/EnemySpawn.h"
#include "level/GameItemsManager.h"
#include "level/LevelMarkers.h"
#include "level/MapLoader.h"
#include "level/MarkerColour.h"
#include "levelsource/MarkerCatalog.h"
#include "screens/MainGame.h"
#include "sprites/TypeCode.h"

#include <algorithm>

std::vector<std::unique_ptr<MySprite>> EditorScene::spritesOf(const LevelMarker& marker) {
    // The loader is given this one marker alone, so the sprites don't depend on its neighbours.
    // The coordinates are cast to unsigned, so they must not be negative.
    const LevelMarkers::Marker pixel{static_cast<unsigned>(marker.x), static_cast<unsigned>(marker.y),
                                     MarkerColour::find(MarkerCatalog::entry(marker.kind).colour)};
    GameItemsManager items;
    std::vector<std::unique_ptr<EnemySpawn>> spawns;
    MapLoader::build({pixel}, items, spawns);
    std::vector<std::unique_ptr<MySprite>> sprites;
    for (std::unique_ptr<GameItems>& item : items.items) {
        sprites.push_back(std::move(item));
    }
    // An enemy stands at its start as it will look when it comes: the game's enemy, with the game's sheet.
    for (const std::unique_ptr<EnemySpawn>& spawn : spawns) {
        std::unique_ptr<MySprite> enemy;
        if (spawn->kind == TypeCode::Glumpet) {
            enemy = std::make_unique<Glumpet>();
        } else if (spawn->kind == TypeCode::Torvik) {
            enemy = std::make_unique<Torvik>();
        } else {
            // A spawn of another kind adds no sprite; its marker still gets an entry in drawn and
            // counts in drawnMarkers.
            continue;
        }
        enemy->setTexture(TextureCache::load(EnemyManager::kTextureFile).get(), false);
        enemy->setPosition(spawn->position);
        sprites.push_back(std::move(enemy));
    }
    return sprites;
}

void EditorScene::rebuild(const std::vector<LevelMarker>& markers, int width, int height) {
    drawn.clear();
    for (const LevelMarker& marker : markers) {
        add(marker);
    }
    skyTexture = TextureCache::load(MainGame::kSkyFile);
    // The shape keeps only the pointer, so skyTexture has to hold the texture for as long as the
    // sky is drawn. Passing true resets the texture rectangle to the whole image.
    sky.setTexture(skyTexture.get(), true);
    sky.setSize({static_cast<float>(width), static_cast<float>(height)});
}

void EditorScene::apply(const LevelEdit& edit) {
    for (const LevelMarker& marker : edit.removed) {
        remove(marker);
    }
    for (const LevelMarker& marker : edit.added) {
        add(marker);
    }
}

// Markers put back go to the end of drawn, so an undo restores the same set of entries but not
// always their order within a layer.
void EditorScene::revert(const LevelEdit& edit) {
    for (const LevelMarker& marker : edit.added) {
        remove(marker);
    }
    for (const LevelMarker& marker : edit.removed) {
        add(marker);
    }
}

void EditorScene::add(const LevelMarker& marker) {
    // Within its layer a marker is drawn in the loader's order, over those above it and to its left, as the document
    // keeps them and the pointer picks the one in front: a marker placed now goes to its place in that order, not in
    // front of everything placed before it.
    const auto place = std::upper_bound(drawn.begin(), drawn.end(), marker, [](const LevelMarker& a, const Drawn& b) {
        return a.y != b.marker.y ? a.y < b.marker.y : a.x < b.marker.x;
    });
    drawn.insert(place, Drawn{marker, static_cast<int>(LevelDocument::layerOf(marker.kind)), spritesOf(marker)});
}

void EditorScene::remove(const LevelMarker& marker) {
    // Drops at most one entry, even if two are alike, and does nothing when none matches.
    const auto found = std::find_if(drawn.begin(), drawn.end(),
                                    [&](const Drawn& each) { return LevelDocument::sameMarker(each.marker, marker); });
    if (found != drawn.end()) {
        drawn.erase(found);
    }
}

void EditorScene::draw(sf::RenderTarget& target, sf::FloatRect visible) const {
    target.draw(sky);
    // Goes through the whole list once per layer, so the layer decides what lies in front and,
    // within a layer, a later entry covers an earlier one.
    for (int layer = 0; layer < LevelDocument::kLayers; ++layer) {
        for (const Drawn& each : drawn) {
            if (each.layer != layer) {
                continue;
            }
            for (const std::unique_ptr<MySprite>& sprite : each.sprites) {
                if (sprite->getGlobalBounds().intersects(visible)) {
                    target.draw(*sprite);
                }
            }
        }
    }
}
