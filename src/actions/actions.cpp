#include "actions/actions.h"

void actEast() {}
void actSouth() {}
void actWest() {}
void actNorth() {}
