// Where a moving thing is drawn between two steps: part of the way through the last step, unless it was not seen
// to begin that step or it jumped.

#include "core/Globals.h"
#include "sprites/StepStart.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// Never noted, it is drawn where it stands at every step count, the first one (0, as the program starts) too, and
// from a place a step's move away from where a note would say it began; noted there, the same is drawn part way.
TEST(StepStart, WhatWasNeverNotedIsDrawnWhereItStands) {
    const std::uint64_t kept = stepsBegun;
    const sf::Vector2f near(3.f, 4.f);  // within a step's move of a note's place before any note
    for (const std::uint64_t steps : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{123456789}}) {
        SCOPED_TRACE(steps);
        stepsBegun = steps;
        const StepStart never;
        EXPECT_EQ(never.drawn(near, 0.5f), near);
        EXPECT_EQ(never.drawn(kFrom, 0.f), kFrom);

        StepStart noted;
        noted.note({0.f, 0.f});
        EXPECT_EQ(noted.drawn(near, 0.5f), sf::Vector2f(1.5f, 2.f)) << "the same place noted is drawn part way";
    }
    stepsBegun = kept;
}

}  // namespace
