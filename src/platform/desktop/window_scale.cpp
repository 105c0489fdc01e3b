/*
 * Picks a whole-number window scale by integer division, the tighter of width and height deciding.
 */
#include "platform/desktop/window_scale.h"

#include <algorithm>

int largestScaleThatFits(int width, int height, int frameHeight) {
    // For 1920x1080 with 40 rows of frame: min(3, 1040 / 480 = 2) gives 2.
    return std::max(1, std::min(width / LOGICAL_WIDTH, (height - frameHeight) / LOGICAL_HEIGHT));
}

WindowScale windowScale(int asked, int width, int height) {
    const int fits = largestScaleThatFits(width, height, 0);
    // Tested apart because fits is clamped to 1 and cannot show that even scale 1 overflows.
    const bool evenOneOverflows = width < LOGICAL_WIDTH || height < LOGICAL_HEIGHT;
    if (asked <= fits && !evenOneOverflows) return {asked > 0 ? asked : fits, ""};
    const std::string what = asked > 0 ? "--scale " + std::to_string(asked) : "the window at scale 1";
    return {fits, what + " does not fit the desktop's " + std::to_string(width) + "x" + std::to_string(height) +
                      "; the window opens at scale " + std::to_string(fits) +
                      (evenOneOverflows ? ", larger than the desktop" : "")};
}
