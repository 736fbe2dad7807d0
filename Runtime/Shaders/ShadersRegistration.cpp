#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterShadersClasses()
{
    RegisterClassCallbacks(ClassID(Material), &Material::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(ScriptMapper), &ScriptMapper::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(Shader), &Shader::RegisterClassAndBase, nullptr, &Shader::CleanupClass);
}
