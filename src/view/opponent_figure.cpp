#include "view/opponent_figure.h"

void drawOpponentFigure(int16_t) {}
