#pragma once

// The first cell of every row the benchmark's report judges or shows, in the report's order: the report writes its
// rows with these names, and the suite checks that the committed bench/RESULTS.md has a row of each (a change to a
// row here is a change to the results, made by a run of ./bench.sh in the same commit). Rows of data (a level of the
// world, a level length) are not listed: their names come from the game's files.
namespace ReportRows {

inline constexpr const char* kStartUp = "Start-up to the first displayed frame";
inline constexpr const char* kReset = "Level reset after the first (shipped level), against parsing and building it";
inline constexpr const char* kRenderedFrame = "Rendered frame, busiest stretch";
inline constexpr const char* kWorldStartUp =
    "Start-up to the first displayed frame, a world of 20 levels installed against the shipped world alone";
inline constexpr const char* kNextLevel = "Going on to the next level of the world, against parsing and building it";
inline constexpr const char* kPeakMemory =
    "Peak memory of start-up and 10 level resets, against a window holding the game's pictures and sounds";
inline constexpr const char* kResident = "Resident";
inline constexpr const char* kPeakResident = "Peak resident";
inline constexpr const char* kHeap = "Heap in use";
inline constexpr const char* kFrameAtStart = "Frame logic at the start";
inline constexpr const char* kFrameAtBusiest = "Frame logic at the busiest stretch";
inline constexpr const char* kStepAtStart = "Step at the start, 8-times level against the shipped";
inline constexpr const char* kStepAtBusiest = "Step at the busiest stretch, 8-times level against the shipped";
inline constexpr const char* kGhostPath = "Checking the full-level best and building its ghost path";
inline constexpr const char* kGhostFrame = "Time-attack frame (four steps and the drawing), ghost shown against hidden";
inline constexpr const char* kSmoothFrame =
    "Rendered frame, busiest stretch, halfway through a step against at the step";
inline constexpr const char* kEditorWhole = "Editor frame, the whole width";
inline constexpr const char* kEditorBusiest = "Editor frame at 1:1, busiest stretch";
inline constexpr const char* kPlacedBlock = "One placed block (the edit, its sprites, the level check)";
inline constexpr const char* kPlacedBlockAgainstReset = "The same against a level reset after the first";
inline constexpr const char* kSnapshot = "A snapshot of the whole game and its restore, shipped level";
inline constexpr const char* kContinue =
    "Continue from the title to the saved step, the shipped level saved at its last clock second";
inline constexpr const char* kWorldSearch = "The world's search, level by level";
inline constexpr const char* kLongerSearch = "A level three times as long, against the shipped level";
inline constexpr const char* kFrameAgainstToday = "Rendered frame, busiest stretch, against today's";
inline constexpr const char* kRewindStep = "One step back, holding the rewind for 30 s in the shipped level";

inline constexpr const char* kAll[] = {
    kStartUp,       kReset,         kRenderedFrame,  kWorldStartUp,
    kNextLevel,     kPeakMemory,    kResident,       kPeakResident,
    kHeap,          kFrameAtStart,  kFrameAtBusiest, kStepAtStart,
    kStepAtBusiest, kGhostPath,     kGhostFrame,     kSmoothFrame,
    kEditorWhole,   kEditorBusiest, kPlacedBlock,    kPlacedBlockAgainstReset,
    kSnapshot,      kWorldSearch,   kLongerSearch,   kFrameAgainstToday,
    kContinue,      kRewindStep,
};

}  // namespace ReportRows
