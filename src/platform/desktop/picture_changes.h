// What changed in the picture since it was last shown, for the presenters to
// draw and send no more than that.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/desktop/picture_scaler.h"

// The changes from `shown` to `now`, pictures of the same size, as bands of
// rows from top to bottom, apart, each with the columns its changes span:
// none when the two are the same.
void findChanges(std::span<const uint8_t> now, std::span<const uint8_t> shown, int width, int height,
                 std::vector<PixelBox>& changes);
