// The two rows of faces that show the players' lives.
#pragma once

void drawLivesRow();
