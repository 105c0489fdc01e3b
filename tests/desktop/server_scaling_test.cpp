#include "platform/desktop/server_scaling.h"

#include <gtest/gtest.h>

#include "platform/desktop/picture_scaler.h"

namespace {

// Every picture size onto spans from half the picture to a 4K screen's and
// beyond, the odd ones among them: the server's sample is the scaler's pixel,
// and stays so with the server's rounding a unit off either way.
TEST(ServerScaling, EverySampleIsTheScalersPixel) {
    for (const int from : {640, 480, 400, 320, 200}) {
        for (int to = from / 2; to <= 4320; ++to) {
            const ServerAxis axis = serverAxis(from, to);
            ASSERT_FALSE(axis.strips.empty());
            int next = 0;
            for (const ServerStrip& strip : axis.strips) {
                ASSERT_EQ(strip.start, next) << from << " onto " << to << ": the strips follow one another";
                ASSERT_GT(strip.end, strip.start);
                next = strip.end;
                for (int d = strip.start; d < strip.end; ++d)
                    for (const int off : {-1, 0, 1})
                        ASSERT_EQ(serverSample(axis.step, strip.translation + off, d), d * from / to)
                            << from << " onto " << to << " at " << d << ", rounded " << off;
            }
            ASSERT_EQ(next, to) << from << " onto " << to << ": the strips cover the span";
        }
    }
}

TEST(ServerScaling, TheScreensOfCommonBoxesNeedOneStrip) {
    // Whole scales, and the 4:3 boxes of 1080p and 4K screens.
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{640, 1280}, {480, 2880}, {640, 1440}, {480, 1080}, {320, 1440}, {200, 1080},
                         {640, 2880}, {480, 2160}, {320, 2880}, {200, 2160}}) {
        const ServerAxis axis = serverAxis(c.from, c.to);
        EXPECT_EQ(axis.strips.size(), 1u) << c.from << " onto " << c.to;
    }
}

TEST(ServerScaling, AWholeScaleStepsByTheScale) {
    EXPECT_EQ(serverAxis(640, 1280).step, 1 << 15);
    EXPECT_EQ(serverAxis(480, 480).step, 1 << 16);
    EXPECT_EQ(serverAxis(640, 320).step, 1 << 17);
}

}  // namespace
