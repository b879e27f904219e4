#pragma once

// The kind of a sprite, held in MySprite::typeCode. The managers dispatch on these codes.
namespace TypeCode {
enum : int {
    Hero = 0,  // also the cursor and plain pictures
    Glumpet = 1,
    Torvik = 2,
    Block = 3,
    Coin = 4,
    Pipe = 5,
    Mushroom = 6,
    OneUp = 7,
    Pole = 8,
    Flag = 9,
    Castle = 10,
    Cloud = 11,
    Bush = 12,
    Hill = 13,
};
}  // namespace TypeCode
