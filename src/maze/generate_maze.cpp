#include "maze/generate_maze.h"

void generateMaze() {}
