/*
 * Converts shader source texts into runtime shaders on the headless GLES device of
 * ShaderTestDevice and checks what the conversion derives: light mode masks, render queues, vertex
 * channel maps, texture stages, reported errors and whether any subshader can run. The fixture's
 * Convert is the entry point for whole shaders. It hands the text to CreateRuntimeShader, which
 * writes errors into the fixture's m_Errors, and it runs SelectSubShaders on any shader it gets
 * back. The last test builds a Program directly from a hand-filled ParserProgram to check refusal,
 * variants and reference counting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/ParserProgram.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/Pass.h"
#include "External/shaderkit/Library/Program.h"
#include "External/shaderkit/Library/ShaderConversion.h"
#include "External/shaderkit/Library/SubProgram.h"
#include "External/shaderkit/Library/SubShader.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Support/LogCapture.h"

using ShaderKit::IntShader;

namespace
{
class ShaderRuntime : public ShaderTestDevice
{
protected:
    // The runtime shader of a text, or null; errors in m_Errors.
    std::unique_ptr<IntShader> Convert(const std::string& text)
    {
        std::unique_ptr<ParserShader> parsed;
        // The parsed form is only an out-parameter here and is destroyed when the helper returns;
        // only the runtime shader is handed back.
        std::unique_ptr<IntShader> shader(ShaderKit::CreateRuntimeShader(text.data(), text.size(), parsed, m_Errors));
        // Subshader selection runs only on a converted shader; a null result goes straight back so
        // tests can assert on it.
        if (shader)
            shader->SelectSubShaders();
        return shader;
    }

    // Filled by Convert and read by the tests after each call.
    ShaderErrors m_Errors;
};

// Wraps pass text, and any subshader tags put in front of it, in a shader named T with a single
// subshader.
std::string OneSubShader(const std::string& passes)
{
    return "Shader \"T\" { SubShader { " + passes + " } }";
}
} // namespace

TEST_F(ShaderRuntime, LightModesGiveTheRenderPathMask)
{
    struct Case
    {
        const char* passes;
        unsigned mask;
        int queue;
    };
    // A subshader with no Queue tag gets queue 2000, and a named queue may carry a signed offset:
    // Transparent+1 gives 3001 and Geometry-10 gives 1990. Tag names and values may be quoted or
    // bare. An untagged pass gives mask 5, while Lighting On narrows it to 1.
    const Case kCases[] = {
        {"Pass { }", 5, 2000},
        {"Pass { Lighting On }", 1, 2000},
        {"Pass { Tags { LightMode = Vertex } } Pass { Tags { LightMode = ShadowCaster } }", 1, 2000},
        {"Pass { Tags { \"LightMode\" = \"forwardbase\" } }", 4, 2000},
        {"Pass { Tags { LightMode = VertexLM } } Pass { Tags { LightMode = PrePassFinal } }", 10, 2000},
        {"Tags { Queue = overlay } Pass { }", 5, 4000},
        {"Tags { \"Queue\" = \"Transparent+1\" } Pass { }", 5, 3001},
        {"Tags { \"Queue\" = \"Geometry-10\" } Pass { }", 5, 1990},
    };
    for (const Case& c : kCases)
    {
        std::unique_ptr<IntShader> shader = Convert(OneSubShader(c.passes));
        // Each case's text goes into the failure message so a failure names its input.
        ASSERT_NE(shader, nullptr) << c.passes;
        EXPECT_EQ(shader->GetSubShader(0).GetLightModeMask(), c.mask) << c.passes;
        EXPECT_EQ(shader->GetRenderQueue(), c.queue) << c.passes;
    }
}

TEST_F(ShaderRuntime, UnknownLightModesAndQueuesAreReported)
{
    // The unknown light mode and queue are checked in the log output, not in m_Errors.
    LogCapture log;
    std::unique_ptr<IntShader> shader =
        Convert("Shader \"T\" { SubShader { Tags { \"Queue\" = \"Overlay+\" } Pass { Tags { LightMode = Sideways "
                "\"RequireOptions\" = \"SoftVegetation\" } } } }");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(log.Contains("Invalid lightMode: Sideways"));
    EXPECT_TRUE(log.Contains("Undefined Queue: 'Overlay+'"));
    // Overlay+ has no offset number, so the queue is refused and the default 2000 stays.
    EXPECT_EQ(shader->GetRenderQueue(), 2000);
    const ShaderKit::Pass& pass = shader->GetSubShader(0).GetPass(0);
    // The unknown light mode leaves the pass at light mode 0, while the other tag in the same
    // block still takes effect.
    EXPECT_EQ(pass.GetLightMode(), 0);
    EXPECT_TRUE(pass.RequiresSoftVegetation());
}

TEST_F(ShaderRuntime, FallbackToItselfWarnsAndUsePassWithoutSlashDropsTheSubShader)
{
    std::unique_ptr<IntShader> shader = Convert("Shader \"Self\" { SubShader { UsePass \"NoSlash\" } "
                                                "SubShader { Pass { } } Fallback \"Self\" }");
    ASSERT_NE(shader, nullptr);
    // The UsePass subshader is dropped, leaving only the plain one, and the fallback to itself is
    // cleared to an empty name.
    EXPECT_EQ(shader->GetSubShaderCount(), 1);
    EXPECT_EQ(shader->GetFallbackName(), "");
    ASSERT_EQ(m_Errors.GetEntries().size(), 2u);
    EXPECT_EQ(m_Errors.GetEntries()[0].message, "UsePass: unable to separate shader/passname part in 'NoSlash'");
    // The UsePass error carries no source line, so its line is -1.
    EXPECT_EQ(m_Errors.GetEntries()[0].line, -1);
    EXPECT_EQ(m_Errors.GetEntries()[1].message, "can't fallback to the same shader name 'Self'");
    EXPECT_TRUE(m_Errors.GetEntries()[1].isWarning);
}

TEST_F(ShaderRuntime, ShadersThatCannotRunHereGiveNone)
{
    struct Case
    {
        const char* text;
        const char* warning; // null: no entry
    };
    // The first program can't run on this device and gives a warning. The second, a known kind of
    // text with Fallback Off, gives null with no entry at all.
    const Case kCases[] = {
        {"Shader \"P\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!ARBvp1.0\" } } } } }",
         "No subshaders can run on this graphics card"},
        {"Shader \"P\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\" } } } } Fallback Off }", nullptr},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(Convert(c.text), nullptr) << c.text;
        if (c.warning)
        {
            ASSERT_EQ(m_Errors.GetEntries().size(), 1u) << c.text;
            EXPECT_EQ(m_Errors.GetEntries()[0].message, c.warning);
            EXPECT_TRUE(m_Errors.GetEntries()[0].isWarning);
        }
        else
            EXPECT_TRUE(m_Errors.IsEmpty()) << c.text;
    }
    // A grab pass runs wherever render textures do.
    EXPECT_NE(Convert("Shader \"P\" { SubShader { GrabPass { Name \"copy\" } } }"), nullptr);
    EXPECT_TRUE(m_Errors.IsEmpty());
    // An unrecognised program text is an error: the shader is refused before conversion.
    EXPECT_EQ(Convert("Shader \"P\" { SubShader { Pass { Program \"fp\" { SubProgram { \"oops\" } } } } }"), nullptr);
    // Unlike the warnings above, this refusal is counted as an error.
    EXPECT_TRUE(m_Errors.HasErrors());
}

TEST_F(ShaderRuntime, PassesGetDefaultChannelsAndExplicitOnesSpreadTheTexCoordSlot)
{
    std::unique_ptr<IntShader> shader =
        Convert(OneSubShader("Pass { Lighting On ColorMaterial Emission SetTexture [_A] SetTexture [_B] } "
                             "Pass { BindChannels { Bind \"vertex\", vertex Bind \"texcoord1\", texcoord } }"));
    ASSERT_NE(shader, nullptr);
    // The first pass declares no BindChannels, so it gets the default map; slots 5 and 6 both read
    // channel 3.
    const VertexChannelMap& lit = shader->GetSubShader(0).GetPass(0).channels;
    EXPECT_EQ(lit.channelForSlot[1], 0);
    EXPECT_EQ(lit.channelForSlot[3], 1);
    EXPECT_EQ(lit.channelForSlot[2], 2);
    EXPECT_EQ(lit.channelForSlot[5], 3);
    EXPECT_EQ(lit.channelForSlot[6], 3);
    // Explicit bindings replace the default map, and vertex still lands on slot 1.
    const VertexChannelMap& bound = shader->GetSubShader(0).GetPass(1).channels;
    EXPECT_EQ(bound.channelForSlot[1], 0);
    EXPECT_EQ(bound.channelForSlot[4], -1); // the generic slot is unbound after spreading
    EXPECT_EQ(shader->GetSubShader(0).channels.slotMask, lit.slotMask | bound.slotMask);
}

TEST_F(ShaderRuntime, PassStateSupportFollowsTheDeviceBlendFactors)
{
    struct Case
    {
        const char* blend;
        bool isSupported;
    };
    // Factors that every device supports are accepted everywhere; the rest follow the matching
    // capability flag, and an unsupported blend makes Convert return null.
    const Case kCases[] = {
        {"Blend One One", true},
        {"Blend SrcAlpha OneMinusSrcAlpha", true},
        {"Blend SrcAlpha OneMinusSrcAlpha, One Zero", GetGraphicsCaps().hasSeparateAlphaBlend},
        {"Blend ConstantColor Zero", GetGraphicsCaps().hasBlendColor},
        {"Blend SrcColor Zero", GetGraphicsCaps().hasSrcDstColorBlend},
    };
    for (const Case& c : kCases)
    {
        std::unique_ptr<IntShader> shader = Convert(OneSubShader(std::string("Pass { ") + c.blend + " }"));
        EXPECT_EQ(shader != nullptr, c.isSupported) << c.blend;
    }
}

// A stage is judged by the dimension its property declares, bound texture or not: a cube property without a
// texture still needs cube maps, which this device lacks, so its subshader gives way to the next one.
TEST_F(ShaderRuntime, StagesNeedTheDimensionTheirPropertyDeclares)
{
    // The cube case relies on the device lacking cube maps, so the test stops if it has them.
    ASSERT_FALSE(GetGraphicsCaps().hasCubeMap);
    struct Case
    {
        const char* property;
        int subShadersKept;
        size_t stagesOfTheFirst;
    };
    // With the cube property the first subshader is removed, and the one kept is the second, whose
    // pass has no stages. 2D and Any need nothing the device lacks, so both subshaders stay and
    // the first keeps its SetTexture stage.
    const Case kCases[] = {
        {"_Tex (\"Reflection\", Cube) = \"\" {}", 1, 0},
        {"_Tex (\"Base\", 2D) = \"white\" {}", 2, 1},
        {"_Tex (\"Anything\", Any) = \"\" {}", 2, 1},
    };
    for (const Case& c : kCases)
    {
        std::unique_ptr<IntShader> shader =
            Convert(std::string("Shader \"T\" { Properties { ") + c.property +
                    " } SubShader { Pass { SetTexture [_Tex] { combine texture } } } SubShader { Pass { } } }");
        ASSERT_NE(shader, nullptr) << c.property;
        shader->LinkDependencies();
        ASSERT_EQ(shader->GetSubShaderCount(), c.subShadersKept) << c.property;
        EXPECT_EQ(shader->GetSubShader(0).GetPass(0).stages.size(), c.stagesOfTheFirst) << c.property;
    }
}

TEST(ShaderProgram, VariantsAreRefusedOnThisDevice)
{
    ShaderErrors errors;
    ParserProgram parsed;
    parsed.subPrograms.push_back(std::make_unique<ParserSubProgram>());
    parsed.subPrograms.back()->text = "unknown program text for the runtime test";
    // BuildProgram returns a program even for text it refuses, holding one reference that the
    // caller must release.
    ShaderKit::Program* refused = ShaderKit::BuildProgram(parsed, errors);
    EXPECT_FALSE(refused->IsSupported());
    EXPECT_EQ(refused->GetVariantCount(), 0);
    EXPECT_TRUE(errors.HasErrors());
    // Retain then Release brings the count back to 1, and the final Release drops that last
    // reference.
    refused->Retain();
    refused->Release();
    EXPECT_EQ(refused->GetRefCount(), 1);
    refused->Release();

    ParserProgram known; // a text of a known kind offers no variant at all
    known.subPrograms.push_back(std::make_unique<ParserSubProgram>());
    known.subPrograms.back()->text = "!!GLES";
    ShaderKit::Program* empty = ShaderKit::BuildProgram(known, errors);
    EXPECT_FALSE(empty->IsSupported());
    // With no variant to inspect, the shadow flag stays false.
    empty->UpdateShadowFlag();
    EXPECT_FALSE(empty->UsesShadows());
    empty->Release();
}
