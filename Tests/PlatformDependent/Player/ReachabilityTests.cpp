/*
 * Tests the mapping from network flag bits to the three reachability answers, and then the global
 * state kept by the location service. In the table, 0x2 alone gives the local-network answer. 0x2
 * with 0x40000 gives carrier data, even when 0x4 is also set. 0x2 with 0x4 alone, and anything
 * without 0x2, gives not reachable.
 */
#include <gtest/gtest.h>

#include "Platform/Services/NetworkReachability.h"
#include "PlatformDependent/Player/LocationService.h"
#include "PlatformDependent/Player/Reachability.h"

TEST(Reachability, FlagsMapToTheThreeAnswers)
{
    struct Case
    {
        unsigned int flags;
        int answer;
    };
    const Case kCases[] = {
        {0x2, kReachableViaLocalAreaNetwork},
        {0x2 | 0x40000, kReachableViaCarrierDataNetwork},
        {0x2 | 0x4, kNotReachable},
        {0, kNotReachable},
        {0x40000, kNotReachable},
        {0x2 | 0x4 | 0x40000, kReachableViaCarrierDataNetwork},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(InternetReachabilityFromFlags(c.flags), c.answer) << std::hex << c.flags;
}

TEST(Reachability, TheMachinesNetworkStateGivesAnAnswer)
{
    // Starting with every bit set shows that GetFlags overwrote the value; the machine's answer
    // may only use bits 0x2 and 0x40000.
    unsigned int flags = 0xFFFFFFFF;
    ASSERT_TRUE(NetworkReachability::GetFlags(flags));
    EXPECT_EQ(flags & ~(0x2u | 0x40000u), 0u);
    // The live answer must agree with the pure mapping of the same flags.
    EXPECT_EQ(GetInternetReachability(), InternetReachabilityFromFlags(flags));
}

TEST(LocationService, RecordsPositionsAndKeepsTheLastOneOnFailure)
{
    // The state is global, so the defaults are checked first: stopped, accuracy 1000, distance
    // filter 500.
    LocationServiceState& state = GetLocationServiceState();
    EXPECT_EQ(state.status, LocationServiceState::kStopped);
    EXPECT_EQ(state.desiredAccuracy, 1000.0);
    EXPECT_EQ(state.distanceFilter, 500.0F);

    LocationManager manager;
    LocationServiceDelegate delegate;
    manager.SetDelegate(&delegate);
    Location here;
    here.latitude = 59.33;
    here.longitude = 18.06;
    here.altitude = 28.0;
    here.horizontalAccuracy = 65.0;
    here.verticalAccuracy = 10.0;
    here.timestamp = 1300000000.5;
    manager.DeliverLocation(here); // not started: nothing arrives
    EXPECT_EQ(state.status, LocationServiceState::kStopped);

    manager.StartUpdatingLocation();
    // Once started, a delivered location sets the state to running and is copied field by field.
    manager.DeliverLocation(here);
    EXPECT_EQ(state.status, LocationServiceState::kRunning);
    EXPECT_EQ(state.lastLocation.latitude, 59.33);
    EXPECT_EQ(state.lastLocation.timestamp, 1300000000.5);
    // A failure sets the failed status, but the last good location stays.
    manager.DeliverFailure("Location unknown");
    EXPECT_EQ(state.status, LocationServiceState::kFailed);
    EXPECT_EQ(state.lastLocation.longitude, 18.06);
    // Resets the global state so later tests start from the defaults.
    state = LocationServiceState();
}
