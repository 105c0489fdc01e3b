// The software presentation's scaling, pixel by pixel against a plain
// nearest-pixel reference, and where the letterbox sits in odd windows.
#include "platform/desktop/picture_scaler.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

constexpr uint32_t BORDER = 0xFF123456u;

// The element at a signed index.
template <typename T>
T at(const std::vector<T>& v, int i) {
    return v[static_cast<std::size_t>(i)];
}

// Every colour index its own 32-bit value, none of them the border's.
const std::array<uint32_t, 256>& distinctColours() {
    static const auto colours = [] {
        std::array<uint32_t, 256> c{};
        for (uint32_t i = 0; i < 256; ++i) c[i] = 0xFF000000u | ((i * 0x010101u) ^ 0x00800000u);
        return c;
    }();
    return colours;
}

// A picture whose every pixel has a different colour index from its neighbours.
std::vector<uint8_t> numberedPixels(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    std::iota(pixels.begin(), pixels.end(), uint8_t{1});
    return pixels;
}

// The whole window as the scaler leaves it, borders included.
std::vector<uint32_t> scaled(const std::vector<uint8_t>& pixels, int width, int height, int windowWidth,
                             int windowHeight, int pitch) {
    std::vector<uint32_t> window(static_cast<size_t>(pitch * windowHeight), 0);
    const PixelTarget target{window.data(), windowWidth, windowHeight, pitch};
    PictureScaler scaler;
    scaler.fit(width, height, letterbox(windowWidth, windowHeight));
    scaler.fillBorders(target, BORDER);
    scaler.scaleRows({pixels, width, height}, distinctColours(), target, 0, height);
    return window;
}

// What every window pixel must be: the border outside the box; inside, the
// source pixel that the box's pixel falls on, rounded down.
uint32_t reference(const std::vector<uint8_t>& pixels, int width, int height, PixelBox box, int x, int y) {
    if (x < box.x || x >= box.x + box.width || y < box.y || y >= box.y + box.height) return BORDER;
    const int sx = (x - box.x) * width / box.width;
    const int sy = (y - box.y) * height / box.height;
    return distinctColours()[at(pixels, sy * width + sx)];
}

}  // namespace

TEST(PictureScaler, WholeScalesMakeEveryPixelAKByKBlock) {
    constexpr int W = 12, H = 9;  // 4:3
    const auto pixels = numberedPixels(W, H);
    for (int k = 1; k <= 4; ++k) {
        const int pitch = W * k + 3;  // rows of the target wider than the window
        const auto window = scaled(pixels, W, H, W * k, H * k, pitch);
        for (int y = 0; y < H * k; ++y)
            for (int x = 0; x < W * k; ++x)
                ASSERT_EQ(at(window, y * pitch + x), distinctColours()[at(pixels, (y / k) * W + x / k)])
                    << "scale " << k << " at " << x << "," << y;
        for (int y = 0; y < H * k; ++y)
            for (int x = W * k; x < pitch; ++x) ASSERT_EQ(at(window, y * pitch + x), 0u) << "past the row's end";
    }
}

TEST(PictureScaler, EveryPixelMatchesTheNearestPixelReference) {
    struct Case {
        int width, height, windowWidth, windowHeight;
    };
    // 4:3 and 16:10 pictures, at and between whole scales, in wide, tall and odd windows.
    const Case cases[] = {
        {12, 9, 12, 9},  {12, 9, 24, 18},  {12, 9, 37, 18},  {12, 9, 24, 31},  {12, 9, 41, 29},
        {12, 9, 8, 6},   {8, 5, 16, 12},   {8, 5, 32, 24},   {8, 5, 29, 21},   {8, 5, 50, 23},
        {8, 5, 7, 40},   {16, 10, 64, 48}, {16, 10, 65, 49}, {16, 10, 13, 11}, {4, 3, 4, 3},
    };
    for (const Case& c : cases) {
        const auto pixels = numberedPixels(c.width, c.height);
        const auto window = scaled(pixels, c.width, c.height, c.windowWidth, c.windowHeight, c.windowWidth);
        const PixelBox box = letterbox(c.windowWidth, c.windowHeight);
        for (int y = 0; y < c.windowHeight; ++y)
            for (int x = 0; x < c.windowWidth; ++x)
                ASSERT_EQ(at(window, y * c.windowWidth + x), reference(pixels, c.width, c.height, box, x, y))
                    << c.width << "x" << c.height << " in " << c.windowWidth << "x" << c.windowHeight << " at " << x
                    << "," << y;
    }
}

TEST(PictureScaler, BlocksDifferByOneAtMost) {
    // The 320 x 200 screen in a 1280 x 960 box: columns of 4, rows of 4 or 5.
    PictureScaler scaler;
    scaler.fit(320, 200, letterbox(1280, 960));
    int shortest = 960, tallest = 0;
    for (int y = 0; y < 200; ++y) {
        const int rows = scaler.rowStart(y + 1) - scaler.rowStart(y);
        shortest = std::min(shortest, rows);
        tallest = std::max(tallest, rows);
    }
    EXPECT_EQ(shortest, 4);
    EXPECT_EQ(tallest, 5);
    EXPECT_EQ(scaler.rowStart(0), 0);
    EXPECT_EQ(scaler.rowStart(200), 960);
}

TEST(PictureScaler, LetterboxSitsInTheMiddleOfOddWindows) {
    struct Case {
        int windowWidth, windowHeight;
        PixelBox box;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},   {641, 480, {0, 0, 640, 480}},
        {643, 480, {1, 0, 640, 480}},       {640, 483, {0, 1, 640, 480}},     {1921, 1080, {240, 0, 1440, 1080}},
        {1024, 769, {0, 0, 1024, 768}},     {1025, 768, {0, 0, 1024, 768}},   {333, 777, {0, 264, 333, 249}},
        {1001, 333, {278, 0, 444, 333}},    {321, 241, {0, 0, 321, 240}},
    };
    for (const Case& c : cases) {
        const PixelBox box = letterbox(c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.x, c.box.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.y, c.box.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.width, c.box.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.height, c.box.height) << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST(PictureScaler, RowsOutsideTheRangeAreLeftAlone) {
    constexpr int W = 4, H = 3, K = 2;
    const auto pixels = numberedPixels(W, H);
    std::vector<uint32_t> window(W * K * H * K, 0);
    PictureScaler scaler;
    scaler.fit(W, H, letterbox(W * K, H * K));
    scaler.scaleRows({pixels, W, H}, distinctColours(), {window.data(), W * K, H * K, W * K}, 1, 2);
    for (int y = 0; y < H * K; ++y)
        for (int x = 0; x < W * K; ++x) {
            const uint32_t expected = y / K == 1 ? distinctColours()[at(pixels, W + x / K)] : 0u;
            ASSERT_EQ(at(window, y * W * K + x), expected) << x << "," << y;
        }
}

namespace {

// Every pixel of the window against the reference; the first wrong one is named.
::testing::AssertionResult matchesReference(const std::vector<uint32_t>& window, const std::vector<uint8_t>& pixels,
                                            int width, int height, int windowWidth, int windowHeight, int pitch) {
    const PixelBox box = letterbox(windowWidth, windowHeight);
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x)
            if (at(window, y * pitch + x) != reference(pixels, width, height, box, x, y))
                return ::testing::AssertionFailure() << width << "x" << height << " in " << windowWidth << "x"
                                                     << windowHeight << ": wrong at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(PictureScaler, ScalesOneToSixInOddLetterboxesMatchTheReference) {
    struct Picture {
        int width, height;
    };
    struct Extra {
        int width, height;
    };
    // The play screen's shape and the maze screen's, each window a whole
    // multiple of it widened or heightened so that the box sits off the edges.
    const Picture pictures[] = {{16, 12}, {16, 10}};
    const Extra extras[] = {{0, 0}, {3, 0}, {0, 5}, {7, 2}, {1, 1}};
    for (const Picture& picture : pictures) {
        const auto pixels = numberedPixels(picture.width, picture.height);
        for (int k = 1; k <= 6; ++k) {
            for (const Extra& extra : extras) {
                const int windowWidth = picture.width * k + extra.width;
                const int windowHeight = picture.width * k * 3 / 4 + extra.height;
                const int pitch = windowWidth + 5;
                const auto window =
                    scaled(pixels, picture.width, picture.height, windowWidth, windowHeight, pitch);
                ASSERT_TRUE(matchesReference(window, pixels, picture.width, picture.height, windowWidth,
                                             windowHeight, pitch));
            }
        }
    }
}

TEST(PictureScaler, BoxesTooLargeForTheCachesMatchTheReferenceToo) {
    // 2560 x 1920 from the 640 x 480 screen, and from the 320 x 200 one at a
    // scale of 9.6 in height; a window three pixels wider and five higher.
    const struct {
        int width, height;
    } pictures[] = {{640, 480}, {320, 200}};
    for (const auto& picture : pictures) {
        const auto pixels = numberedPixels(picture.width, picture.height);
        const auto window = scaled(pixels, picture.width, picture.height, 2563, 1925, 2563);
        ASSERT_TRUE(matchesReference(window, pixels, picture.width, picture.height, 2563, 1925, 2563));
    }
}

TEST(PictureScaler, RowsChangedAtTheEdgesAreWrittenAgainAndNothingElse) {
    // Whole scales and between, a box small enough for the caches and one not.
    const struct {
        int width, height, windowWidth, windowHeight;
    } cases[] = {{16, 12, 48, 36}, {16, 12, 41, 29}, {16, 10, 67, 51}, {640, 480, 2563, 1925}};
    for (const auto& c : cases) {
        auto pixels = numberedPixels(c.width, c.height);
        std::vector<uint32_t> window(static_cast<std::size_t>(c.windowWidth) * static_cast<std::size_t>(c.windowHeight));
        const PixelTarget target{window.data(), c.windowWidth, c.windowHeight, c.windowWidth};
        PictureScaler scaler;
        scaler.fit(c.width, c.height, letterbox(c.windowWidth, c.windowHeight));
        scaler.fillBorders(target, BORDER);
        scaler.scaleRows({pixels, c.width, c.height}, distinctColours(), target, 0, c.height);
        // The first and the last row change; only they are written again.
        for (const int row : {0, c.height - 1})
            for (int x = 0; x < c.width; ++x) pixels[static_cast<std::size_t>(row * c.width + x)] ^= 0x55;
        scaler.scaleRows({pixels, c.width, c.height}, distinctColours(), target, 0, 1);
        scaler.scaleRows({pixels, c.width, c.height}, distinctColours(), target, c.height - 1, c.height);
        ASSERT_TRUE(matchesReference(window, pixels, c.width, c.height, c.windowWidth, c.windowHeight, c.windowWidth));
        // A middle row changed but not written again stays as it was.
        const int middle = c.height / 2;
        const uint32_t before = at(window, scaler.rowStart(middle) * c.windowWidth + letterbox(c.windowWidth, c.windowHeight).x);
        pixels[static_cast<std::size_t>(middle * c.width)] ^= 0x55;
        scaler.scaleRows({pixels, c.width, c.height}, distinctColours(), target, 0, middle);
        EXPECT_EQ(at(window, scaler.rowStart(middle) * c.windowWidth + letterbox(c.windowWidth, c.windowHeight).x),
                  before);
    }
}

TEST(PictureScaler, ARectangleIsWrittenIntoItsBlocksAndNothingElse) {
    // Whole scales and between, one box for the caches and one past them.
    const struct {
        int width, height, windowWidth, windowHeight;
        PixelBox rect;
    } cases[] = {
        {16, 12, 48, 36, {3, 2, 5, 4}},       {16, 12, 41, 29, {0, 0, 16, 1}},
        {16, 10, 67, 51, {15, 9, 1, 1}},      {16, 12, 53, 36, {0, 5, 1, 7}},
        {640, 480, 2563, 1925, {320, 80, 320, 320}},
    };
    for (const auto& c : cases) {
        const auto before = numberedPixels(c.width, c.height);
        const auto window = scaled(before, c.width, c.height, c.windowWidth, c.windowHeight, c.windowWidth);
        auto after = before;
        for (auto& p : after) p ^= 0x55;
        auto changed = window;
        PictureScaler scaler;
        scaler.fit(c.width, c.height, letterbox(c.windowWidth, c.windowHeight));
        scaler.scaleRect({after, c.width, c.height}, distinctColours(),
                         {changed.data(), c.windowWidth, c.windowHeight, c.windowWidth}, c.rect);
        // Inside the rectangle's blocks the new picture, elsewhere the old one.
        const PixelBox box = letterbox(c.windowWidth, c.windowHeight);
        const PixelBox drawn = scaler.windowRectOf(c.rect);
        for (int y = 0; y < c.windowHeight; ++y) {
            for (int x = 0; x < c.windowWidth; ++x) {
                const bool inside = x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y && y < drawn.y + drawn.height;
                const uint32_t expected = reference(inside ? after : before, c.width, c.height, box, x, y);
                ASSERT_EQ(at(changed, y * c.windowWidth + x), expected) << c.windowWidth << "x" << c.windowHeight
                                                                         << " at " << x << "," << y;
            }
        }
        // The window rectangle is the blocks of the picture's rectangle.
        const int sx = (drawn.x - box.x) * c.width / box.width, sy = (drawn.y - box.y) * c.height / box.height;
        EXPECT_EQ(sx, c.rect.x);
        EXPECT_EQ(sy, c.rect.y);
    }
}
