#include "actions/lives_row.h"

void drawLivesRow() {}
