#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/screenshot.h"
#include "capture/state_json.h"
#include "platform/host/screen_pixels.h"
#include "platform/internal/framebuffer.h"
#include "platform/palette.h"
#include "runner_output.h"
#include "test_support.h"

namespace {

using CaptureTest = HeadlessTest;

// Every mode's screen, filled with every colour index in runs and single
// pixels, comes back from its screenshot pixel for pixel, in the palette.
TEST_F(CaptureTest, AScreenshotReadBackEqualsTheFramebuffer) {
    for (const ScreenMode mode : {MODE_HIRES, MODE_LORES, MODE_TEXT}) {
        SCOPED_TRACE(mode);
        setScreenMode(mode);
        const int width = screen().width, height = screen().height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                framebuffer()[y * width + x] = static_cast<uint8_t>(y % 2 ? x * 7 + y : (x / 16 + y) % 256);
        screenChanged();

        const std::filesystem::path path = scratchDir() / "screen.png";
        std::string error;
        ASSERT_TRUE(writeScreenshot(path.string(), error)) << error;
        const Picture picture = readScreenshot(path);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), screen().pixels.begin()));
        EXPECT_TRUE(std::equal(picture.palette.begin(), picture.palette.end(), defaultPalette().begin(),
                               defaultPalette().end(), [](const Rgb& a, const Rgb& b) {
                                   return a.r == b.r && a.g == b.g && a.b == b.b;
                               }));
    }
}

// The rows are compressed: a plain screen of 300 KB of pixels makes a file of
// under 2 KB, the palette's 768 bytes included.
TEST_F(CaptureTest, APlainScreenMakesASmallFile) {
    const std::filesystem::path path = scratchDir() / "plain.png";
    std::string error;
    ASSERT_TRUE(writeScreenshot(path.string(), error)) << error;
    EXPECT_LT(std::filesystem::file_size(path), 2048u);
    EXPECT_EQ(readScreenshot(path).pixels, std::vector<uint8_t>(640 * 480, 0));
}

}  // namespace
