/*
 * Defines the one perspective object whose tables the view code reads.
 */
#include "view/perspective_tables.h"

PerspectiveTables perspective{};

void buildPerspectiveTables() {}
