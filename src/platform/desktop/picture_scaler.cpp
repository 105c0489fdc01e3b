#include "platform/desktop/picture_scaler.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

void PictureScaler::fit(int width, int height, PixelBox box) {
    if (width == pictureWidth && height == pictureHeight && box == box_) return;
    pictureWidth = width;
    pictureHeight = height;
    box_ = box;
    columnStarts = blockStarts(width, box.width, 0);
    rowStarts = blockStarts(height, box.height, box.y);
}

void PictureScaler::scaleRows(const IndexedPicture& picture, const std::array<uint32_t, 256>& colours,
                              PixelTarget target, int fromRow, int toRow) const {
    for (int y = fromRow; y < toRow; ++y) {
        const int top = rowStart(y), bottom = rowStart(y + 1);
        if (top == bottom) continue;
        uint32_t* first = target.pixels + int64_t{top} * target.pitch + box_.x;
        const uint8_t* from = picture.pixels.data() + int64_t{y} * picture.width;
        for (int x = 0; x < picture.width; ++x)
            std::fill(first + columnStart(x), first + columnStart(x + 1), colours[from[x]]);
        for (int row = top + 1; row < bottom; ++row)
            std::memcpy(target.pixels + int64_t{row} * target.pitch + box_.x, first,
                        sizeof(uint32_t) * static_cast<size_t>(box_.width));
    }
}

void PictureScaler::fillBorders(PixelTarget target, uint32_t colour) const {
    for (int y = 0; y < target.height; ++y) {
        uint32_t* row = target.pixels + int64_t{y} * target.pitch;
        if (y < box_.y || y >= box_.y + box_.height) {
            std::fill(row, row + target.width, colour);
        } else {
            std::fill(row, row + box_.x, colour);
            std::fill(row + box_.x + box_.width, row + target.width, colour);
        }
    }
}
