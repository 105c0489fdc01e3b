/*
 * Keeps one global xorshift sequence beside the bits that last seeded it, so other streams can
 * follow the seed without drawing from it.
 */
#include "platform/random.h"

#include <cstring>

#include "platform/internal/resets.h"

namespace {

RandomStream gameStream;
uint32_t gameSeedBits = 0;

}  // namespace

RandomStream::RandomStream(uint32_t seedBits) {
    uint32_t z = seedBits + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    // Xorshift never leaves 0, so a mix that ends in 0 keeps the default state.
    if (z != 0) state = z;
}

float RandomStream::unit() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // 24 bits fill a float's mantissa exactly, so the result stays below 1.
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

float randomUnit() { return gameStream.unit(); }

void seedRandom(float seed) {
    static_assert(sizeof seed == sizeof gameSeedBits);
    // Takes the float's bit pattern, not its value rounded, so 0.25 and 0.5 seed differently.
    std::memcpy(&gameSeedBits, &seed, sizeof gameSeedBits);
    gameStream = RandomStream(gameSeedBits);
}

uint32_t randomSeedBits() { return gameSeedBits; }

void resetRandom() {
    gameStream = RandomStream();
    gameSeedBits = 0;
}
