#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "Platform/GLES/RecordingGLES.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Tests/Support/LogCapture.h"

// A device on the recording GL table: tests see the exact calls. The driver answers with `Extensions()` and
// `TextureUnits()`; the recorder is cleared after creation.
class RecordingDeviceFixture : public ::testing::Test
{
protected:
    virtual const char* Extensions() const
    {
        return "GL_EXT_texture_filter_anisotropic GL_EXT_texture_lod_bias GL_OES_framebuffer_object";
    }
    virtual int TextureUnits() const { return 2; }

    void SetUp() override
    {
        GetGraphicsCaps() = GfxCaps();
        recorder.SetExtensions(Extensions());
        recorder.SetInteger(gl::MAX_TEXTURE_UNITS, TextureUnits());
        device.reset(GfxDevice::Create());
        SetGfxDevice(device.get());
        recorder.Clear();
        log.Clear();
    }
    void TearDown() override
    {
        ResetRenderSurfacesGLES();
        SetGfxDevice(nullptr);
        device.reset();
        GetGfxDeviceHooks() = GfxDeviceHooks();
        GetGraphicsCaps() = GfxCaps();
    }

    LogCapture log;
    RecordingGLES recorder;
    std::unique_ptr<GfxDevice> device;
};
