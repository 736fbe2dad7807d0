#pragma once
#include <cstdint>

struct Vector3f;

// A xorshift-128 random generator over four 32-bit words. Each user keeps its own generator, so a fixed seed
// gives the same sequence on every run; not locked.
class Rand
{
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    // The first word is the seed; each next word is the previous one times 1812433253 plus 1.
    void SetSeed(uint32_t seed);
    uint32_t Get();
    // The low 23 bits of the next value scaled to 0..1, both ends included.
    float GetFloat();

    uint32_t GetState(int index) const { return m_State[index & 3]; }

private:
    uint32_t m_State[4];
};

// t x a + (1 - t) x b for t = GetFloat(); a > b simply mirrors the range.
float RangedRandom(Rand& generator, float a, float b);
// A uniformly spread point on the unit sphere: z = RangedRandom(-1, 1), angle = RangedRandom(0, 2 pi).
Vector3f RandomUnitVector(Rand& generator);
// A point uniformly spread inside the unit ball: a unit vector pulled in by the cube root of GetFloat().
Vector3f RandomPointInsideUnitSphere(Rand& generator);
