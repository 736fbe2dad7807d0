/*
 * Tests the device-information helpers. It checks the table from machine identifier to generation
 * number and the caching of generation and model, so the platform device is asked only while the
 * cache is empty. It also checks that URL opening is handed to the application.
 * ForgetCachedDeviceInfo empties the cache and has to run before a test counts queries, because an
 * earlier test may have filled it.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/AppDevice.h"
#include "Platform/AppKit/Application.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "Tests/Support/LogCapture.h"

TEST(DeviceServices, MachineIdentifiersMapToGenerations)
{
    struct Case
    {
        const char* identifier;
        int generation;
    };
    // Unlisted identifiers give 0, as do the empty string and the lower-case "iphone1,1", so the
    // match is case-sensitive.
    const Case kCases[] = {{"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPod1,1", 4},
                           {"iPod2,1", 5},   {"iPod3,1", 6},   {"iPad1,1", 7},   {"iPhone3,1", 8},
                           {"iPod4,1", 9},   {"iPhone3,2", 0}, {"", 0},          {"iphone1,1", 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(DeviceGenerationFromMachineIdentifier(c.identifier), c.generation) << c.identifier;
}

TEST(DeviceServices, UnknownDeviceIsPrintedOnceAndCached)
{
    ForgetCachedDeviceInfo();
    AppDevice::Current().SetMachineIdentifier("Desk1,1");
    LogCapture log;
    EXPECT_EQ(GetDeviceGeneration(), 0);
    // The query count is taken after the first call, so the second call leaving it unchanged shows
    // the generation came from the cache.
    int queries = AppDevice::Current().GetQueryCount();
    EXPECT_EQ(GetDeviceGeneration(), 0);
    EXPECT_EQ(AppDevice::Current().GetQueryCount(), queries);
    std::string console = log.Console();
    // The unknown identifier is printed once, although the generation was asked for twice.
    EXPECT_EQ(console, "UNRECOGNIZED device generation: Desk1,1\n");
    AppDevice::Current().SetMachineIdentifier("iPhone3,1");
    // The cache is emptied after changing the identifier; otherwise the cached 0 would still be
    // returned instead of 8.
    ForgetCachedDeviceInfo();
    EXPECT_EQ(GetDeviceGeneration(), 8);
}

TEST(DeviceServices, ModelIsAskedOnlyWhileTheCacheIsEmpty)
{
    ForgetCachedDeviceInfo();
    AppDevice::Current().SetModel("iPod touch");
    EXPECT_EQ(GetDeviceModel(), "iPod touch");
    int queries = AppDevice::Current().GetQueryCount();
    // The model changes on the device, but the cached "iPod touch" still wins and no new query is
    // made.
    AppDevice::Current().SetModel("something else");
    EXPECT_EQ(GetDeviceModel(), "iPod touch");
    EXPECT_EQ(AppDevice::Current().GetQueryCount(), queries);
    // Leaves the model as "iPhone" and an empty cache, so a later test queries afresh.
    AppDevice::Current().SetModel("iPhone");
    ForgetCachedDeviceInfo();
}

TEST(DeviceServices, OpenURLHandsTheTextToThePlatform)
{
    Application::Shared().Start(nullptr, true);
    // Query characters and quotes must reach the application unchanged.
    OpenURL("https://example.invalid/?q=a&b='c'");
    EXPECT_EQ(Application::Shared().GetOpenedURLs().back(), "https://example.invalid/?q=a&b='c'");
}
