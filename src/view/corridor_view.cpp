#include "view/corridor_view.h"

void drawViewEast() {}
void drawViewSouth() {}
void drawViewWest() {}
void drawViewNorth() {}
