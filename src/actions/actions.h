// What the current player does on his turn of play.
#pragma once

void actEast();
void actSouth();
void actWest();
void actNorth();
