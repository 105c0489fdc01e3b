// A new maze for each level, grown before the players' eyes.
#pragma once

void generateMaze();
