/*
 * Checks how Shader assets parse their text and register with a ScriptMapper. It covers lookup by
 * name, a visible shader winning over an engine-internal one, falling back to the default shader
 * when parsing fails, and how UsePass and Fallback assemble the runtime shader from other
 * registered shaders. The ShaderAssets fixture installs a fresh mapper in the manager context
 * before each test. It destroys every shader made through AddShader before removing the mapper, so
 * each test's lookups see the shaders that test added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/Pass.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "External/shaderkit/Library/SubShader.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class ShaderAssets : public ShaderTestDevice
{
protected:
    void SetUp() override
    {
        ShaderTestDevice::SetUp();
        EnsureClassesRegistered();
        // The mapper is created through the object registry and installed in its context slot, so
        // static lookups such as FindShaderByName reach it.
        m_Mapper = static_cast<ScriptMapper*>(Produce(ClassID(ScriptMapper), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperSlot, m_Mapper);
    }
    void TearDown() override
    {
        // Shaders are destroyed first. The slot is then cleared before the mapper is destroyed, so
        // the context never holds a destroyed mapper.
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
        SetManagerPtrInContext(kScriptMapperSlot, nullptr);
        DestroySingleObject(m_Mapper);
        ShaderTestDevice::TearDown();
    }

    // A shader from text, registered under the name its text gives.
    Shader* AddShader(const std::string& text, int hideFlags = 0)
    {
        auto* shader = static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault));
        // The name registered is the one declared in the text as read by SetScript, not an object
        // name.
        shader->SetScript(text);
        shader->SetHideFlags(hideFlags);
        m_Mapper->AddShader(shader->GetScriptName(), shader);
        m_Shaders.push_back(shader);
        return shader;
    }

    ScriptMapper* m_Mapper = nullptr;
    std::vector<Shader*> m_Shaders;
};
} // namespace

TEST_F(ShaderAssets, ShadersAreFoundByTheirNameAndTheirOldName)
{
    Shader* specular = AddShader("Shader \"Specular\" { SubShader { Pass { } } }");
    EXPECT_EQ(std::string(specular->GetName()), "Specular");
    EXPECT_EQ(m_Mapper->FindShader("Specular"), specular);
    // A lookup with a leading space before the old name reaches the same shader, while the bare
    // old name finds nothing.
    EXPECT_EQ(m_Mapper->FindShader(" Glossy"), specular);
    EXPECT_EQ(m_Mapper->FindShader("Glossy"), nullptr);
    int instanceID = -1;
    EXPECT_EQ(ScriptMapper::FindShaderByName("Nothing", &instanceID), nullptr);
    // A failed lookup returns null and writes 0 to the instance id.
    EXPECT_EQ(instanceID, 0);
    // A hit returns the runtime shader, not the asset, along with the asset's instance id.
    EXPECT_EQ(ScriptMapper::FindShaderByName("Specular", &instanceID), specular->GetRuntimeShader());
    EXPECT_EQ(instanceID, specular->GetInstanceID());
}

TEST_F(ShaderAssets, AVisibleShaderWinsOverAnEngineInternalOneOfTheSameName)
{
    // This shader is registered first and hidden as engine-internal, and the visible twin added
    // next takes the name.
    Shader* hidden = AddShader("Shader \"Twin\" { SubShader { Pass { } } }", kHiddenEngineInternal);
    Shader* visible = AddShader("Shader \"Twin\" { SubShader { Pass { } } }");
    EXPECT_EQ(m_Mapper->FindShader("Twin"), visible);
    EXPECT_TRUE(m_Mapper->RemoveShader(*visible));
    // A second removal reports false, and the hidden twin then answers for the name.
    EXPECT_FALSE(m_Mapper->RemoveShader(*visible));
    EXPECT_EQ(m_Mapper->FindShader("Twin"), hidden);
}

TEST_F(ShaderAssets, BrokenShadersUseTheDefaultShader)
{
    // A SubShader with no Pass makes the shader unsupported. It then shares the default shader's
    // runtime shader but keeps its own declared name.
    Shader* broken = AddShader("Shader \"Broken\" { SubShader { } }");
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(broken->GetRuntimeShader(), Shader::GetDefault()->GetRuntimeShader());
    EXPECT_EQ(std::string(broken->GetName()), "Broken"); // the name was read before the error
    const ShaderKit::Pass& pass = broken->GetRuntimeShader()->GetSubShader(0).GetPass(0);
    ASSERT_EQ(pass.stages.size(), 1u);
    EXPECT_EQ(pass.stages[0].combColor, 0x01020000u); // the constant colour: magenta
    EXPECT_EQ(Shader::GetDefault()->GetHideFlags(), kHiddenEngineInternal);

    Shader* fixed = broken;
    // SetScript on the same object replaces the failed parse, and the asset takes the newly
    // declared name.
    EXPECT_TRUE(fixed->SetScript("Shader \"Fixed\" { SubShader { Pass { } } }"));
    EXPECT_EQ(std::string(fixed->GetName()), "Fixed");
}

TEST_F(ShaderAssets, ShadowPassesAreFoundInAnySubShader)
{
    // The LightMode value matches in any letter case. The search goes past subshader 0, which has
    // no shadow pass, to pass 1 of subshader 1.
    Shader* shader = AddShader("Shader \"Shadowed\" { SubShader { Pass { } } SubShader { Pass { } "
                               "Pass { Tags { LightMode = shadowCASTER } } } }");
    ASSERT_NE(shader->GetShadowCasterPass(), nullptr);
    EXPECT_EQ(shader->GetShadowCasterPass(), &shader->GetRuntimeShader()->GetSubShader(1).GetPass(1));
    EXPECT_EQ(shader->GetShadowCollectorPass(), nullptr);
    // No subshader carries a Queue tag, so the search gives -1.
    EXPECT_EQ(shader->FindSubShaderWithTag(ShaderTag::GetID("Queue"), ShaderTag::GetID("Geometry")), -1);
}

TEST_F(ShaderAssets, UsePassBorrowsEveryPassOfThatNameAndFallbacksAppendSubShaders)
{
    Shader* diffuse = AddShader("Shader \"Diffuse\" { SubShader { Pass { Name \"Base\" } Pass { Name \"base\" "
                                "Lighting On } Pass { Name \"Add\" } } }");
    // UsePass matches pass names in any letter case, so BASE borrows both Base and base. NOPE
    // matches nothing and that subshader does not appear in the runtime shader, while the fallback
    // adds a copy of Diffuse's three-pass subshader.
    Shader* borrower = AddShader("Shader \"Borrower\" { SubShader { UsePass \"Diffuse/BASE\" } "
                                 "SubShader { UsePass \"Diffuse/NOPE\" } Fallback \"Diffuse\" }");
    ASSERT_TRUE(borrower->IsSupported());
    const ShaderKit::IntShader& runtime = *borrower->GetRuntimeShader();
    ASSERT_EQ(runtime.GetSubShaderCount(), 2); // the borrowing one and the fallback's copy
    EXPECT_EQ(runtime.GetSubShader(0).GetPassCount(), 2);
    // Borrowed passes are the same objects as in Diffuse, not copies.
    EXPECT_EQ(&runtime.GetSubShader(0).GetPass(0), &diffuse->GetRuntimeShader()->GetSubShader(0).GetPass(0));
    EXPECT_EQ(runtime.GetSubShader(1).GetPassCount(), 3);
    EXPECT_EQ(runtime.GetDependentShaders().size(), 3u); // both UsePass lookups and the fallback

    LogCapture log;
    // A missing fallback does not stop the shader from being added; it writes this message to the
    // console.
    AddShader("Shader \"Lonely\" { SubShader { Pass { } } Fallback \"Missing\" }");
    EXPECT_NE(log.Console().find("Shader 'Lonely': fallback shader 'Missing' not found"), std::string::npos);
}
