#pragma once

// What a block is and what it holds, as plain numbers: the level's colour table names blocks by these, and
// `Block` takes them over as its own `Block::Floor`, `Block::Coin`, ...
struct BlockKinds {
    enum Type : int { Invisible = 0, Destructable = 1, DestructableItem = 2, Floor = 3, Stair = 4, Question = 5 };
    enum Content : int { Coin = 0, Mushroom = 1, OneUp = 2, Empty = 3 };

    static constexpr float kSize = 55.f;  // every block is this wide and tall, in world pixels
};
