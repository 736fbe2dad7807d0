#pragma once
#include <cstdint>

// A small deterministic random source (SplitMix64) for the content generators: the same seed gives the same
// numbers on every machine and compiler, which the standard library's distributions do not promise.
class SeededRandom
{
public:
    explicit SeededRandom(uint64_t seed) : m_State(seed) {}

    uint64_t Next()
    {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1), from the top 53 bits.
    double NextUnit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double low, double high) { return low + (high - low) * NextUnit(); }
    // Uniform in [low, high] (inclusive); low when high < low.
    int RangeInt(int low, int high)
    {
        if (high <= low)
            return low;
        return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
    }

    // A seed made of several values, so that related seeds (neighbouring levels) give unrelated streams.
    static uint64_t Combine(uint64_t seed, uint64_t value)
    {
        SeededRandom mix(seed ^ (value * 0x9E3779B97F4A7C15ull));
        return mix.Next();
    }

private:
    uint64_t m_State;
};
