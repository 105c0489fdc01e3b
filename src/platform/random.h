// The random numbers.
#pragma once

#include <cstdint>

// A 32-bit xorshift generator: small, fast and the same on every machine.
class RandomStream {
public:
    RandomStream() = default;
    // Mixes the seed's bits so that nearby seeds start far apart.
    explicit RandomStream(uint32_t seedBits);

    // Uniform in [0, 1).
    float unit();

private:
    uint32_t state = 0x9E3779B9u;  // never 0
};

// The game's own sequence: uniform in [0, 1).
float randomUnit();

// Restart the game's sequence from the seed.
void seedRandom(float seed);

// The bits of the seed the game's sequence last started from, for streams of
// their own that follow the game's seed without touching its sequence.
uint32_t randomSeedBits();
