// The changes a present draws and sends: bands of changed rows, each as wide
// as its changes, found by comparing the picture with the one last shown.
#include "platform/desktop/picture_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int W = 40, H = 60;

struct Pixel {
    int x, y;
};

TEST(PictureChanges, BandsOfChangedRowsAsWideAsTheirChanges) {
    struct Case {
        const char* what;
        std::vector<Pixel> changed;
        std::vector<PixelBox> bands;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"the first pixel", {{0, 0}}, {{0, 0, 1, 1}}},
        {"the last pixel", {{W - 1, H - 1}}, {{W - 1, H - 1, 1, 1}}},
        {"both ends of a row", {{0, 7}, {W - 1, 7}}, {{0, 7, W, 1}}},
        {"the first and the last row", {{3, 0}, {5, H - 1}}, {{3, 0, 1, 1}, {5, H - 1, 1, 1}}},
        {"rows 8 apart join", {{10, 20}, {2, 29}}, {{2, 20, 9, 10}}},
        {"rows 9 apart do not", {{10, 20}, {2, 30}}, {{10, 20, 1, 1}, {2, 30, 1, 1}}},
        {"a block in the middle", {{12, 30}, {17, 31}, {14, 32}}, {{12, 30, 6, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> shown(W * H, 3);
        std::vector<uint8_t> now = shown;
        for (const Pixel& p : c.changed) now[static_cast<std::size_t>(p.y * W + p.x)] = 9;
        std::vector<PixelBox> bands{{1, 2, 3, 4}};  // left from before: cleared
        findChanges(now, shown, W, H, bands);
        EXPECT_EQ(bands, c.bands);
    }
}

}  // namespace
