/*
 * Drives the OpenGL ES 1.x device against the recording GL stub supplied by
 * RecordingDeviceFixture, then checks the recorded GL calls (names and arguments), the captured
 * log, or the device's getters. Most steps call recorder.Clear() first, so Has, Count and Calls
 * see only the calls made by the step under test. Repeating an identical request then checks that
 * the device caches state and sends nothing when nothing changed. Several table-driven tests reset
 * device state at the top of each iteration so an earlier case cannot hide a later expectation.
 * GetGfxDeviceHooks replaces the screen orientation and render-texture queries.
 */
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include "Runtime/Math/Matrix4x4f.h"

namespace
{
// Path fragment that must appear in the console text of device errors, so the inexpressible blend
// test can tell the message was reported from the device source.
const char* kDeviceFile = "Runtime/GfxDevice/opengles/GfxDeviceGLES";

// Uses the same factor for colour and alpha, so each test describes a blend state in one call; the
// alpha test defaults to disabled and the write mask to all channels.
BlendStateDesc Blend(int src, int dst, int alphaTest = kFuncDisabled, int writeMask = kColorWriteAll)
{
    BlendStateDesc desc;
    desc.srcBlend = desc.srcBlendAlpha = src;
    desc.dstBlend = desc.dstBlendAlpha = dst;
    desc.alphaTest = alphaTest;
    desc.renderTargetWriteMask = writeMask;
    return desc;
}
} // namespace

// Empty subclass, so these tests get their own suite name while using the fixture's device,
// recorder and log.
class GfxDeviceState : public RecordingDeviceFixture
{
};

TEST_F(GfxDeviceState, CreationResetsTheStateAndPrintsTheDeviceLine)
{
    // A local recorder and log capture observe only the fresh device created here, apart from the
    // fixture's device.
    RecordingGLES gl;
    LogCapture capture;
    std::unique_ptr<GfxDevice> other(GfxDevice::Create());
    EXPECT_NE(capture.Console().find("Creating OpenGLES1.x graphics device\n"), std::string::npos);
    EXPECT_TRUE(gl.Has("FrontFace", {gl::CW}));
    EXPECT_TRUE(gl.Has("Hint", {gl::PERSPECTIVE_CORRECTION_HINT, gl::NICEST}));
    EXPECT_TRUE(gl.Has("Disable", {gl::FOG}));
    EXPECT_TRUE(gl.Has("Disable", {gl::LIGHT0 + 7}));
    EXPECT_EQ(other->GetRenderer(), 7);
    EXPECT_TRUE(other->UsesTexelFlip());
    EXPECT_FALSE(other->UsesHalfTexelOffset());
    EXPECT_EQ(other->GetStats().screen.bytes, 64 * 64 * 12);
}

// Equal descriptors must yield the same record pointer, so state records can be compared by
// address; a different descriptor gets a different record.
TEST_F(GfxDeviceState, EqualDescriptorsAreInternedToOneRecord)
{
    const DeviceBlendState* a = device->CreateBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha));
    const DeviceBlendState* b = device->CreateBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha));
    const DeviceBlendState* c = device->CreateBlendState(Blend(kBlendOne, kBlendOne));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The default kColorWriteAll from Blend is expected to be stored as 15.
    EXPECT_EQ(a->renderTargetWriteMask, 15);
    DepthStateDesc depth;
    EXPECT_EQ(device->CreateDepthState(depth), device->CreateDepthState(depth));
    EXPECT_EQ(device->CreateDepthState(depth)->depthFunc, gl::LEQUAL);
    RasterStateDesc raster;
    raster.depthBias = 2;
    EXPECT_EQ(device->CreateRasterState(raster), device->CreateRasterState(raster));
    EXPECT_EQ(device->CreateRasterState(raster)->appliedState.depthBias, 2);
    // Creating records alone must send no GL calls; only the Set calls reach GL.
    EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(GfxDeviceState, SameBlendStateTwiceSendsNothing)
{
    const DeviceBlendState* state = device->CreateBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha));
    device->SetBlendState(state, 0.5F);
    EXPECT_TRUE(recorder.Has("BlendFunc", {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA})) << recorder.Dump();
    EXPECT_TRUE(recorder.Has("Enable", {gl::BLEND}));
    EXPECT_TRUE(recorder.Has("ColorMask", {1, 1, 1, 1}));
    // Clearing here isolates the second set, which uses the same record and reference and must
    // send nothing at all.
    recorder.Clear();
    device->SetBlendState(state, 0.5F);
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Dump();
}

TEST_F(GfxDeviceState, ChangingOnlyTheReferenceReevaluatesOnlyTheAlphaTest)
{
    const DeviceBlendState* state =
        device->CreateBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kFuncGreater));
    device->SetBlendState(state, 0.5F);
    recorder.Clear();
    // Same record but a new reference of 0.25: only the alpha test is re-sent (one Enable plus
    // AlphaFunc), never BlendFunc or ColorMask.
    device->SetBlendState(state, 0.25F);
    EXPECT_EQ(recorder.Count("BlendFunc"), 0u);
    EXPECT_EQ(recorder.Count("ColorMask"), 0u);
    EXPECT_EQ(recorder.Count("Enable"), 1u) << recorder.Dump();
    ASSERT_TRUE(recorder.Has("AlphaFunc", {gl::GREATER}));
    // The recorded arguments are cast to float so that the comparison is made against 0.25F.
    EXPECT_FLOAT_EQ(static_cast<float>(recorder.Find("AlphaFunc")->args[1]), 0.25F);
}

TEST_F(GfxDeviceState, GreaterThanAlmostNothingSwitchesTheAlphaTestOff)
{
    struct Case
    {
        int func;
        float reference;
        bool enabled;
    };
    // Greater with reference 0.01 or 0 switches the test off, while 0.0101 keeps it on. The
    // off-switch is tied to Greater, since GEqual with 0 and Less with 0.01 stay enabled.
    const Case kCases[] = {{kFuncGreater, 0.01F, false}, {kFuncGreater, 0.0101F, true}, {kFuncGreater, 0.0F, false},
                           {kFuncGEqual, 0.0F, true},    {kFuncDisabled, 0.5F, false},  {kFuncLess, 0.01F, true}};
    for (const Case& c : kCases)
    {
        // Invalidating before each case makes the device send the alpha-test Enable or Disable
        // even when the previous case left the same value, so Has can see it.
        device->InvalidateState();
        recorder.Clear();
        device->SetBlendState(device->CreateBlendState(Blend(kBlendOne, kBlendZero, c.func)), c.reference);
        EXPECT_EQ(recorder.Has("Enable", {gl::ALPHA_TEST}), c.enabled) << c.func << " " << c.reference;
        EXPECT_EQ(recorder.Has("Disable", {gl::ALPHA_TEST}), !c.enabled) << c.func << " " << c.reference;
    }
}

TEST_F(GfxDeviceState, OneZeroDisablesBlendingInsteadOfSendingTheFunction)
{
    // Starting from a blending state makes the switch to One/Zero a real change, which must appear
    // as Disable(BLEND) without any BlendFunc.
    device->SetBlendState(device->CreateBlendState(Blend(kBlendSrcAlpha, kBlendOne)), 0.0F);
    recorder.Clear();
    device->SetBlendState(device->CreateBlendState(Blend(kBlendOne, kBlendZero)), 0.0F);
    EXPECT_TRUE(recorder.Has("Disable", {gl::BLEND}));
    EXPECT_EQ(recorder.Count("BlendFunc"), 0u) << recorder.Dump();
}

TEST_F(GfxDeviceState, InexpressibleFactorsReportAndDisableBlending)
{
    struct Case
    {
        int src, dst;
        const char* message;
    };
    // The first two cases name the destination or source factor in the message. Constant colour or
    // alpha factors, and the unknown value 99, share the constant message.
    const Case kCases[] = {
        {kBlendOne, kBlendDstColor, "Blend mode not supported by OpenGLES! Check destination factor"},
        {kBlendSrcColor, kBlendOne, "Blend mode not supported by OpenGLES! Check source factor"},
        {kBlendOneMinusConstantColor, kBlendOne, "Blend mode with constant color/alpha are not supported by OpenGLES!"},
        {kBlendOne, kBlendConstantAlpha, "Blend mode with constant color/alpha are not supported by OpenGLES!"},
        {kBlendOne, 99, "Blend mode with constant color/alpha are not supported by OpenGLES!"},
    };
    for (const Case& c : kCases)
    {
        // A blending state is set first each time, so the failing state's Disable(BLEND) is a
        // change and gets recorded.
        device->SetBlendState(device->CreateBlendState(Blend(kBlendSrcAlpha, kBlendOne)), 0.0F);
        recorder.Clear();
        log.Clear();
        device->SetBlendState(device->CreateBlendState(Blend(c.src, c.dst, kFuncGreater)), 0.5F);
        // Exactly one error must be logged per failing set, whatever the factor.
        ASSERT_EQ(log.Count(), 1u) << c.src << " " << c.dst;
        EXPECT_EQ(log.Entries()[0].message, c.message);
        EXPECT_EQ(log.Entries()[0].logType, kLogTypeError);
        EXPECT_NE(log.Console().find(kDeviceFile), std::string::npos);
        EXPECT_TRUE(recorder.Has("Disable", {gl::BLEND}));
        EXPECT_EQ(recorder.Count("BlendFunc"), 0u);
        // The alpha test still applies.
        EXPECT_TRUE(recorder.Has("AlphaFunc", {gl::GREATER}));
    }
}

TEST_F(GfxDeviceState, DepthAndRasterStatesSendOnlyChanges)
{
    DepthStateDesc off;
    off.depthFunc = kFuncDisabled;
    off.depthWrite = false;
    // Disabling depth sends Disable(DEPTH_TEST) and DepthMask(0).
    device->SetDepthState(device->CreateDepthState(off));
    EXPECT_TRUE(recorder.Has("Disable", {gl::DEPTH_TEST}));
    EXPECT_TRUE(recorder.Has("DepthMask", {0}));
    recorder.Clear();
    DepthStateDesc less;
    less.depthFunc = kFuncLess;
    less.depthWrite = false;
    // The next state also keeps depthWrite false, so DepthMask must not be sent again while the
    // function and enable are.
    device->SetDepthState(device->CreateDepthState(less));
    EXPECT_TRUE(recorder.Has("DepthFunc", {gl::LESS}));
    EXPECT_TRUE(recorder.Has("Enable", {gl::DEPTH_TEST}));
    EXPECT_EQ(recorder.Count("DepthMask"), 0u);

    recorder.Clear();
    RasterStateDesc front;
    front.cullMode = kCullFront;
    front.depthBias = -1;
    front.slopeScaledDepthBias = 2.0F;
    device->SetRasterState(device->CreateRasterState(front));
    EXPECT_TRUE(recorder.Has("CullFace", {gl::FRONT}));
    EXPECT_TRUE(recorder.Has("Enable", {gl::CULL_FACE}));
    // PolygonOffset receives the slope factor first and the constant bias second:
    // slopeScaledDepthBias 2 and depthBias -1 arrive as (2, -1).
    EXPECT_TRUE(recorder.Has("PolygonOffset", {2.0, -1.0}));
    EXPECT_TRUE(recorder.Has("Enable", {gl::POLYGON_OFFSET_FILL}));
    recorder.Clear();
    RasterStateDesc off2;
    off2.cullMode = kCullOff;
    device->SetRasterState(device->CreateRasterState(off2));
    // kCullOff with zero bias turns off both culling and the polygon offset.
    EXPECT_TRUE(recorder.Has("Disable", {gl::CULL_FACE}));
    EXPECT_TRUE(recorder.Has("Disable", {gl::POLYGON_OFFSET_FILL}));
    recorder.Clear();
    device->SetRasterState(device->CreateRasterState(off2));
    EXPECT_TRUE(recorder.Calls().empty()) << recorder.Dump();
}

TEST_F(GfxDeviceState, ProjectionIsRotatedForTheOrientation)
{
    struct Case
    {
        int orientation;
        float angle; // 0: loaded unrotated
    };
    // Orientations 2, 3 and 4 expect rotations of 180, -90 and 90 degrees about z; 1 and 7 expect
    // the matrix loaded unrotated.
    const Case kCases[] = {{1, 0.0F}, {2, 180.0F}, {3, -90.0F}, {4, 90.0F}, {7, 0.0F}};
    // Static, so the lambda without captures can read it; each case writes it before
    // SetProjectionMatrix.
    static int orientation = 1;
    GetGfxDeviceHooks().getScreenOrientation = [] { return orientation; };
    Matrix4x4f projection;
    projection.SetPerspective(60.0F, 1.5F, 0.3F, 100.0F);
    for (const Case& c : kCases)
    {
        orientation = c.orientation;
        recorder.Clear();
        device->SetProjectionMatrix(projection);
        // At least MatrixMode(PROJECTION), a load and MatrixMode(MODELVIEW), since the sequence
        // must start and end in those modes.
        ASSERT_GE(recorder.Calls().size(), 3u);
        EXPECT_TRUE(recorder.Calls().front().name == "MatrixMode" &&
                    recorder.Calls().front().args[0] == gl::PROJECTION);
        EXPECT_TRUE(recorder.Calls().back().name == "MatrixMode" && recorder.Calls().back().args[0] == gl::MODELVIEW);
        if (c.angle == 0.0F)
        {
            ASSERT_TRUE(recorder.Has("LoadMatrixf")) << c.orientation;
            EXPECT_EQ(recorder.Find("LoadMatrixf")->data,
                      std::vector<float>(projection.GetPtr(), projection.GetPtr() + 16));
            EXPECT_FALSE(recorder.Has("Rotatef"));
        }
        else
        {
            // Rotated path: LoadIdentity, Rotatef, then MultMatrixf with the projection, so GL
            // holds rotation times projection and the rotation applies after projecting.
            EXPECT_EQ(recorder.Calls()[1].name, "LoadIdentity") << c.orientation;
            EXPECT_TRUE(recorder.Has("Rotatef", {c.angle, 0, 0, 1})) << recorder.Dump();
            ASSERT_TRUE(recorder.Has("MultMatrixf"));
            EXPECT_EQ(recorder.Find("MultMatrixf")->data,
                      std::vector<float>(projection.GetPtr(), projection.GetPtr() + 16));
        }
        // Stored without the rotation.
        EXPECT_TRUE(CompareApproximately(device->GetProjectionMatrix(), projection));
    }
    // A render texture as the target is never rotated.
    orientation = 3;
    // With the render-texture hook returning true, orientation 3 (which would otherwise rotate by
    // -90) must load the matrix unrotated.
    GetGfxDeviceHooks().isRenderTextureActive = [] { return true; };
    recorder.Clear();
    device->SetProjectionMatrix(projection);
    EXPECT_FALSE(recorder.Has("Rotatef"));
    EXPECT_TRUE(recorder.Has("LoadMatrixf"));
}

TEST_F(GfxDeviceState, WorldMatrixIsLoadedAfterTheView)
{
    Matrix4x4f view, world;
    view.SetTranslate(Vector3f(0, 0, -5));
    world.SetScale(Vector3f(2, 2, 2));
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    // The modelview must hold view times world: with view translated to z -5 and world scaled by
    // 2, point (1,0,0) maps to (2,0,-5).
    Matrix4x4f expected = view * world;
    EXPECT_EQ(recorder.Find("LoadMatrixf")->data, std::vector<float>(expected.GetPtr(), expected.GetPtr() + 16));
    // Setting the view again resets the stored world matrix to identity.
    device->SetViewMatrix(view);
    EXPECT_TRUE(CompareApproximately(device->GetWorldMatrix(), Matrix4x4f::identity));
}

TEST_F(GfxDeviceState, SpotAndDirectionalLights)
{
    GfxLight spot;
    spot.position = Vector4f(1, 2, 3, 1);
    spot.spotDirection = Vector3f(0, 0, 1);
    spot.color = ColorRGBAf(1, 0.5F, 0.25F, 1);
    spot.spotAngle = 60.0F;
    spot.quadAtten = 0.5F;
    device->SetLight(2, spot);
    const GLenum light = gl::LIGHT0 + 2;
    EXPECT_TRUE(recorder.Has("Enable", {light}));
    // The 60 degree spot angle is sent as a 30 degree cutoff, half the angle, together with an
    // exponent of 12 for that angle.
    EXPECT_TRUE(recorder.Has("Lightf", {light, gl::SPOT_CUTOFF, 30.0}));
    EXPECT_TRUE(recorder.Has("Lightf", {light, gl::SPOT_EXPONENT, 12.0}));
    EXPECT_TRUE(recorder.Has("Lightf", {light, gl::CONSTANT_ATTENUATION, 1.0}));
    EXPECT_TRUE(recorder.Has("Lightf", {light, gl::QUADRATIC_ATTENUATION, 0.5}));
    EXPECT_EQ(recorder.Find("Lightfv", {light, gl::POSITION})->data, (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ(recorder.Find("Lightfv", {light, gl::SPOT_DIRECTION})->data, (std::vector<float>{0, 0, 1}));
    // Ambient is sent as zero, and diffuse carries the light colour.
    EXPECT_EQ(recorder.Find("Lightfv", {light, gl::AMBIENT})->data, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(recorder.Find("Lightfv", {light, gl::DIFFUSE})->data, (std::vector<float>{1, 0.5F, 0.25F, 1}));

    recorder.Clear();
    GfxLight directional;
    directional.position = Vector4f(0, -1, 0, 0);
    directional.color = ColorRGBAf(1, 1, 1, 1);
    device->SetLight(0, directional);
    // The directional position (0,-1,0,0) is sent as (0,1,0,0): negated with w 0. No spot
    // direction is sent, and the cutoff of 180 marks the light as not a spot.
    EXPECT_EQ(recorder.Find("Lightfv", {gl::LIGHT0, gl::POSITION})->data, (std::vector<float>{0, 1, 0, 0}));
    EXPECT_FALSE(recorder.Has("Lightfv", {gl::LIGHT0, gl::SPOT_DIRECTION}));
    EXPECT_TRUE(recorder.Has("Lightf", {gl::LIGHT0, gl::SPOT_CUTOFF, 180.0}));

    // Unchanged attenuation and angle are not sent again; position and colour always are.
    recorder.Clear();
    // Re-sending the same light must skip the Lightf parameters and the Enable, yet still send the
    // position.
    device->SetLight(0, directional);
    EXPECT_FALSE(recorder.Has("Lightf"));
    EXPECT_FALSE(recorder.Has("Enable"));
    EXPECT_TRUE(recorder.Has("Lightfv", {gl::LIGHT0, gl::POSITION}));

    // Cones GL cannot take are clamped rather than refused.
    recorder.Clear();
    // Half of 200 is 100, above GL's 90 degree spot limit, so 90 is sent along with exponent 0.
    spot.spotAngle = 200.0F;
    device->SetLight(2, spot);
    EXPECT_TRUE(recorder.Has("Lightf", {light, gl::SPOT_CUTOFF, 90.0}));
    EXPECT_TRUE(recorder.Has("Lightf", {light, gl::SPOT_EXPONENT, 0.0}));

    log.Clear();
    // Index 8 is rejected with a log entry that names the index.
    device->SetLight(8, spot);
    EXPECT_TRUE(log.Contains("light index 8"));
}

TEST_F(GfxDeviceState, DisableLightsFromSkipsLightsAlreadyOff)
{
    GfxLight light;
    device->SetLight(1, light);
    // Light 1 goes on, then every light is turned off.
    device->DisableLightsFrom(0);
    recorder.Clear();
    device->SetLight(3, light);
    recorder.Clear();
    // Only light 3 is on at this point, so disabling from 2 must send a single Disable for light 3
    // and zero its diffuse colour, skipping light 2, which was never enabled.
    device->DisableLightsFrom(2);
    EXPECT_EQ(recorder.Count("Disable"), 1u) << recorder.Dump();
    EXPECT_TRUE(recorder.Has("Disable", {gl::LIGHT0 + 3}));
    EXPECT_EQ(recorder.Find("Lightfv", {gl::LIGHT0 + 3, gl::DIFFUSE})->data, (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(GfxDeviceState, MaterialShininessIsClampedAndScaled)
{
    struct Case
    {
        float shininess;
        double sent;
    };
    // Shininess is clamped to 0..1 and then scaled by 128: 2 sends 128, -1 sends 0, and 0.5 sends
    // 64.
    const Case kCases[] = {{2.0F, 128.0}, {-1.0F, 0.0}, {0.5F, 64.0}};
    const ColorRGBAf grey(0.5F, 0.5F, 0.5F, 1);
    for (const Case& c : kCases)
    {
        recorder.Clear();
        device->SetMaterialColors(grey, grey, grey, grey, c.shininess);
        EXPECT_TRUE(recorder.Has("Materialf", {gl::FRONT_AND_BACK, gl::SHININESS, c.sent})) << c.shininess;
    }
    // Colour material off: ambient and diffuse are sent every time, specular and emission only on change.
    device->SetLightingAndColorMaterial(true, kColorMatDisabled);
    device->SetMaterialColors(grey, grey, grey, grey, 0.5F);
    recorder.Clear();
    device->SetMaterialColors(grey, grey, grey, grey, 0.5F);
    EXPECT_TRUE(recorder.Has("Materialfv", {gl::FRONT_AND_BACK, gl::AMBIENT}));
    EXPECT_TRUE(recorder.Has("Materialfv", {gl::FRONT_AND_BACK, gl::DIFFUSE}));
    EXPECT_FALSE(recorder.Has("Materialfv", {gl::FRONT_AND_BACK, gl::SPECULAR}));
    EXPECT_FALSE(recorder.Has("Materialf"));
}

TEST_F(GfxDeviceState, ColorMaterialModes)
{
    device->SetLightingAndColorMaterial(true, kColorMatAmbientAndDiffuse);
    EXPECT_TRUE(recorder.Has("Enable", {gl::LIGHTING}));
    EXPECT_TRUE(recorder.Has("Enable", {gl::COLOR_MATERIAL}));
    EXPECT_EQ(log.Count(), 0u);
    // Any mode other than AmbientAndDiffuse logs exactly one error.
    device->SetLightingAndColorMaterial(true, kColorMatEmission);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!");
    recorder.Clear();
    device->SetLightingAndColorMaterial(false, kColorMatDisabled);
    EXPECT_TRUE(recorder.Has("Disable", {gl::LIGHTING}));
    EXPECT_TRUE(recorder.Has("Disable", {gl::COLOR_MATERIAL}));
}

TEST_F(GfxDeviceState, FogModesAndCaching)
{
    struct Case
    {
        int mode;
        GLenum glMode;
    };
    const Case kCases[] = {{kFogLinear, gl::LINEAR}, {kFogExp, gl::EXP}, {kFogExp2, gl::EXP2}};
    for (const Case& c : kCases)
    {
        // Disabling first makes each case's Enable(FOG) a real change.
        device->DisableFog();
        recorder.Clear();
        GfxFogParams fog;
        fog.fogMode = c.mode;
        fog.color = ColorRGBAf(0.5F, 0.6F, 0.7F, 1);
        fog.start = 10;
        fog.end = 100;
        fog.density = 0.25F;
        device->EnableFog(fog);
        EXPECT_TRUE(recorder.Has("Fogf", {gl::FOG_MODE, static_cast<double>(c.glMode)})) << c.mode;
        EXPECT_TRUE(recorder.Has("Enable", {gl::FOG}));
        recorder.Clear();
        // Identical fog parameters must send nothing on the second call.
        device->EnableFog(fog);
        EXPECT_TRUE(recorder.Calls().empty()) << recorder.Dump();
    }
    device->DisableFog();
    // Disabling sends density 0 as well as Disable(FOG); a second DisableFog sends nothing.
    EXPECT_TRUE(recorder.Has("Fogf", {gl::FOG_DENSITY, 0.0}));
    EXPECT_TRUE(recorder.Has("Disable", {gl::FOG}));
    recorder.Clear();
    device->DisableFog();
    EXPECT_TRUE(recorder.Calls().empty());
    GfxFogParams none;
    // Mode 9 is none of the modes in the table and must not enable fog.
    none.fogMode = 9;
    device->EnableFog(none);
    EXPECT_FALSE(recorder.Has("Enable", {gl::FOG}));
}

TEST_F(GfxDeviceState, ClearRestoresMasksAndSendsClearEvenWithNothingToClear)
{
    // Writing only the red channel sends ColorMask(1,0,0,0).
    device->SetBlendState(device->CreateBlendState(Blend(kBlendOne, kBlendZero, kFuncDisabled, kColorWriteR)), 0.0F);
    EXPECT_TRUE(recorder.Has("ColorMask", {1, 0, 0, 0}));
    recorder.Clear();
    // Clear must restore the full colour and depth masks before clearing, or the masked channels
    // would keep their old values.
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.1F, 0.2F, 0.3F, 1), 1.0F, 0);
    EXPECT_TRUE(recorder.Has("ColorMask", {1, 1, 1, 1}));
    EXPECT_TRUE(recorder.Has("DepthMask", {1}));
    EXPECT_TRUE(recorder.Has("ClearDepthf", {1.0}));
    EXPECT_TRUE(recorder.Has("Clear", {gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT}));
    recorder.Clear();
    // Flags of 0 still send exactly one call, Clear(0).
    device->Clear(0, ColorRGBAf(), 1.0F, 0);
    EXPECT_TRUE(recorder.Has("Clear", {0}));
    EXPECT_EQ(recorder.Calls().size(), 1u);
}

TEST_F(GfxDeviceState, DepthOnlyTargetDropsColourClearsAndMasksColour)
{
    int bytes = 0;
    RenderSurfaceGLES* color =
        device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, true, false, false, kRTFormatDepth, &bytes);
    ASSERT_NE(color, nullptr);
    device->SetRenderTargets(color, nullptr, 0);
    // Binding the target counts one render-target state change in the stats.
    EXPECT_EQ(device->GetStats().changes.counters[GfxDeviceStats::kStateChangeRenderTargets], 1);
    recorder.Clear();
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    // With this target the colour bit is dropped from the clear, only depth is cleared, and no
    // ClearColor is sent.
    EXPECT_TRUE(recorder.Has("Clear", {gl::DEPTH_BUFFER_BIT})) << recorder.Dump();
    EXPECT_FALSE(recorder.Has("ClearColor"));
    device->SetBlendState(device->CreateBlendState(Blend(kBlendOne, kBlendZero)), 0.0F);
    // Blend states sent while this target is bound mask every colour channel.
    EXPECT_TRUE(recorder.Has("ColorMask", {0, 0, 0, 0}));
    device->SetRenderTargets(nullptr, nullptr, 0);
    device->DestroyRenderSurface(color, bytes);
    // DestroyRenderSurface takes the pointer by reference and sets it to null.
    EXPECT_EQ(color, nullptr);
}

TEST_F(GfxDeviceState, RenderTargetsBindTheDeviceFramebufferAndReturnToTheScreen)
{
    // The screen's framebuffer binding reads as 9 and must be bound again when the targets return
    // to null.
    recorder.SetInteger(gl::FRAMEBUFFER_BINDING_OES, 9);
    int colorBytes = 0, depthBytes = 0;
    RenderSurfaceGLES* color =
        device->CreateRenderColorSurface(77, 32, 16, true, false, false, kRTFormatARGB32, &colorBytes);
    RenderSurfaceGLES* depth = device->CreateRenderDepthSurface(78, 32, 16, 1, true, &depthBytes);
    ASSERT_TRUE(color && depth);
    // 32 by 16 at 4 bytes is 2048 bytes for colour, and at 2 bytes is 1024 for depth; the tracked
    // render texture memory is their sum, 3072.
    EXPECT_EQ(colorBytes, 32 * 16 * 4);
    EXPECT_EQ(depthBytes, 32 * 16 * 2);
    EXPECT_EQ(device->GetRenderTextureMemory(), colorBytes + depthBytes);
    // A true fifth argument, or format 2, must make creation fail and return null.
    EXPECT_EQ(device->CreateRenderColorSurface(79, 8, 8, true, true, false, kRTFormatARGB32, nullptr), nullptr);
    EXPECT_EQ(device->CreateRenderColorSurface(79, 8, 8, true, false, false, 2, nullptr), nullptr);

    // The device owns a non-zero framebuffer object, which it binds whenever render targets are
    // set.
    const unsigned int framebuffer = device->GetFramebufferObject();
    EXPECT_NE(framebuffer, 0u);
    recorder.Clear();
    device->SetRenderTargets(color, depth, 0);
    EXPECT_TRUE(recorder.Has("BindFramebufferOES", {gl::FRAMEBUFFER_OES, static_cast<double>(framebuffer)}));
    EXPECT_TRUE(
        recorder.Has("FramebufferTexture2DOES", {gl::FRAMEBUFFER_OES, gl::COLOR_ATTACHMENT0_OES, gl::TEXTURE_2D, 77}));
    EXPECT_EQ(device->GetActiveRenderColorSurface(), color);
    EXPECT_EQ(device->GetDefaultRenderTextureFormat(), kRTFormatARGB32);
    recorder.Clear();
    // Setting the same targets again sends nothing.
    device->SetRenderTargets(color, depth, 0);
    EXPECT_TRUE(recorder.Calls().empty());
    device->SetRenderTargets(nullptr, nullptr, 0);
    EXPECT_TRUE(recorder.Has("BindFramebufferOES", {gl::FRAMEBUFFER_OES, 9}));

    // Destroying an active surface leaves the screen as the target.
    device->SetRenderTargets(color, depth, 0);
    // Destroying the active colour surface clears the active pointer, and destroying both surfaces
    // returns the memory count to 0.
    device->DestroyRenderSurface(color, colorBytes);
    EXPECT_EQ(device->GetActiveRenderColorSurface(), nullptr);
    device->DestroyRenderSurface(depth, depthBytes);
    EXPECT_EQ(device->GetRenderTextureMemory(), 0);
    // The default render texture format is read from the renderbuffer internal format: RGB565
    // gives kRTFormatRGB565.
    recorder.SetInteger(gl::RENDERBUFFER_INTERNAL_FORMAT_OES, static_cast<GLint>(gl::RGB565_OES));
    EXPECT_EQ(device->GetDefaultRenderTextureFormat(), kRTFormatRGB565);
}

TEST_F(GfxDeviceState, InvalidateStateMakesEveryRequestSendAgain)
{
    const DeviceBlendState* blend = device->CreateBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha));
    device->SetBlendState(blend, 0.0F);
    device->EnableScissor(true);
    // After invalidation, the cached blend and scissor values no longer suppress identical
    // requests.
    device->InvalidateState();
    recorder.Clear();
    device->SetBlendState(blend, 0.0F);
    device->EnableScissor(true);
    EXPECT_TRUE(recorder.Has("BlendFunc", {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}));
    EXPECT_TRUE(recorder.Has("Enable", {gl::SCISSOR_TEST}));
}

TEST_F(GfxDeviceState, NormalizeAndWinding)
{
    // Scale normalization uses RESCALE_NORMAL instead of NORMALIZE, and true selects CCW winding;
    // repeating the same call sends nothing.
    device->SetNormalizeAndWinding(kNormalizationScale, true);
    EXPECT_TRUE(recorder.Has("Disable", {gl::NORMALIZE}));
    EXPECT_TRUE(recorder.Has("Enable", {gl::RESCALE_NORMAL}));
    EXPECT_TRUE(recorder.Has("FrontFace", {gl::CCW}));
    recorder.Clear();
    device->SetNormalizeAndWinding(kNormalizationScale, true);
    EXPECT_TRUE(recorder.Calls().empty());
    // Full normalization enables NORMALIZE, and false switches the winding back to CW.
    device->SetNormalizeAndWinding(kNormalizationFull, false);
    EXPECT_TRUE(recorder.Has("Enable", {gl::NORMALIZE}));
    EXPECT_TRUE(recorder.Has("FrontFace", {gl::CW}));
}

TEST_F(GfxDeviceState, ViewportAndColourCaching)
{
    device->SetViewport(1, 2, 3, 4);
    device->SetViewport(1, 2, 3, 4);
    // Viewport is sent on every call, even when unchanged, while Color4f and LightModelfv are sent
    // once for two identical calls.
    EXPECT_EQ(recorder.Count("Viewport"), 2u);
    int rect[4];
    device->GetViewport(rect);
    EXPECT_EQ(rect[3], 4);
    device->SetColor(ColorRGBAf(1, 0, 0, 1));
    device->SetColor(ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(recorder.Count("Color4f"), 1u);
    device->SetAmbient(ColorRGBAf(0.2F, 0.2F, 0.2F, 1));
    device->SetAmbient(ColorRGBAf(0.2F, 0.2F, 0.2F, 1));
    EXPECT_EQ(recorder.Count("LightModelfv"), 1u);
}
