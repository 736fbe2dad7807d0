/*
 * Checks InterfaceOrientationFromDefault against a table of default orientations and the interface
 * orientations they should map to.
 */
#include <gtest/gtest.h>

#include "Shell/DefaultOrientation.h"

TEST(DefaultOrientation, DefaultOrientationMapsToTheInterfaceOrientation)
{
    struct Case
    {
        int defaultOrientation;
        int interfaceOrientation;
    };
    // Pairs are {default, interface}; -1 lies outside 0 to 4 and is expected to map to 0, as 4
    // does.
    const Case kCases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 0}, {-1, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(InterfaceOrientationFromDefault(c.defaultOrientation), c.interfaceOrientation)
            << c.defaultOrientation;
}
