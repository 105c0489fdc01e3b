// The software presentation's one pass: the indexed picture through the
// palette into a window's 32-bit pixels, enlarged into the 4:3 letterbox with
// every source pixel a block of whole window pixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// A rectangle of the window in window pixels, or of the picture in its own.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelBox&) const = default;
};

// The largest 4:3 rectangle in the middle of the window: every screen mode
// fills it, as every mode filled the same monitor.
PixelBox letterbox(int windowWidth, int windowHeight);

// Colour indices, row-major.
struct IndexedPicture {
    std::span<const uint8_t> pixels;
    int width = 0, height = 0;
};

// 32-bit window pixels; pitch in pixels.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// A row of colour indices through the palette, one 32-bit pixel each.
void convertRow(const uint8_t* from, int count, const std::array<uint32_t, 256>& colours, uint32_t* to);

class PictureScaler {
public:
    // Where the picture goes and how its pixels map there: source column x
    // covers the box's columns [columnStart(x), columnStart(x + 1)), and
    // likewise for rows. Where the box is a whole multiple of the picture
    // every block is k × k; otherwise block sizes differ by one at most, so
    // the picture stays sharp and its place is that of the letterbox.
    void fit(int pictureWidth, int pictureHeight, PixelBox box);

    // Writes the source rows [fromRow, toRow) into their blocks of the box.
    void scaleRows(const IndexedPicture& picture, const std::array<uint32_t, 256>& colours, PixelTarget target,
                   int fromRow, int toRow) const;
    // Writes a rectangle of the picture, in its pixels, into its blocks.
    void scaleRect(const IndexedPicture& picture, const std::array<uint32_t, 256>& colours, PixelTarget target,
                   PixelBox rect) const;
    // The window pixels that a rectangle of the picture covers.
    PixelBox windowRectOf(PixelBox rect) const;
    // Paints the target outside the box.
    void fillBorders(PixelTarget target, uint32_t colour) const;

    const PixelBox& box() const { return box_; }
    // The target row where source row `row` begins; rowStart(height) is the
    // row below the box.
    int rowStart(int row) const { return rowStarts[static_cast<std::size_t>(row)]; }

private:
    // Columns [x, x + count) of a source row into the window row from `to`.
    void expand(const uint8_t* from, int x, int count, const std::array<uint32_t, 256>& colours,
                uint32_t* to) const;
    int columnStart(int column) const { return columnStarts[static_cast<std::size_t>(column)]; }

    PixelBox box_;
    int pictureWidth = 0, pictureHeight = 0;
    // Every column is narrowColumn window pixels wide, or one more where it is wide.
    int narrowColumn = 0;
    std::vector<uint8_t> wideColumns;  // pictureWidth of them, 1 where wide
    bool someColumnsWide = false;
    std::vector<int> columnStarts;  // pictureWidth + 1 of them, box-relative
    std::vector<int> rowStarts;     // pictureHeight + 1 of them, absolute in the target
    // For a box too large for the caches: a source row converted, then
    // streamed into its window rows.
    bool streamed = false;
    mutable std::vector<uint32_t> converted;
};
