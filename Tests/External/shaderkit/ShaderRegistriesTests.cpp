/*
 * Tests the process-wide name registries for shader keywords, tags and property names, and the
 * lookup of builtin state matrices. Keyword and tag tables are emptied with Cleanup, so their
 * tests clear them first; property names get no reset here, so that test checks only relative ids.
 */
#include <gtest/gtest.h>

#include <string>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ShaderKeyword.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/ShaderTag.h"

TEST(ShaderKeyword, FixedNamesKeepTheirIndicesAndNewNamesStopAt31)
{
    // Fixed names keep their own indices; new names are numbered from 15 upward in order of first
    // use, a repeat returns its existing index, and once 30 is taken the next new name gets 31,
    // repeatedly.
    ShaderKeyword::Cleanup();
    EXPECT_EQ(ShaderKeyword::Create("SOFTPARTICLES_ON"), 14);
    EXPECT_EQ(ShaderKeyword::Create("SPOT"), 0);
    EXPECT_EQ(ShaderKeyword::Create("SHADOWS_SCREEN"), 7);
    EXPECT_EQ(ShaderKeyword::Create("spot"), 15); // names are case-sensitive
    for (int index = 16; index <= 30; ++index)
        EXPECT_EQ(ShaderKeyword::Create("KEYWORD_" + std::to_string(index)), index);
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 31);
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 31);
    EXPECT_EQ(ShaderKeyword::Create("KEYWORD_30"), 30);
    ShaderKeyword::Cleanup();
    // After Cleanup new names are numbered from 15 again; clearing once more leaves a clean table
    // for later tests.
    EXPECT_EQ(ShaderKeyword::Create("spot"), 15);
    ShaderKeyword::Cleanup();
}

TEST(ShaderTag, NamesMatchWithoutCaseAndKeepTheirFirstSpelling)
{
    // Ids follow order of first use, matching ignores case and GetName returns the first spelling;
    // ids never handed out read "<unknown tag>".
    ShaderTag::Cleanup();
    EXPECT_EQ(ShaderTag::GetID("Queue"), 0);
    EXPECT_EQ(ShaderTag::GetID("Transparent"), 1);
    EXPECT_EQ(ShaderTag::GetID("QUEUE"), 0);
    EXPECT_EQ(ShaderTag::GetName(0), "Queue");
    EXPECT_EQ(ShaderTag::GetName(2), "<unknown tag>");
    EXPECT_EQ(ShaderTag::GetName(-1), "<unknown tag>");
    ShaderTag::Cleanup();
    EXPECT_EQ(ShaderTag::GetID("transparent"), 0);
    EXPECT_EQ(ShaderTag::GetName(0), "transparent");
}

TEST(ShaderPropertyName, BuiltinNamesCarryTheirTableIndex)
{
    struct Case
    {
        const char* name;
        unsigned id;
        const char* readBack;
    };
    // The top two bits of each expected id name a builtin table and the low bits the index in it;
    // the "oxbel_World2Shadow" names read back under their "_World2Shadow" names.
    const Case kCases[] = {
        {"_Time", 0x40000000u | 42, "_Time"},
        {"glstate_light0_diffuse", 0x40000000u, "glstate_light0_diffuse"},
        {"_GUIClipTexture_TexelSize", 0x40000000u | 73, "_GUIClipTexture_TexelSize"},
        {"_LightMatrix0", 0x80000000u | 11, "_LightMatrix0"},
        {"oxbel_World2Shadow", 0x80000002u, "_World2Shadow"},
        {"oxbel_World2Shadow1", 0x80000003u, "_World2Shadow1"},
        {"oxbel_World2Shadow3", 0x80000005u, "_World2Shadow3"},
        {"bump", 0xC0000000u | 7, "bump"},
        {"white", 0xC0000000u, "white"},
        {"_HaloFalloff", 0xC0000000u | 12, "_HaloFalloff"},
    };
    for (const Case& c : kCases)
    {
        int id = ShaderPropertyName::Init(c.name);
        EXPECT_EQ(static_cast<unsigned>(id), c.id) << c.name;
        EXPECT_EQ(ShaderPropertyName::GetName(id), c.readBack) << c.name;
        EXPECT_TRUE(ShaderPropertyName::IsBuiltin(id)) << c.name;
    }
}

TEST(ShaderPropertyName, OtherNamesCountUpInOrderOfFirstUse)
{
    // Other tests may already have registered names, so only order and repeat lookups are checked,
    // not absolute values.
    int first = ShaderPropertyName::Init("_RegistryTestFirst");
    int second = ShaderPropertyName::Init("_RegistryTestSecond");
    EXPECT_GE(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(ShaderPropertyName::Init("_RegistryTestFirst"), first);
    EXPECT_FALSE(ShaderPropertyName::IsBuiltin(first));
    EXPECT_EQ(ShaderPropertyName::GetName(second), "_RegistryTestSecond");
    EXPECT_EQ(ShaderPropertyName::GetName(-1), "<noninit>");
    EXPECT_EQ(ShaderPropertyName::GetName(0x3FFFFFFF), "<noninit>");
    // An index past the end of a builtin table reads "<noninit>", like ids never issued.
    EXPECT_EQ(ShaderPropertyName::GetName(static_cast<int>(0xC0000000u | 13)), "<noninit>");
}

TEST(BuiltinShaderParams, StateMatricesBindWhereTheProgramAsks)
{
    BuiltinShaderParams::StateMatrixBinding bindings[BuiltinShaderParams::kStateMatrixCount];
    // A known name writes the program's index and the two small values into its fixed slot, 2 here
    // and 14 for texture matrix 7; an unknown name returns false, and slots left untouched read
    // -1.
    EXPECT_TRUE(BuiltinShaderParams::FindStateMatrix(bindings, "_Object2World", 12, 4, 3));
    EXPECT_EQ(bindings[2].value, 12);
    EXPECT_EQ(bindings[2].small1, 4);
    EXPECT_EQ(bindings[2].small2, 3);
    EXPECT_TRUE(BuiltinShaderParams::FindStateMatrix(bindings, "glstate_matrix_texture7", 1, 4, 4));
    EXPECT_EQ(bindings[14].value, 1);
    EXPECT_FALSE(BuiltinShaderParams::FindStateMatrix(bindings, "_Custom", 5, 4, 4));
    EXPECT_EQ(bindings[0].value, -1);
}
