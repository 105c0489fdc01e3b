// How an X server's nearest-neighbour scaling (RENDER's transform) gives the
// very pixels of the scaler: destination pixel d of a span of `to` shows
// source pixel d * from / to, the nearest below.
//
// The server maps destination pixel d, through a transform of step S and
// translation T (16.16 fixed point), to the point S * d + T + round(S / 2)
// (the pixel's centre) and takes the source pixel below that point less one
// unit of the fixed point. One step S cannot follow the exact ratio over a
// long span: the span is cut into strips, each with a translation of its own,
// placed in the middle of the translations that give its pixels exactly, so
// that a unit's difference in the server's rounding changes nothing.
#pragma once

#include <cstdint>
#include <vector>

// Destination pixels [start, end) of the span, scaled with this translation.
struct ServerStrip {
    int start = 0, end = 0;
    int32_t translation = 0;
};

struct ServerAxis {
    int32_t step = 0;  // source pixels per destination pixel, 16.16
    std::vector<ServerStrip> strips;  // from 0 to `to`, in order
};

// The steps and strips for a span of `from` source pixels onto `to`
// destination pixels (both at least 1).
ServerAxis serverAxis(int from, int to);

// The source pixel that the server samples for destination pixel d of the strip.
int serverSample(int32_t step, int32_t translation, int d);
