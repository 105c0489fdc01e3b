// The random numbers.
#pragma once

// Uniform in [0, 1).
float randomUnit();

// Restart the sequence from the seed.
void seedRandom(float seed);
