// How fast the 320 x 200 screen's drawing runs on a host paced to the wall
// clock, and how often it is shown meanwhile. The game's drawing takes no
// game time; the pace lets a player watch the maze grow.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/paced/wall_time.h"

// A level-99 maze takes about 31000 drawing operations, three for each of
// its cells, so at this pace its screen is drawn in about four seconds, and a
// smaller maze in proportion.
constexpr std::chrono::nanoseconds DRAW_OPERATION_PACE{130'000};

// While the 320 x 200 screen is drawn, at most 30 presents a second: the maze
// grows as smoothly to the eye, for a fraction of the cost of presenting it.
// The 640 x 480 screens show each change within a frame.
constexpr std::chrono::nanoseconds LORES_PRESENT_PERIOD{33'333'333};

// Drawing earns a time debt per operation, slept off a frame at a time; time
// already spent drawing counts as paid, and no credit is saved up.
class DrawingPace {
public:
    explicit DrawingPace(SteadyTime start) : deadline(start) {}

    // One drawing operation at the moment: the moment to sleep until, once
    // the debt has grown to a frame.
    std::optional<SteadyTime> operation(SteadyTime at, std::chrono::nanoseconds frame) {
        deadline = std::max(deadline, at) + DRAW_OPERATION_PACE;
        if (deadline - at >= frame) return deadline;
        return std::nullopt;
    }

private:
    SteadyTime deadline;
};
