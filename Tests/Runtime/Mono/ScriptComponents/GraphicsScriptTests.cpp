// Scripts create textures, write their pixels and upload them, and read the screen's size.
#include <cstdint>
#include <string>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
MonoObject* CallGraphicsProbe(const char* method)
{
    MonoMethod* probe = mono_class_get_method_from_name(GetScriptTestClass("GraphicsProbe"), method, 0);
    EXPECT_NE(probe, nullptr) << method;
    return probe ? CallStaticMonoMethod(probe, nullptr) : nullptr;
}

std::string ProbeText(const char* method)
{
    return MonoStringToStdString(reinterpret_cast<MonoString*>(CallGraphicsProbe(method)));
}

std::string Pixel(const uint8_t* rgba)
{
    return std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," + std::to_string(rgba[2]) + "," +
           std::to_string(rgba[3]);
}

class GraphicsScriptTest : public ScriptTest
{
};
} // namespace

TEST_F(GraphicsScriptTest, ScriptsWritePixelsAndRebuildMipLevels)
{
    LogCapture capture;
    Texture2D* texture = WrapperToObjectOrNull<Texture2D>(CallGraphicsProbe("Paint"));
    ASSERT_NE(texture, nullptr) << capture.Console();
    ASSERT_TRUE(texture->HasImageData());
    EXPECT_TRUE(texture->IsReadable());
    const uint8_t* level0 = texture->GetRawImageData();
    const uint8_t* level1 = level0 + 4 * 2 * 4;
    const uint8_t* level2 = level1 + 2 * 1 * 4;
    EXPECT_EQ(Pixel(level0), "0,255,0,255");
    EXPECT_EQ(Pixel(level0 + 4), "255,0,0,255");
    EXPECT_EQ(Pixel(level0 + 7 * 4), "255,0,0,255");
    // Level 1 averages 2 x 2 blocks of level 0: the green pixel shows in the first one only.
    EXPECT_GT(level1[1], 0);
    EXPECT_EQ(Pixel(level1 + 4), "255,0,0,255");
    EXPECT_EQ(Pixel(level2), "0,0,255,255");
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    DestroySingleObject(texture);
}

TEST_F(GraphicsScriptTest, ScriptsReadTextureAndScreenSizes)
{
    GetScreenManager().SetSize(320, 480);
    EXPECT_EQ(ProbeText("Sizes"), "5x3|5|320x480");
}

// Bad sizes and formats leave no texture behind; a texture that gave up its pixels refuses edits.
TEST_F(GraphicsScriptTest, ScriptsGetExceptionsForRefusedTextureWork)
{
    LogCapture capture;
    const std::string notReadable = "OxbelException:Texture 'Sealed' is not readable, the texture memory can not be "
                                    "accessed from scripts. You can make the texture readable in the Texture Import "
                                    "Settings.";
    EXPECT_EQ(ProbeText("Refusals"), "OxbelException:Failed to create texture because of invalid parameters.|"
                                     "OxbelException:Failed to create texture because of invalid parameters.|0|" +
                                         notReadable + "|" + notReadable)
        << capture.Console();
}

TEST_F(GraphicsScriptTest, ApplyingACompressedTextureUploadsWithoutRebuildingMipLevels)
{
    LogCapture capture;
    EXPECT_EQ(ProbeText("ApplyCompressed"), "applied");
    EXPECT_FALSE(capture.Contains("Rebuilding mipmaps")) << capture.Console();
}
