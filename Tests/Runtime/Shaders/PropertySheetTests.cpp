/*
 * Checks how property sheets store floats, vectors, matrices and texture environments, and how the
 * free lookup functions resolve a name. A sheet's own value comes first, then the global sheet,
 * then a zero, identity or default result, while engine-owned names read the built-in parameter
 * table before any sheet. The TexEnv tests trace how scale, pivot, rotation, offset and UV scale
 * combine into the matrix handed to the device, and how a texture is picked by the wanted
 * dimension. Several tests write process-wide state (global properties, built-in parameters,
 * default textures). Some put it back at the end, so later tests see any write that is not undone.
 */
#include <gtest/gtest.h>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

using ShaderKit::PropertySheet;
using ShaderKit::TexEnv;

TEST(PropertySheet, SettersAndLookupsFallBackToGlobalAndBuiltinValues)
{
    PropertySheet sheet;
    // Init hands back an int id, and the same id is used against both the sheet and the global
    // sheet, so the lookups below compare values across the two.
    const int color = ShaderPropertyName::Init("_SheetTestColor");
    const int globalOnly = ShaderPropertyName::Init("_SheetTestGlobal");
    // Setting one component of a vector that does not exist yet creates it with the other three at
    // zero, so component 2 set to 5 gives (0, 0, 5, 0).
    sheet.SetVectorComponent(color, 2, 5.0F);
    EXPECT_EQ(*sheet.FindVector(color), Vector4f(0, 0, 5, 0));
    // The same id now also carries a float, and GetFloatProperty below reads this 1.5 rather than
    // the vector.
    sheet.SetFloat(color, 1.5F);
    EXPECT_TRUE(sheet.HasProperty(color));
    EXPECT_FALSE(sheet.HasProperty(globalOnly));

    ShaderKit::GetGlobalProperties().SetFloat(globalOnly, 7.0F);
    // The global value for color is shadowed by the sheet's own 1.5, while globalOnly, which the
    // sheet lacks, falls through to the global 7.
    ShaderKit::GetGlobalProperties().SetFloat(color, 9.0F);
    EXPECT_EQ(ShaderKit::GetFloatProperty(&sheet, color), 1.5F);
    EXPECT_EQ(ShaderKit::GetFloatProperty(&sheet, globalOnly), 7.0F);
    EXPECT_EQ(ShaderKit::GetFloatProperty(nullptr, globalOnly), 7.0F);
    // An id of -1 names nothing and reads as 0 rather than failing.
    EXPECT_EQ(ShaderKit::GetFloatProperty(&sheet, -1), 0.0F);
    EXPECT_EQ(ShaderKit::GetVectorProperty(&sheet, ShaderPropertyName::Init("_SheetTestMissing")), Vector4f());

    const int time = ShaderPropertyName::Init("_Time");
    GetBuiltinShaderParams().vectors[42] = Vector4f(0.05F, 1, 2, 3);
    sheet.SetVector(time, 9, 9, 9, 9); // built-in names read the built-in value first
    EXPECT_EQ(ShaderKit::GetVectorProperty(&sheet, time), Vector4f(0.05F, 1, 2, 3));
    // A float read of a built-in vector takes its x component, 0.05.
    EXPECT_EQ(ShaderKit::GetFloatProperty(&sheet, time), 0.05F);
    EXPECT_EQ(GetBuiltinShaderParams().vectors[4].x, 1.0F); // light positions start at (1, 0, 0, 0)

    // A matrix name set nowhere reads as identity.
    const Matrix4x4f identity = ShaderKit::GetMatrixProperty(&sheet, ShaderPropertyName::Init("_SheetTestMatrix"));
    EXPECT_EQ(identity.Get(0, 0), 1.0F);
    EXPECT_EQ(identity.Get(0, 1), 0.0F);
    // A vector name used where a matrix is read has no matrix: identity, not a read past the table.
    EXPECT_EQ(ShaderKit::GetMatrixProperty(&sheet, ShaderPropertyName::Init("_GUIClipTexture_TexelSize")).Get(3, 3),
              1.0F);
}

TEST(PropertySheet, CopiesKeepValuesAndGetTheirOwnEnvironments)
{
    PropertySheet source;
    const int tex = ShaderPropertyName::Init("_SheetTestTex");
    source.SetFloat(ShaderPropertyName::Init("_SheetTestShine"), 0.25F);
    // GetOrCreateTexEnv makes the environment on first use, and the scale set here is what the
    // copy must carry.
    source.GetOrCreateTexEnv(tex).SetScale(2, 2);
    PropertySheet copy;
    copy.CopyFrom(source);
    EXPECT_EQ(*copy.FindFloat(ShaderPropertyName::Init("_SheetTestShine")), 0.25F);
    ASSERT_NE(copy.GetTexEnv(tex), nullptr);
    // CopyFrom gives the copy its own TexEnv object, not the source's pointer, with the same
    // placement.
    EXPECT_NE(copy.GetTexEnv(tex), source.GetTexEnv(tex));
    EXPECT_EQ(copy.GetTexEnv(tex)->GetPlacement(TexEnv::kScaleX), 2.0F);
    EXPECT_EQ(copy.GetTextures().at(tex).texelSize, nullptr); // no texture was assigned: no companion
}

TEST(TexEnv, PlacementBuildsTheTextureMatrix)
{
    TexEnv nearlyNeutral;
    // A scale within a small tolerance of 1 counts as identity and is stored as exactly 1.0, as
    // the next two checks show.
    nearlyNeutral.SetScale(1.0000005F, 1.0F);
    EXPECT_TRUE(nearlyNeutral.IsIdentity());
    EXPECT_EQ(nearlyNeutral.GetPlacement(TexEnv::kScaleX), 1.0F);

    TexEnv rotated;
    // Rotating 90 degrees about the pivot (0.5, 0.5) moves the origin by pivot minus R times
    // pivot. R times (0.5, 0.5) is (0.5, -0.5), which gives the translation (0, 1) checked below.
    rotated.SetPivot(0.5F, 0.5F);
    rotated.SetRotation(90.0F);
    const Matrix4x4f& m = rotated.GetMatrix();
    EXPECT_NEAR(m.Get(0, 0), 0.0F, 1e-6);
    EXPECT_NEAR(m.Get(1, 0), -1.0F, 1e-6);
    EXPECT_NEAR(m.Get(0, 1), 1.0F, 1e-6);
    EXPECT_NEAR(m.Get(1, 1), 0.0F, 1e-6);
    EXPECT_NEAR(m.Get(0, 3), 0.0F, 1e-6);
    EXPECT_NEAR(m.Get(1, 3), 1.0F, 1e-6);
    EXPECT_FALSE(rotated.IsIdentity());

    TexEnv scaled;
    scaled.SetPivot(0.5F, 0.5F);
    // Scaling by 2 about the pivot keeps the pivot fixed, so the translation is 0.5 - 2 × 0.5 =
    // -0.5 on each axis.
    scaled.SetScale(2, 2);
    EXPECT_FLOAT_EQ(scaled.GetMatrix().Get(0, 3), -0.5F);
    EXPECT_FLOAT_EQ(scaled.GetMatrix().Get(1, 3), -0.5F);
    TexEnv byComponent;
    byComponent.SetPivot(0.5F, 0.5F);
    // Setting the scale through SetPlacementComponent gives the same scale of 2 but, unlike
    // SetScale, adds no pivot translation.
    byComponent.SetPlacementComponent(TexEnv::kScaleX, 2);
    byComponent.SetPlacementComponent(TexEnv::kScaleY, 2);
    EXPECT_EQ(byComponent.GetMatrix().Get(0, 3), 0.0F); // this path ignores the pivot while there is no rotation
    EXPECT_EQ(byComponent.GetMatrix().Get(0, 0), 2.0F);
}

TEST(TexEnv, DeviceSetupUsesDefaultsAndUVScale)
{
    ShaderKit::SetBuiltinDefaultTexture(5, 77); // an environment that requires no dimension takes the "any" one
    TexEnv empty;
    ShaderKit::TexEnvSetup setup;
    // The first argument is copied into setup.propertyID. With no texture of its own and no sheet,
    // the environment takes the default registered for dimension 5.
    empty.PrepareForDevice(5, nullptr, setup);
    EXPECT_EQ(setup.textureID, 77);
    // The low four bits read 2 here, not the 5 the default was registered under.
    EXPECT_EQ(setup.dimensionAndTexGen & 0x0F, 2);
    EXPECT_EQ(setup.propertyID, 5);
    EXPECT_EQ(setup.isIdentity, 1);

    GetBuiltinShaderParams().textures[0].AssignTexture(31, 2); // "white"
    ParserProperty property;
    property.defaultTextureName = "white";
    property.dimension = 2;
    TexEnv withDefault;
    // The parsed property gives a default texture name and dimension. After AssignTexture(0, 0)
    // the texture in use is the default named white, id 31.
    withDefault.InitFromParsedProperty(property);
    withDefault.AssignTexture(0, 0);
    EXPECT_EQ(withDefault.GetTextureIDInUse(), 31);

    TexEnv halved;
    halved.AssignTexture(12, 2);
    // UV scale 0.5 on x with offset 0.5 gives the device matrix m00 = 1 × 0.5 and m03 = 0.5 × 0.5
    // = 0.25, so the offset is scaled as well.
    halved.SetUVScale(0.5F, 1.0F);
    halved.SetOffset(0.5F, 0.0F);
    // Passing -1 with no sheet is enough here because the texture is the environment's own.
    halved.PrepareForDevice(-1, nullptr, setup);
    EXPECT_EQ(setup.matrix[0], 0.5F);   // m00
    EXPECT_EQ(setup.matrix[12], 0.25F); // m03
    EXPECT_EQ(setup.scaleOffset[0], 0.5F);
    EXPECT_EQ(setup.isIdentity, 0);
    EXPECT_EQ(halved.GetMatrix().Get(0, 0), 1.0F); // the environment itself is unchanged
    GetBuiltinShaderParams().textures[0].AssignTexture(0, 0);
    ShaderKit::SetBuiltinDefaultTexture(5, 0);
}

TEST(TexEnv, ANamedMatrixComesFromTheSheetOrTheEngine)
{
    PropertySheet sheet;
    const int own = ShaderPropertyName::Init("_TexEnvTestMatrix");
    Matrix4x4f shifted;
    shifted.SetTranslate(Vector3f(2, 0, 0));
    sheet.SetMatrix(own, shifted);
    int builtin = 0;
    // The test borrows a built-in matrix slot, sets a scale in it and restores the saved value at
    // the end.
    ASSERT_TRUE(BuiltinShaderParams::FindMatrix("oxbel_LightmapMatrix", &builtin));
    const Matrix4x4f saved = GetBuiltinShaderParams().matrices[builtin];
    GetBuiltinShaderParams().matrices[builtin].SetScale(Vector3f(0.5F, 0.25F, 1));
    struct Case
    {
        const char* name;
        float m00, m03;
    };
    // Each case gives the expected m00 and m03: the sheet's own translation (1, 2), the built-in
    // scale (0.5, 0), and identity (1, 0) for a name set nowhere.
    const Case kCases[] = {{"_TexEnvTestMatrix", 1, 2}, {"oxbel_LightmapMatrix", 0.5F, 0}, {"_TexEnvTestUnset", 1, 0}};
    for (const Case& c : kCases)
    {
        TexEnv env;
        env.SetMatrixName(ShaderPropertyName::Init(c.name));
        ShaderKit::TexEnvSetup setup;
        env.PrepareForDevice(-1, &sheet, setup);
        EXPECT_EQ(setup.matrix[0], c.m00) << c.name;
        EXPECT_EQ(setup.matrix[12], c.m03) << c.name;
        // isIdentity is 0 in every case, even for the unset name whose matrix is identity, so
        // naming a matrix is enough to clear the flag.
        EXPECT_EQ(setup.isIdentity, 0) << c.name;
    }
    GetBuiltinShaderParams().matrices[builtin] = saved;
}

TEST(TexEnv, LookupPrefersTexturesThatFitTheWantedDimension)
{
    PropertySheet sheet;
    const int prop = ShaderPropertyName::Init("_LookupTestTex");
    ParserProperty property;
    property.defaultTextureName = "_LookupTestGlobalDefault";
    property.dimension = 2;
    // Only a default texture name and dimension 2 are given, so until a texture is assigned
    // somewhere the lookup has to fall back.
    sheet.GetOrCreateTexEnv(prop).InitFromParsedProperty(property);
    // Nothing assigned anywhere: the default environment of the wanted dimension.
    EXPECT_EQ(&ShaderKit::GetTexEnvProperty(&sheet, prop, 2), &ShaderKit::GetDefaultTexEnv(2));
    // The default name resolves in the global sheet.
    TexEnv& global =
        ShaderKit::GetGlobalProperties().GetOrCreateTexEnv(ShaderPropertyName::Init("_LookupTestGlobalDefault"));
    // Assigning texture 40 of dimension 2 to the global environment under the default name makes
    // that environment the result for the sheet's property.
    global.AssignTexture(40, 2);
    EXPECT_EQ(&ShaderKit::GetTexEnvProperty(&sheet, prop, 2), &global);
    // Its own texture wins when it fits; "any" accepts a cube map, 2D does not.
    sheet.GetOrCreateTexEnv(prop).AssignTexture(41, 4);
    EXPECT_EQ(&ShaderKit::GetTexEnvProperty(&sheet, prop, 5), sheet.GetTexEnv(prop));
    EXPECT_EQ(&ShaderKit::GetTexEnvProperty(&sheet, prop, 2), &global);
    int dimension = 0, texGen = 0;
    // GetTexEnvDesc reports the dimension of the sheet's own environment, 4, not the dimension
    // that was wanted.
    ShaderKit::GetTexEnvDesc(&sheet, prop, dimension, texGen);
    EXPECT_EQ(dimension, 4);
    ShaderKit::GetTexEnvDesc(&sheet, ShaderPropertyName::Init("_LookupTestNone"), dimension, texGen);
    // A name with no environment anywhere yields -1 for both outputs.
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
    // Clearing the global texture keeps it out of later lookups of the default name.
    global.AssignTexture(0, 0);
}
