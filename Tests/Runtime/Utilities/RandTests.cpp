/*
 * Checks Rand's seeding, its xorshift step and RangedRandom's bounds, recomputing the expected
 * state words by hand.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/Rand.h"

TEST(Rand, SeedFillsTheStateByTheMultiplier)
{
    Rand generator(2);
    EXPECT_EQ(generator.GetState(0), 2u);
    // Each word is the previous one times 1812433253 plus 1, wrapping at 32 bits: a seed of 2
    // gives 3624866507.
    EXPECT_EQ(generator.GetState(1), 2u * 1812433253u + 1u);
    EXPECT_EQ(generator.GetState(2), generator.GetState(1) * 1812433253u + 1u);
    EXPECT_EQ(generator.GetState(3), generator.GetState(2) * 1812433253u + 1u);
}

TEST(Rand, NextValueIsTheXorshiftStep)
{
    Rand generator(5);
    uint32_t x = generator.GetState(0), w = generator.GetState(3);
    uint32_t t = x ^ (x << 11);
    // The first and last state words feed the step, and the result replaces the last word, as the
    // next check confirms.
    uint32_t expected = w ^ (w >> 19) ^ t ^ (t >> 8);
    EXPECT_EQ(generator.Get(), expected);
    EXPECT_EQ(generator.GetState(3), expected);

    generator.SetSeed(5);
    EXPECT_EQ(generator.Get(), Rand(5).Get()) << "re-seeding restarts the sequence";
}

TEST(Rand, RangedRandomStaysInsideEitherOrderOfBounds)
{
    Rand generator(3);
    for (int i = 0; i < 1000; ++i)
    {
        float value = RangedRandom(generator, 2.0f, 5.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 5.0f);
        // Bounds given in reverse order still yield a value between them.
        float mirrored = RangedRandom(generator, 5.0f, -1.0f);
        ASSERT_GE(mirrored, -1.0f);
        ASSERT_LE(mirrored, 5.0f);
    }
    // The scale gives 1 for all 23 bits set, so both bounds are reachable.
    EXPECT_EQ(static_cast<float>(0x7FFFFF) * 1.1920930e-7f, 1.0f);
}
