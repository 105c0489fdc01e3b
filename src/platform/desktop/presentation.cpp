/*
 * Settles which way the window is drawn and says why. An explicit choice is returned untested; the
 * automatic one goes through checks in turn: Mesa's environment, a GPU device this process can
 * open, then the X server. The first check that speaks against the GPU ends the search with the
 * software path.
 */
#include "platform/desktop/presentation.h"

#include <unistd.h>

#include <filesystem>

#include "platform/desktop/x11_direct_rendering.h"

namespace {

bool environmentSays(const char* name, std::initializer_list<std::string_view> values) {
    const char* value = SDL_getenv(name);
    if (!value) return false;
    // The comparison ignores case and reads each value as a C string, so the values must be
    // null-terminated, as literals are.
    for (std::string_view v : values)
        if (SDL_strcasecmp(value, v.data()) == 0) return true;
    return false;
}

// A device node through which Mesa or NVIDIA's driver reaches a GPU, if this
// process may open one.
std::optional<std::string> gpuDevice() {
    // Given an error code, the iterator over a missing /dev/dri is empty instead of throwing, so
    // the NVIDIA node is still tried.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string path = entry.path().string();
        if (entry.path().filename().string().starts_with("renderD") && access(path.c_str(), R_OK | W_OK) == 0)
            return path;
    }
    if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return "/dev/nvidiactl";
    return std::nullopt;
}

PresentationChoice automaticChoice(SDL_Window* window) {
    // Mesa's own switches to its software rasterizers.
    if (environmentSays("LIBGL_ALWAYS_SOFTWARE", {"1", "true", "y", "yes"}))
        return {Presentation::software, std::string("LIBGL_ALWAYS_SOFTWARE is ") + SDL_getenv("LIBGL_ALWAYS_SOFTWARE")};
    if (environmentSays("GALLIUM_DRIVER", {"llvmpipe", "softpipe", "swr"}))
        return {Presentation::software, std::string("GALLIUM_DRIVER is ") + SDL_getenv("GALLIUM_DRIVER")};
    const auto device = gpuDevice();
    if (!device) return {Presentation::software, "no GPU: no render node in /dev/dri to open"};
    // Only an answer equal to false rules the GPU out.
    if (x11OffersDirectRendering(window) == false)
        return {Presentation::software, "the X server offers no direct rendering (no DRI3, DRI2 or NV-GLX)"};
    return {Presentation::gpu, "a GPU at " + *device};
}

}  // namespace

PresentationChoice choosePresentation(RendererChoice choice, SDL_Window* window) {
    switch (choice) {
    case RendererChoice::gpu: return {Presentation::gpu, "asked for"};
    case RendererChoice::software: return {Presentation::software, "asked for"};
    case RendererChoice::automatic: break;
    }
    return automaticChoice(window);
}
