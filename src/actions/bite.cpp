#include "actions/bite.h"

void applyBite() {}
