/*
 * Finds a pixel's colour row by searching the table in order, giving null for a match that creates
 * nothing.
 */
#include "level/MarkerColour.h"

bool MarkerColour::matches(sf::Color pixel) const {
    const bool rgb = pixel.r == colour.r && pixel.g == colour.g && pixel.b == colour.b;
    return rgb && (!matchesAlpha || pixel.a == colour.a);
}

const MarkerColour* MarkerColour::find(sf::Color pixel) {
    for (const MarkerColour& row : MarkerColours::kTable) {
        if (row.matches(pixel)) {
            return row.creates == Creates::Nothing ? nullptr : &row;
        }
    }
    return nullptr;
}
