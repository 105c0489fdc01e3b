// Which way the picture reaches the window: through the graphics card with
// SDL's accelerated renderer, or through the window's own pixels without
// OpenGL, where the only OpenGL would be a software rasterizer.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

enum class Presentation { gpu, software };

// What the player asks for: --renderer auto|gpu|software, in the order of
// the option's choices.
enum class RendererChoice { automatic, gpu, software };

struct PresentationChoice {
    Presentation path;
    std::string reason;  // for the trace: why this path
};

// The path for the window. Asked for automatically, the software path is
// taken where OpenGL would be drawn by the processor: Mesa told so by its
// environment, no GPU device to open, or an X server that offers no direct
// rendering (Xvfb, a remote display). It is found out without loading OpenGL,
// which costs a tenth of a second and stays mapped once loaded.
PresentationChoice choosePresentation(RendererChoice choice, SDL_Window* window);
