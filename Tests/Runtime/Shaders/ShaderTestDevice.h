#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "External/shaderkit/Library/ShaderKitState.h"
#include "Platform/GLES/GLESContext.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Shaders/Shader.h"

// A headless OpenGL ES device for the shader runtime: passes are checked against it and applied through it.
class ShaderTestDevice : public ::testing::Test
{
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        std::string error;
        m_Context = GLESContext::CreateHeadless(kSize, kSize, &error);
        ASSERT_NE(m_Context, nullptr) << error;
        GetGraphicsCaps() = GfxCaps();
        m_Device.reset(GfxDevice::Create());
        SetGfxDevice(m_Device.get());
        InitShaderKit();
    }
    void TearDown() override
    {
        // The default shader's passes hold state records of this device; the next test's device builds its own.
        Shader::CleanupClass();
        SetGfxDevice(nullptr);
        m_Device.reset();
        ResetRenderSurfacesGLES();
        GetGraphicsCaps() = GfxCaps();
        m_Context.reset();
    }

    std::unique_ptr<GLESContext> m_Context;
    std::unique_ptr<GfxDevice> m_Device;
};
