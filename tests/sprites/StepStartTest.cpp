// Where a moving thing is drawn between two steps: part of the way through the last step, unless it was not seen
// to begin that step or it jumped.

#include "core/Globals.h"
#include "sprites/StepStart.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

const sf::Vector2f kFrom(100.f, 600.f);

struct Between {
    const char* name;
    bool notedThisStep;  // noted as the last step began (else a step earlier)
    bool forgotten;      // put somewhere new after the note
    sf::Vector2f now;
    float through;
    sf::Vector2f drawn;
    friend void PrintTo(const Between& c, std::ostream* os) { *os << c.name; }
};

class StepStartDrawn : public testing::TestWithParam<Between> {};

TEST_P(StepStartDrawn, IsPartOfTheWayOnlyFromWhereTheLastStepBegan) {
    const Between& c = GetParam();
    StepStart start;
    ++stepsBegun;
    start.note(kFrom);
    if (!c.notedThisStep) {
        ++stepsBegun;  // a step that did not note it: it did not move in it
    }
    if (c.forgotten) {
        start.forget();
    }
    const sf::Vector2f drawn = start.drawn(c.now, c.through);
    EXPECT_FLOAT_EQ(drawn.x, c.drawn.x);
    EXPECT_FLOAT_EQ(drawn.y, c.drawn.y);
}

constexpr float kJump = StepStart::kLongestStepMove;

INSTANTIATE_TEST_SUITE_P(
    Cases, StepStartDrawn,
    testing::Values(
        Between{"AQuarterOfTheWay", true, false, {104.f, 598.f}, 0.25f, {101.f, 599.5f}},
        Between{"WhereTheStepBegan", true, false, {104.f, 598.f}, 0.f, kFrom},
        Between{"AWholeStepIsWhereItStands", true, false, {104.f, 598.f}, 1.f, {104.f, 598.f}},
        Between{"NotNotedInTheLastStep", false, false, {104.f, 598.f}, 0.5f, {104.f, 598.f}},
        Between{"Forgotten", true, true, {104.f, 598.f}, 0.5f, {104.f, 598.f}},
        Between{"AsFarAsAStepCanGo", true, false, {100.f + kJump, 600.f}, 0.5f, {100.f + kJump / 2.f, 600.f}},
        Between{
            "AJumpIsDrawnWhereItLands", true, false, {100.f, 600.f - kJump - 1.f}, 0.5f, {100.f, 600.f - kJump - 1.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepStart, WhatWasNeverNotedIsDrawnWhereItStands) {
    const StepStart never;
    EXPECT_EQ(never.drawn(kFrom, 0.f), kFrom);
}

}  // namespace
