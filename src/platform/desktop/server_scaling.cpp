#include "platform/desktop/server_scaling.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t ONE = 65536;
// The least room, in units of the fixed point, left on either side of a
// strip's translation.
constexpr int64_t MARGIN = 4;

// The fixed-point constant that the server adds to S * d + T: the pixel
// centre's half step, less the unit it subtracts before taking the pixel below.
int64_t centre(int64_t step) { return (step + 1) / 2 - 1; }

// The strips of the span for one step.
std::vector<ServerStrip> stripsFor(int from, int to, int64_t step) {
    std::vector<ServerStrip> strips;
    int d = 0;
    while (d < to) {
        // The values of S * d + offset that sample every pixel of the strip
        // exactly: offset in [low, high].
        int64_t low = std::numeric_limits<int64_t>::min(), high = std::numeric_limits<int64_t>::max();
        const int start = d;
        for (; d < to; ++d) {
            const int64_t pixel = int64_t{d} * from / to;
            const int64_t l = std::max(low, ONE * pixel - step * d);
            const int64_t h = std::min(high, ONE * (pixel + 1) - step * d - 1);
            if (h - l < 2 * MARGIN && d > start) break;
            low = l;
            high = h;
        }
        const int64_t offset = low + (high - low) / 2;
        strips.push_back({start, d, static_cast<int32_t>(offset - centre(step))});
    }
    return strips;
}

}  // namespace

ServerAxis serverAxis(int from, int to) {
    // The steps on either side of the exact ratio; the one with fewer strips.
    const int64_t below = ONE * from / to;
    ServerAxis best;
    for (int64_t step : {below, below + 1}) {
        std::vector<ServerStrip> strips = stripsFor(from, to, step);
        if (best.strips.empty() || strips.size() < best.strips.size())
            best = {static_cast<int32_t>(step), std::move(strips)};
    }
    return best;
}

int serverSample(int32_t step, int32_t translation, int d) {
    const int64_t point = int64_t{step} * d + translation + centre(step);
    return static_cast<int>(point >> 16);
}
