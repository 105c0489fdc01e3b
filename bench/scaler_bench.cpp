// The software presentation's scaling: a whole 640 x 480 picture (or the
// 320 x 200 one) through the palette into window pixels, borders included,
// at the window sizes from 640 x 480 to 4K fullscreen; what a present of the
// whole picture costs the processor before the window system takes it.
#include <array>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/desktop/picture_scaler.h"

namespace {

struct WindowSize {
    int width, height;
};
constexpr WindowSize SIZES[] = {{640, 480}, {1280, 960}, {1920, 1080}, {2560, 1920}, {3840, 2160}};

void BM_ScaleWholePicture(benchmark::State& state) {
    const WindowSize window = SIZES[state.range(0)];
    const int width = static_cast<int>(state.range(1)), height = width == 640 ? 480 : 200;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7 + i / 640) % 16);
    std::array<uint32_t, 256> colours{};
    for (uint32_t i = 0; i < 256; ++i) colours[i] = 0xFF000000u | (i * 0x010101u);
    std::vector<uint32_t> target(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height));
    const PixelTarget into{target.data(), window.width, window.height, window.width};
    PictureScaler scaler;
    scaler.fit(width, height, letterbox(window.width, window.height));
    for (auto _ : state) {
        scaler.fillBorders(into, 0xFF000000u);
        scaler.scaleRows({pixels, width, height}, colours, into, 0, height);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(window.width) + "x" + std::to_string(window.height));
    state.counters["window_pixels_per_second"] = benchmark::Counter(
        static_cast<double>(window.width) * window.height, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScaleWholePicture)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {640}})
    ->Args({1, 320})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
