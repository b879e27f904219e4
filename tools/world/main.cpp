// pellimor-world: packs a world folder into a world file and checks one; see WorldTool.h.

#include "WorldTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return WorldTool::run(WorldTool::Arguments(argv + 1, argv + argc), std::cout, std::cerr);
}
