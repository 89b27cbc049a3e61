#pragma once

#include <cstdint>

// A small generator with a 32-bit state that gives the same numbers from a seed in every
// build, for the random scenes and the fuzz driver.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t Next() {
        state_ += 0x6d2b79f5u;
        uint32_t z = state_;
        z = (z ^ (z >> 15)) * (z | 1u);
        z ^= z + (z ^ (z >> 7)) * (z | 61u);
        return z ^ (z >> 14);
    }
    // 0 to n - 1.
    uint32_t Below(uint32_t n) { return Next() % n; }
    // low to high, both included.
    int32_t Between(int32_t low, int32_t high) {
        return static_cast<int32_t>(static_cast<uint32_t>(low) +
                                    Below(static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u));
    }
    bool Chance(uint32_t percent) { return Below(100) < percent; }

private:
    uint32_t state_;
};
