#pragma once

#include "editor/LevelEdit.h"
#include "levelsource/LevelMarker.h"
#include "sprites/MySprite.h"
#include "sprites/TextureCache.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <memory>
#include <vector>

// The level as the editor draws it: the game's sky, and for every marker the sprites the game builds from it (a
// block with its picture, a pipe, the pole with its flag and castle, an enemy standing at its start), made by the
// game's own loader. Each marker keeps its own sprites, so an edit builds or drops only those of the markers it
// touches; the whole level is built once, when it is opened.
class EditorScene {
public:
    // Builds the sprites of every marker; the sky stretches over `width` pixels, as the game stretches its own.
    void rebuild(const std::vector<LevelMarker>& markers, int width, int height);
    // Drops the sprites of the edit's removed markers and builds those of its added ones.
    void apply(const LevelEdit& edit);
    // The reverse, for an undo.
    void revert(const LevelEdit& edit);
    // The sky and every sprite whose box meets `visible` (level pixels): scenery behind the blocks, the pipes and
    // the pole, enemies in front, as the game layers them.
    void draw(sf::RenderTarget& target, sf::FloatRect visible) const;

    // The sprites the game builds from one marker standing at (0, 0) in the editor's order of drawing: the
    // palette's pictures. The pole's first sprite is the pole itself.
    static std::vector<std::unique_ptr<MySprite>> spritesOf(const LevelMarker& marker);
    std::size_t drawnMarkers() const { return drawn.size(); }

private:
    struct Drawn {
        LevelMarker marker;
        int layer;  // 0 scenery, 1 the level's solid things, 2 enemies
        std::vector<std::unique_ptr<MySprite>> sprites;
    };

    void add(const LevelMarker& marker);
    void remove(const LevelMarker& marker);

    std::vector<Drawn> drawn;  // in the loader's scan order, as the document keeps its markers
    SharedTexture skyTexture;
    sf::RectangleShape sky;
};
