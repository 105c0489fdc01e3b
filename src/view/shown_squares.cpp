#include "view/shown_squares.h"

#include "platform/screen.h"

namespace {

struct ShownSquare {
    bool known = false;
    CorridorPicture picture{};
};

SignedIndexArray<ShownSquare, 2> shown;

// The screen's count of changes when the last view ended: any other drawing
// since moves it, and then neither square is known.
uint64_t changesAtLastView = 0;

}  // namespace

bool squareShows(int16_t p, const CorridorPicture& picture) {
    if (screenChanges() != changesAtLastView)
        for (ShownSquare& square : shown) square.known = false;
    return shown[p].known && shown[p].picture == picture;
}

void viewShown(int16_t p, const CorridorPicture& picture) {
    shown[p] = {true, picture};
    changesAtLastView = screenChanges();
}
