/*
 * Checks the icon as drawn and the PNG files built from it. drawIcon gives a square picture with
 * one colour number a pixel; pixel reads one of them and faceBox measures the part that is not
 * clear, and the first two tests judge shape, colours and sharpness within that box. The last test
 * reads files from ICON_DIR, so they have to be built before it runs, and compares each with a
 * fresh drawing of the same size.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "icon/icon_picture.h"
#include "runner_output.h"
#include "test_support.h"

namespace {

constexpr int THEME_SIZES[] = {16, 32, 48, 64, 128, 256};

// Both edges belong to the box, hence the 1 added to width and height: left 0 and right 15 make
// 16.
struct Box {
    int left, top, right, bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Pixels lie row after row from the top, with no padding between rows.
uint8_t pixel(const IconPicture& icon, int x, int y) { return icon.pixels[static_cast<std::size_t>(y * icon.size + x)]; }

// The smallest box around every pixel that is not clear.
Box faceBox(const IconPicture& icon) {
    // Starts inside out, so the first pixel found sets all four edges. A wholly clear picture
    // leaves it so, with a negative width of -size, which fails the width check below.
    Box box{icon.size, icon.size, -1, -1};
    for (int y = 0; y < icon.size; ++y)
        for (int x = 0; x < icon.size; ++x)
            if (pixel(icon, x, y) != ICON_CLEAR)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    return box;
}

using Icon = HeadlessTest;

TEST_F(Icon, EachThemeSizeIsAnUprightSmilingFaceFillingItsSquare) {
    for (const int size : THEME_SIZES) {
        SCOPED_TRACE(testing::Message() << size << " pixels");
        const IconPicture icon = drawIcon(size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size * size));
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(pixel(icon, x, y), ICON_CLEAR) << "corner " << x << ", " << y;

        const Box face = faceBox(icon);
        EXPECT_EQ(face.width(), face.height());
        // Whole-number division rounds down: a 16-pixel icon needs a face at least 14 wide, a
        // 256-pixel one 230.
        EXPECT_GE(face.width(), size * 9 / 10);
        // The margins left and right may differ by one pixel, because an odd number of spare
        // pixels cannot be halved.
        EXPECT_LE(std::abs(face.left - (size - 1 - face.right)), 1) << "centred across";
        EXPECT_LE(std::abs(face.top - (size - 1 - face.bottom)), 1) << "centred down";

        std::set<int> colours;
        int yellow = 0;
        // Rounded down when the height is even: a face from row 0 to row 15 has its middle at 7.
        // Neither eyes nor mouth may touch that row itself.
        const int middle = (face.top + face.bottom) / 2;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const uint8_t c = pixel(icon, x, y);
                colours.insert(c);
                yellow += c == YELLOW;
                if (c == BLACK) {
                    EXPECT_LT(y, middle) << "an eye below the middle at " << x << ", " << y;
                } else if (c == RED) {
                    EXPECT_GT(y, middle) << "the mouth above the middle at " << x << ", " << y;
                }
            }
        }
        // Exactly these four colours: no blended shades, and eyes and mouth both present, without
        // which the checks of their places would pass with nothing to look at.
        EXPECT_EQ(colours, (std::set<int>{BLACK, RED, ICON_CLEAR, YELLOW}));
        // A round face fills about 0.785 of its box, so yellow keeps more than half even with eyes
        // and mouth taken out.
        EXPECT_GT(yellow, face.width() * face.height() / 2);
    }
}

// Sharp at every size: a large icon is a small face blown up by a whole
// number, each of its pixels a square block, none wider than another.
TEST_F(Icon, LargeSizesAreASmallFaceInWholeSquareBlocks) {
    for (const int size : {64, 128, 256}) {
        SCOPED_TRACE(testing::Message() << size << " pixels");
        const IconPicture icon = drawIcon(size);
        const Box face = faceBox(icon);
        // The small face belongs to a 32-pixel square, so the blocks are 2, 4 and 8 pixels wide.
        const int block = size / 32;
        EXPECT_EQ(face.width() % block, 0);
        int mismatches = 0;
        // Each pixel is held against the top left one of its block. Blocks count from the face's
        // edge, not the picture's: with blocks of 4, the pixel 7 to the right of the edge compares
        // with the one at 7 / 4 * 4 = 4.
        for (int y = face.top; y <= face.bottom; ++y)
            for (int x = face.left; x <= face.right; ++x)
                mismatches += pixel(icon, x, y) != pixel(icon, face.left + (x - face.left) / block * block,
                                                         face.top + (y - face.top) / block * block);
        EXPECT_EQ(mismatches, 0);
    }
}

// The opacity a PNG's tRNS chunk gives the colour, 255 where it gives none.
int opacityOf(const std::string& png, uint8_t colour) {
    const std::size_t type = png.find("tRNS");
    if (type == std::string::npos || type < 4) return 255;
    // A PNG chunk is a four-byte length, high byte first, then the type, then the data. The byte
    // just before the type is the length's lowest, enough for a table of up to 255 entries.
    const auto length = static_cast<std::size_t>(static_cast<uint8_t>(png[type - 1]));
    // The table may stop short of the palette, and colours past its end are opaque. The cast keeps
    // a byte of 255 from turning into -1 where char is signed.
    return colour < length ? static_cast<uint8_t>(png[type + 4 + colour]) : 255;
}

TEST_F(Icon, TheBuiltPngsAreTheDrawnIconsClearAroundTheFace) {
    for (const int size : THEME_SIZES) {
        SCOPED_TRACE(testing::Message() << size << " pixels");
        const std::filesystem::path path = std::filesystem::path(ICON_DIR) / ("icon-" + std::to_string(size) + ".png");
        const Picture png = readScreenshot(path);
        ASSERT_EQ(png.width, size);
        ASSERT_EQ(png.height, size);
        EXPECT_EQ(png.pixels, drawIcon(size).pixels);
        const std::string bytes = fileBytes(path);
        EXPECT_EQ(opacityOf(bytes, ICON_CLEAR), 0);
        EXPECT_EQ(opacityOf(bytes, YELLOW), 255);
        EXPECT_EQ(opacityOf(bytes, BLACK), 255);
    }
}

}  // namespace
