/*
 * Checks the shader program front end through its public calls: recognising program texts by
 * prefix, how CreateGpuProgram reports texts it cannot use, release by reference count, and how
 * SubProgram sorts named parameters into vector, matrix, texture and state-matrix bindings. The
 * reporting test depends on state kept across calls, since a text reports only on its first
 * request.
 */
#include <gtest/gtest.h>

#include <string>

#include "External/shaderkit/Library/GpuProgram.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/SubProgram.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Tests/Support/LogCapture.h"

TEST(GpuProgram, KnownKindsAreRecognisedByPrefix)
{
    struct Case
    {
        const char* text;
        bool isUnrecognized;
    };
    // Recognition is by prefix and case-sensitive: an optional "3.0-" before an ARB header is
    // accepted, "!!ARBvp2.0" and "VS_2_0" are not, and "!!error" counts as unrecognized, as does
    // the empty text.
    const Case kCases[] = {
        {"!!ARBvp1.0 MOV", false},
        {"3.0-!!ARBvp1.0", false},
        {"!!ARBfp1.0", false},
        {"3.0-!!ARBfp1.0 x", false},
        {"!!GLSL", false},
        {"!!GLES\n#ifdef", false},
        {"vs_1_1", false},
        {"vs_2_0 dcl", false},
        {"vs_3_0", false},
        {"ps_2_0", false},
        {"ps_3_0", false},
        {"vs_dx11", false},
        {"ps_dx11", false},
        {"vs_360", false},
        {"ps_360", false},
        {"sce_vp_rsx", false},
        {"sce_fp_rsx", false},
        {"!!ARBvp2.0", true},
        {"!!error", true},
        {"!!errors", true},
        {"", true},
        {"VS_2_0", true},
        {"hello", true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(IsUnrecognizedProgramText(c.text), c.isUnrecognized) << c.text;
}

TEST(GpuProgram, NoProgramIsMadeAndEachTextIsReportedOnce)
{
    LogCapture log;
    struct Case
    {
        const char* text;
        const char* error; // null: nothing collected
        const char* console;
    };
    // Collected messages keep only the first ten characters of the text, so "abcdefghijklmnop"
    // becomes "abcdefghij ..." and "short" appears whole before the " ...". The error-marker and
    // ATIfs texts print to the console instead, and the GLES text yields nothing at all.
    const Case kCases[] = {
        {"abcdefghijklmnop", "Unrecognized program string: abcdefghij ...", ""},
        {"short", "Unrecognized program string: short ...", ""},
        {"!!errorous text", "Unrecognized program string: !!errorous ...", ""},
        {"", "Empty program string", ""},
        {"!!error", nullptr, "Shader had programs with errors, disabling subshader\n"},
        {"!!ATIfs1.0 x", nullptr, "@TODO: found ATIfs1.0 shader; those are not supported anymore\n"},
        {"!!GLES unique text", nullptr, ""},
    };
    for (const Case& c : kCases)
    {
        // Each text is requested twice; the second request must add neither an error nor console
        // output, so the first report is remembered across calls.
        for (int request = 0; request < 2; ++request)
        {
            ShaderErrors errors;
            std::string consoleBefore = log.Console();
            EXPECT_EQ(CreateGpuProgram(c.text, errors), nullptr);
            // LogCapture accumulates the whole console, so only what this request added is
            // compared.
            std::string printed = log.Console().substr(consoleBefore.size());
            if (request == 1 || !c.error)
            {
                EXPECT_TRUE(errors.IsEmpty()) << c.text << " request " << request;
            }
            else
            {
                ASSERT_EQ(errors.GetEntries().size(), 1u) << c.text;
                EXPECT_EQ(errors.GetEntries()[0].message, c.error);
                EXPECT_EQ(errors.GetEntries()[0].line, -1);
            }
            EXPECT_EQ(printed, request == 0 ? c.console : "") << c.text;
        }
    }
    EXPECT_FALSE(DeviceAcceptsGpuPrograms());
}

TEST(GpuProgram, ReleaseDeletesAtTheLastReference)
{
    struct CountingProgram : GpuProgram
    {
        explicit CountingProgram(int& deletions) : m_Deletions(deletions) {}
        ~CountingProgram() override { ++m_Deletions; }
        int& m_Deletions;
    };
    int deletions = 0;
    auto* program = new CountingProgram(deletions);
    // Starting at two shows that the first release only decrements; the second, at one, destroys
    // the object, after which program must not be touched.
    program->refCount = 2;
    ReleaseGpuProgram(program);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(program->refCount, 1);
    ReleaseGpuProgram(program);
    EXPECT_EQ(deletions, 1);
}

TEST(SubProgram, ParametersAreBoundByPropertyID)
{
    ShaderErrors errors;
    ShaderKit::SubProgram variant;
    variant.Init("sub program parameter test", errors);
    EXPECT_EQ(variant.GetGpuProgram(), nullptr);
    // Only "_MainTex_ST" is expected to give a texture scale-offset entry, tied to "_MainTex" at
    // vector index 3; "_Other_ST" and "_ST" stay plain vector parameters.
    variant.AddVectorParam(3, 4, "_MainTex_ST");
    variant.AddVectorParam(4, 1, "_Other_ST");
    variant.AddVectorParam(5, 4, "_ST");
    // The glstate matrix is expected in state-matrix slot 0 rather than among the matrix
    // parameters, so only "_Custom" is listed there and slot 1 stays at -1.
    variant.AddMatrixParam(0, "glstate_matrix_mvp", 4, 4);
    variant.AddMatrixParam(4, "_Custom", 3, 4);
    variant.AddTextureParam(1, "_MainTex", 2);

    ASSERT_EQ(variant.GetTextureScaleOffsets().size(), 1u);
    EXPECT_EQ(variant.GetTextureScaleOffsets()[0].index, 3);
    EXPECT_EQ(variant.GetTextureScaleOffsets()[0].textureNameID, ShaderPropertyName::Init("_MainTex"));
    ASSERT_EQ(variant.GetVectorParams().size(), 3u);
    EXPECT_EQ(variant.GetVectorParams()[0].nameID, ShaderPropertyName::Init("_MainTex_ST"));
    EXPECT_EQ(variant.GetVectorParams()[1].componentCount, 1);
    ASSERT_EQ(variant.GetMatrixParams().size(), 1u);
    EXPECT_EQ(variant.GetMatrixParams()[0].rowCount, 3);
    EXPECT_EQ(variant.GetStateMatrix(0).value, 0);
    EXPECT_EQ(variant.GetStateMatrix(1).value, -1);
    ASSERT_EQ(variant.GetTextureParams().size(), 1u);
    EXPECT_EQ(variant.GetTextureParams()[0].unit, 1);
    EXPECT_EQ(variant.GetByteSize(), 3 * 16 + 64 + 96);

    // Reset must empty every list, zero the size and unbind state slot 0 back to -1.
    variant.Reset();
    EXPECT_EQ(variant.GetByteSize(), 0);
    EXPECT_TRUE(variant.GetVectorParams().empty());
    EXPECT_EQ(variant.GetStateMatrix(0).value, -1);
}
