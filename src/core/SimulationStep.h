#pragma once

// The length of one simulation step. Every rule of the game sees the same step whatever the frame rate, and a
// replay names its step rate in its header, so both read it here.
namespace SimulationStep {
constexpr int kStepsPerSecond = 240;
constexpr double kSeconds = 1.0 / kStepsPerSecond;
}  // namespace SimulationStep
