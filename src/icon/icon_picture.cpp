#include "icon/icon_picture.h"

#include "actions/lives_row.h"
#include "platform/draw.h"
#include "platform/screen.h"

namespace {

// The face is drawn at most this many pixels across and then blown up, so its
// lines thicken with the icon the way a small icon's would.
constexpr int LARGEST_DRAWN_FACE = 32;

}  // namespace

IconPicture drawIcon(int size) {
    const int scale = (size + LARGEST_DRAWN_FACE - 1) / LARGEST_DRAWN_FACE;
    const auto radius = static_cast<int16_t>((size / scale - 1) / 2);
    const int span = 2 * radius + 1;
    setScreenMode(MODE_HIRES);
    fillBox(0, 0, static_cast<int16_t>(span - 1), static_cast<int16_t>(span - 1), ICON_CLEAR);
    drawSmilingFace(radius, radius, radius);

    const auto side = static_cast<std::size_t>(size);
    IconPicture icon{size, std::vector<uint8_t>(side * side, ICON_CLEAR)};
    const int margin = (size - span * scale) / 2;
    for (int y = 0; y < span * scale; ++y)
        for (int x = 0; x < span * scale; ++x)
            icon.pixels[static_cast<std::size_t>((margin + y) * size + margin + x)] =
                static_cast<uint8_t>(getPixel(static_cast<int16_t>(x / scale), static_cast<int16_t>(y / scale)));
    return icon;
}
