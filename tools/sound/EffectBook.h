#pragma once

#include "Composition.h"

#include <string>
#include <vector>

// Reads the book of sound effects: one block per effect, each a few voices that play notes or pitch sweeps.
//
//   effect Jump            # writes Jump.ogg
//   peak 0.7               # loudest sample, fraction of full scale
//   voice pulse duty=0.25 adsr=0.003,0.04,0.6,0.08 start=0
//   sweep 240 620 0.15     # from, to (note or Hz), seconds
//   notes C6 0.05 r 0.02 G6 0.2   # note or Hz, seconds; "r" rests
//   end
class EffectBook final {
public:
    // Throws RecipeError, naming the line, on anything it cannot read.
    static std::vector<Composition> read(const std::string& text, const std::string& source);
};
