#include "flow/play_loop.h"

void playLevel() {}
void redrawBothViews() {}
