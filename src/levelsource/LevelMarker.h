#pragma once

// One marker pixel of the level image: what it stands for, where it goes and which source line asked for it.
// The line travels with the marker so that a clash found late (two markers hiding each other) still points
// the level designer at the right place.

enum class MarkerKind {
    Floor,
    Brick,
    CoinQuestion,
    MushroomQuestion,
    HiddenOneUp,
    PipeSmall,
    PipeMedium,
    PipeBig,
    Stair,
    Pole,
    Glumpet,
    Torvik,
    CloudSmall,
    CloudMedium,
    CloudBig,
    BushSmall,
    BushMedium,
    BushBig,
    HillSmall,
    HillBig,
};

struct LevelMarker {
    MarkerKind kind;
    int x;  // world pixel of the item's top-left corner
    int y;
    int line;  // line of the level source that placed it
};
