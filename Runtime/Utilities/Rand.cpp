/*
 * Seeds and steps a xorshift-128 generator and derives floats, ranged floats and random vectors
 * from it. Every helper draws through Get on the caller's Rand, so each call advances that
 * generator's state.
 */
#include "Runtime/Utilities/Rand.h"

#include <cmath>

#include "Runtime/Math/Vector3f.h"

void Rand::SetSeed(uint32_t seed)
{
    m_State[0] = seed;
    for (int i = 1; i < 4; ++i)
        m_State[i] = m_State[i - 1] * 1812433253u + 1u;
}

uint32_t Rand::Get()
{
    // The oldest word, shifted and mixed with the newest, becomes the new last word, and the other
    // words move down one place.
    uint32_t t = m_State[0] ^ (m_State[0] << 11);
    m_State[0] = m_State[1];
    m_State[1] = m_State[2];
    m_State[2] = m_State[3];
    m_State[3] = m_State[3] ^ (m_State[3] >> 19) ^ t ^ (t >> 8);
    return m_State[3];
}

float Rand::GetFloat()
{
    // 1.1920930e-7 is a hair above 1/8388608, so all 23 bits set give 1.
    return static_cast<float>(Get() & 0x7FFFFF) * 1.1920930e-7f;
}

float RangedRandom(Rand& generator, float a, float b)
{
    float t = generator.GetFloat();
    // A t of 1 gives a, and a t of 0 gives b.
    return t * a + (1.0f - t) * b;
}

Vector3f RandomUnitVector(Rand& generator)
{
    float z = RangedRandom(generator, -1.0f, 1.0f);
    float angle = RangedRandom(generator, 0.0f, 6.2831855f);
    float r = std::sqrt(1.0f - z * z);
    return Vector3f(r * std::cos(angle), r * std::sin(angle), z);
}

Vector3f RandomPointInsideUnitSphere(Rand& generator)
{
    Vector3f direction = RandomUnitVector(generator);
    // The cube root is used because volume grows with the cube of the radius.
    return direction * std::pow(generator.GetFloat(), 0.33333334f);
}
