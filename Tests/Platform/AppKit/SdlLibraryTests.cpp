#include <gtest/gtest.h>

#include <string>

#include "Platform/AppKit/SdlLibrary.h"

TEST(SdlLibrary, OpensOnFirstUseWithEveryEntryPoint)
{
    std::string error;
    const SdlLibrary* sdl = SdlLibrary::TryOpen(&error);
    ASSERT_NE(sdl, nullptr) << error;
    EXPECT_TRUE(error.empty());
#define OXBEL_SDL_EXPECT(member, symbol) EXPECT_NE(sdl->member, nullptr) << #symbol;
    OXBEL_SDL_FUNCTIONS(OXBEL_SDL_EXPECT)
#undef OXBEL_SDL_EXPECT
    // Opened once: every later call hands out the same entry points.
    EXPECT_EQ(SdlLibrary::TryOpen(), sdl);
    EXPECT_EQ(&SdlLibrary::Get(), sdl);
}
