/*
 * Compares two pictures row by row and gathers the differing rows into bands, each widened to
 * cover the changes of all its rows.
 */
#include "platform/desktop/picture_changes.h"

#include <algorithm>
#include <cstring>

namespace {

// Changed rows this close to a band of changed rows join it: one rectangle
// to send rather than two.
constexpr int JOINED_GAP = 8;

}  // namespace

void findChanges(std::span<const uint8_t> now, std::span<const uint8_t> shown, int width, int height,
                 std::vector<PixelBox>& changes) {
    changes.clear();
    const auto w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* a = now.data() + static_cast<std::size_t>(y) * w;
        const uint8_t* b = shown.data() + static_cast<std::size_t>(y) * w;
        if (std::memcmp(a, b, w) == 0) continue;
        // The rows are known to differ here, so both this search and the backward one below stop
        // inside the row.
        const int first = static_cast<int>(std::mismatch(a, a + w, b).first - a);
        int last = width - 1;
        while (a[last] == b[last]) --last;
        // The difference counts the unchanged rows between: a band of rows 0 to 9 takes in a
        // change in row 18 (gap 8), but row 19 starts a new band.
        if (!changes.empty() && y - (changes.back().y + changes.back().height) <= JOINED_GAP) {
            PixelBox& band = changes.back();
            const int right = std::max(band.x + band.width, last + 1);
            band.x = std::min(band.x, first);
            band.width = right - band.x;
            band.height = y + 1 - band.y;
        } else {
            changes.push_back({first, y, last + 1 - first, 1});
        }
    }
}

