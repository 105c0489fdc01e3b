#include "platform/palette.h"

namespace {

// The VGA DAC holds 6-bit components.
constexpr uint8_t dac(int level) { return static_cast<uint8_t>((level * 255 + 31) / 63); }

std::array<Rgb, 256> makeDefaultPalette() {
    std::array<Rgb, 256> p{};
    // The sixteen colours of the 16-colour modes.
    constexpr int base[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (std::size_t i = 0; i < 16; ++i) p[i] = {dac(base[i][0]), dac(base[i][1]), dac(base[i][2])};

    // A grey ramp.
    constexpr int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (std::size_t i = 0; i < 16; ++i) p[16 + i] = {dac(greys[i]), dac(greys[i]), dac(greys[i])};

    // Nine rings of 24 hues: three brightnesses, each in three saturations.
    // Each ring walks blue, magenta, red, yellow, green, cyan and back, with
    // the components taking the five levels of its row.
    constexpr int levels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    constexpr int ring[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    for (std::size_t r = 0; r < 9; ++r)
        for (std::size_t h = 0; h < 24; ++h)
            p[32 + r * 24 + h] = {dac(levels[r][ring[h][0]]), dac(levels[r][ring[h][1]]),
                                  dac(levels[r][ring[h][2]])};
    // 248 to 255 stay black.
    return p;
}

}  // namespace

const std::array<Rgb, 256>& defaultPalette() {
    static const std::array<Rgb, 256> palette = makeDefaultPalette();
    return palette;
}
