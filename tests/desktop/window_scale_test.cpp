// The scale the window opens at on desktops of several sizes, and when and
// how the game warns that the scale asked for does not fit.
#include "platform/desktop/window_scale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    int asked, width, height;
    int scale;
    const char* warning;
};

TEST(WindowScale, OpensAtTheLargestThatFitsAndSaysWhenTheAskedOneDoesNot) {
    const ScaleCase cases[] = {
        {0, 1920, 1080, 2, ""},
        {2, 1920, 1080, 2, ""},
        {9, 1280, 1024, 2, "--scale 9 does not fit the desktop's 1280x1024; the window opens at scale 2"},
        {1, 800, 600, 1, ""},
        {0, 800, 600, 1, ""},
        {2, 800, 600, 1, "--scale 2 does not fit the desktop's 800x600; the window opens at scale 1"},
        {0, 640, 480, 1, ""},
        // Smaller than the window at scale 1: it opens at 1 all the same, and says so.
        {1, 600, 400, 1,
         "--scale 1 does not fit the desktop's 600x400; the window opens at scale 1, larger than the desktop"},
        {3, 600, 400, 1,
         "--scale 3 does not fit the desktop's 600x400; the window opens at scale 1, larger than the desktop"},
        {0, 600, 400, 1,
         "the window at scale 1 does not fit the desktop's 600x400; the window opens at scale 1, larger than the "
         "desktop"},
        {0, 1920, 400, 1,
         "the window at scale 1 does not fit the desktop's 1920x400; the window opens at scale 1, larger than the "
         "desktop"},
    };
    for (const ScaleCase& c : cases) {
        const WindowScale got = windowScale(c.asked, c.width, c.height);
        EXPECT_EQ(got.scale, c.scale) << "--scale " << c.asked << " on " << c.width << "x" << c.height;
        EXPECT_EQ(got.warning, c.warning) << "--scale " << c.asked << " on " << c.width << "x" << c.height;
    }
}

TEST(WindowScale, TheFrameTakesItsHeightFromTheDesktop) {
    EXPECT_EQ(largestScaleThatFits(1280, 960, 0), 2);
    EXPECT_EQ(largestScaleThatFits(1280, 960, 30), 1);
    EXPECT_EQ(largestScaleThatFits(3840, 2160, 40), 4);
    EXPECT_EQ(largestScaleThatFits(600, 400, 30), 1);
}

}  // namespace
