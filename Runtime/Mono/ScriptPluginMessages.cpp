/*
 * Connects the plug-in message queue to scripts: one file-local receiver, handed to the queue by
 * Install and taken back by Uninstall, finds the active game object by path and converts the
 * message value through a builder before sending it.
 */
#include "Runtime/Mono/ScriptPluginMessages.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/PluginMessageQueue.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptMessages.h"

namespace
{
class ManagedPluginValueBuilder : public PluginValueBuilder
{
public:
    void* MakeNull() override { return nullptr; }
    void* MakeInteger(int32_t value) override
    {
        // Boxing copies the local into a managed Int32 of the current domain, so passing the
        // parameter's address is enough.
        return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
    }
    void* MakeFloat(float value) override { return mono_value_box(mono_domain_get(), mono_get_single_class(), &value); }
    void* MakeString(const std::string& utf8) override { return MonoStringFromStdString(utf8); }
    // Elements are typed object, so any built value, boxed numbers included, can be stored in the
    // array.
    void* MakeArray(size_t count) override { return mono_array_new(mono_domain_get(), mono_get_object_class(), count); }
    void SetArrayElement(void* array, size_t index, void* element) override
    {
        mono_array_setref(static_cast<MonoArray*>(array), index, static_cast<MonoObject*>(element));
    }
};

class ScriptPluginMessageReceiver : public PluginMessageReceiver
{
public:
    GameObject* FindActiveGameObject(const std::string& path) override
    {
        Transform* transform = FindActiveTransformWithPath(path.c_str());
        return transform ? transform->GetGameObjectPtr() : nullptr;
    }

    bool SendMessageToScripts(GameObject& gameObject, const std::string& methodName, const PluginValue& value) override
    {
        ManagedPluginValueBuilder builder;
        MonoObject* argument = static_cast<MonoObject*>(ConvertPluginValue(value, builder));
        // Qualified with :: because the member's own name hides the free function that does the
        // sending.
        return ::SendMessageToScripts(gameObject, methodName.c_str(), argument);
    }
};

ScriptPluginMessageReceiver gReceiver;
} // namespace

void InstallScriptPluginMessageReceiver()
{
    SetPluginMessageReceiver(&gReceiver);
}

void UninstallScriptPluginMessageReceiver()
{
    SetPluginMessageReceiver(nullptr);
}
