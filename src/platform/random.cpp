#include "platform/random.h"

#include <bit>
#include <cstdint>

#include "platform/internal/resets.h"

namespace {

// A 32-bit xorshift generator: small, fast and the same on every machine.
constexpr uint32_t FIRST_STATE = 0x9E3779B9u;
uint32_t randomState = FIRST_STATE;

uint32_t nextRandom() {
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return randomState;
}

}  // namespace

float randomUnit() {
    // 24 bits fill a float's mantissa exactly, so the result stays below 1.
    return static_cast<float>(nextRandom() >> 8) * (1.0f / 16777216.0f);
}

void seedRandom(float seed) {
    // Mix the seed's bits so that nearby clock readings start far apart;
    // the state of a xorshift generator must never be 0.
    uint32_t z = std::bit_cast<uint32_t>(seed) + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    randomState = z != 0 ? z : FIRST_STATE;
}

void resetRandom() { randomState = FIRST_STATE; }
