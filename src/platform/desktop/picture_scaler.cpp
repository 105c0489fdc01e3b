#include "platform/desktop/picture_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

PixelBox letterbox(int windowWidth, int windowHeight) {
    PixelBox box{0, 0, windowWidth, windowHeight};
    if (windowWidth * 3 > windowHeight * 4)
        box.width = windowHeight * 4 / 3;
    else
        box.height = windowWidth * 3 / 4;
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

namespace {

// Destination pixel d of a span of `to` shows source pixel d * from / to (the
// nearest below), so source pixel s starts at the first d with d * from >= s * to.
std::vector<int> blockStarts(int from, int to, int origin) {
    std::vector<int> starts;
    starts.reserve(static_cast<std::size_t>(from) + 1);
    for (int s = 0; s <= from; ++s) starts.push_back(origin + static_cast<int>((int64_t{s} * to + from - 1) / from));
    return starts;
}

// One source row through the palette into its window row, each source pixel
// `narrow` window pixels wide, or one more where `wide` says so. The block
// width a constant, the compiler writes each block as that many stores.
template <int NARROW, bool SOME_WIDE>
void expandRow(const uint8_t* from, int count, const uint8_t* wide, const std::array<uint32_t, 256>& colours,
               uint32_t* to) {
    for (int x = 0; x < count; ++x) {
        const uint32_t c = colours[from[x]];
        for (int i = 0; i < NARROW; ++i) to[i] = c;
        to += NARROW;
        if (SOME_WIDE && wide[x]) *to++ = c;
    }
}

void expandRowAnyWidth(const uint8_t* from, int count, int narrow, const uint8_t* wide,
                       const std::array<uint32_t, 256>& colours, uint32_t* to) {
    for (int x = 0; x < count; ++x) {
        const int width = narrow + wide[x];
        std::fill(to, to + width, colours[from[x]]);
        to += width;
    }
}

template <int NARROW>
void expandRowOf(const uint8_t* from, int count, bool someWide, const uint8_t* wide,
                 const std::array<uint32_t, 256>& colours, uint32_t* to) {
    if (someWide)
        expandRow<NARROW, true>(from, count, wide, colours, to);
    else
        expandRow<NARROW, false>(from, count, wide, colours, to);
}

// Pictures larger than this go past the caches on their way to the display:
// their rows are streamed to memory rather than read in first to be written.
constexpr std::size_t STREAMED_BYTES = 8u << 20;

// A window row from the converted row, past the caches.
void streamRow(uint32_t* to, const uint32_t* from, int count) {
#if defined(__SSE2__)
    for (; count > 0 && (reinterpret_cast<std::uintptr_t>(to) & 15) != 0; --count) *to++ = *from++;
    for (; count >= 4; count -= 4, to += 4, from += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
#endif
    std::memcpy(to, from, sizeof(uint32_t) * static_cast<std::size_t>(count));
}

}  // namespace

void convertRow(const uint8_t* from, int count, const std::array<uint32_t, 256>& colours, uint32_t* to) {
    expandRow<1, false>(from, count, nullptr, colours, to);
}

void PictureScaler::fit(int width, int height, PixelBox box) {
    if (width == pictureWidth && height == pictureHeight && box == box_) return;
    pictureWidth = width;
    pictureHeight = height;
    box_ = box;
    columnStarts = blockStarts(width, box.width, 0);
    rowStarts = blockStarts(height, box.height, box.y);
    narrowColumn = width > 0 ? box.width / width : 0;
    wideColumns.assign(static_cast<std::size_t>(width), 0);
    someColumnsWide = false;
    converted.assign(static_cast<std::size_t>(box.width), 0);
    streamed = sizeof(uint32_t) * static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height) >
               STREAMED_BYTES;
    for (int x = 0; x < width; ++x) {
        const bool wide = columnStarts[static_cast<std::size_t>(x) + 1] - columnStarts[static_cast<std::size_t>(x)] >
                          narrowColumn;
        wideColumns[static_cast<std::size_t>(x)] = wide;
        someColumnsWide = someColumnsWide || wide;
    }
}

void PictureScaler::expand(const uint8_t* from, int x, int count, const std::array<uint32_t, 256>& colours,
                           uint32_t* to) const {
    const uint8_t* wide = wideColumns.data() + x;
    from += x;
    switch (narrowColumn) {
    case 1: expandRowOf<1>(from, count, someColumnsWide, wide, colours, to); break;
    case 2: expandRowOf<2>(from, count, someColumnsWide, wide, colours, to); break;
    case 3: expandRowOf<3>(from, count, someColumnsWide, wide, colours, to); break;
    case 4: expandRowOf<4>(from, count, someColumnsWide, wide, colours, to); break;
    case 5: expandRowOf<5>(from, count, someColumnsWide, wide, colours, to); break;
    case 6: expandRowOf<6>(from, count, someColumnsWide, wide, colours, to); break;
    default: expandRowAnyWidth(from, count, narrowColumn, wide, colours, to); break;
    }
}

void PictureScaler::scaleRows(const IndexedPicture& picture, const std::array<uint32_t, 256>& colours,
                              PixelTarget target, int fromRow, int toRow) const {
    scaleRect(picture, colours, target, {0, fromRow, picture.width, toRow - fromRow});
}

void PictureScaler::scaleRect(const IndexedPicture& picture, const std::array<uint32_t, 256>& colours,
                              PixelTarget target, PixelBox rect) const {
    const int left = box_.x + columnStart(rect.x);
    const int width = columnStart(rect.x + rect.width) - columnStart(rect.x);
    if (width <= 0) return;
    const auto rowBytes = sizeof(uint32_t) * static_cast<std::size_t>(width);
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const int top = rowStart(y), bottom = rowStart(y + 1);
        if (top == bottom) continue;
        const uint8_t* from = picture.pixels.data() + int64_t{y} * picture.width;
        uint32_t* first = target.pixels + int64_t{top} * target.pitch + left;
        if (streamed) {
            // Converted once into a row that stays in the cache, then streamed
            // into each window row of the block.
            expand(from, rect.x, rect.width, colours, converted.data());
            for (int row = top; row < bottom; ++row)
                streamRow(target.pixels + int64_t{row} * target.pitch + left, converted.data(), width);
        } else {
            expand(from, rect.x, rect.width, colours, first);
            for (int row = top + 1; row < bottom; ++row)
                std::memcpy(target.pixels + int64_t{row} * target.pitch + left, first, rowBytes);
        }
    }
#if defined(__SSE2__)
    if (streamed) _mm_sfence();
#endif
}

PixelBox PictureScaler::windowRectOf(PixelBox rect) const {
    const int left = box_.x + columnStart(rect.x);
    const int top = rowStart(rect.y);
    return {left, top, box_.x + columnStart(rect.x + rect.width) - left, rowStart(rect.y + rect.height) - top};
}

void PictureScaler::fillBorders(PixelTarget target, uint32_t colour) const {
    // One row of the colour, copied where the borders are: the library's
    // copy is far quicker than a loop storing one pixel at a time.
    std::vector<uint32_t> border(static_cast<std::size_t>(target.width), colour);
    const auto copy = [&border](uint32_t* to, int count) {
        if (count > 0) std::memcpy(to, border.data(), sizeof(uint32_t) * static_cast<std::size_t>(count));
    };
    const int right = box_.x + box_.width;
    for (int y = 0; y < target.height; ++y) {
        uint32_t* row = target.pixels + int64_t{y} * target.pitch;
        if (y < box_.y || y >= box_.y + box_.height) {
            copy(row, target.width);
        } else {
            copy(row, box_.x);
            copy(row + right, target.width - right);
        }
    }
}
