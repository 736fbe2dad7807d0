#pragma once
#include <string>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

struct Coroutine;
struct GUIIDList;
struct InputEvent;
class RenderTexture;

// A component whose behaviour is a script class: owns one managed instance of its script's class and turns the
// engine's life-cycle calls (creation, enabling, update lists, messages, destruction) into calls of the script's
// event methods. Also carries scriptable objects (no game object, no update lists). Owned by its game object;
// main thread only.
class MonoBehaviour : public Behaviour
{
    OXBEL_DECLARE_CLASS(MonoBehaviour, Behaviour)
    DECLARE_OBJECT_SERIALIZE(MonoBehaviour)
    MonoBehaviour(BaseAllocator* allocator, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    void DidLoad(int mode) override;
    void ResetWithContext() override {}
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptBehaviour() const override { return true; }
    int GetSupportedMessages() override;
    void WillDestroyComponent() override;
    void Deactivate(int mode) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Script and instance.
    bool SetScript(MonoScript* script, MonoObject* existingInstance = nullptr);
    MonoScript* GetScript() const { return m_Script.Get(); }
    int GetScriptInstanceID() const { return m_Script.GetInstanceID(); }
    bool RebuildMonoInstance(MonoObject* existingInstance);
    void ReleaseMonoInstance();
    // Cancels every delayed call of the behaviour and releases its instance.
    void DropScriptInstance();
    MonoObject* GetInstance() const { return static_cast<MonoObject*>(GetCachedManagedObject()); }
    bool IsInstanceAlive() const;
    MonoClass* GetClass() const { return m_Class; }
    int GetScriptType() const { return m_ScriptType; }
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    bool IsDestroying() const { return m_IsDestroying; }
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }

    // Methods of the cache.
    MonoMethod* GetMethod(int slot) const;
    MonoMethod* FindMethod(const char* name) const;
    void CallMethod(MonoMethod* method);
    bool CallMethodByName(const char* name);
    void CallUpdateMethod(int slot);
    void CallAwake();
    // False when Start (or Main) destroyed the behaviour: the caller must not touch it again.
    bool CallStart();
    bool WillUnloadScriptableObject();

    // Messages (the all-messages handler of class 114).
    static void HandleMessage(Object* receiver, int messageID, MessageData& data);
    static bool CanHandleMessage(Object* receiver, int messageID, MessageData& data);

    // Coroutines and Invoke.
    Coroutine* InvokeMethodOrCoroutine(MonoMethod* method, MonoObject* argument);
    Coroutine* CreateCoroutine(MonoMethod* method, MonoObject* returned);
    MonoObject* StartCoroutineFromEnumerator(MonoObject* enumerator);
    Coroutine* StartCoroutineByName(const char* name, MonoObject* argument);
    // A new managed Coroutine object for the record; the record then lives until that object is finalized.
    static MonoObject* CreateManagedCoroutine(Coroutine* record);
    void StopCoroutine(const char* name);
    void StopAllCoroutines();
    // Raises a managed exception for a repeat rate that is neither 0 nor above 0.00001 (internal calls only).
    void InvokeDelayed(const std::string& name, float delay, float repeatRate);
    void CancelInvoke(const std::string& name);
    ListNode& GetCoroutineList() { return m_Coroutines; }

    // GUI control IDs: the behaviour's list, created on first use, and its managed object.
    GUIIDList& GetGUIIDList();
    MonoObject* GetGUIIDListObject();
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    ListNode& GetGUINode() { return m_GUINode; }
    ListNode& GetRenderObjectNode() { return m_RenderObjectNode; }
    int m_ImageFilterCameraID = 0; // the camera whose image filters hold this script

    // Rendering and GUI passes. RenderObject runs "OnRenderObject" for the render loop; DoGUIPass runs "OnGUI" for the
    // GUI dispatch with its pass values a to d passed through; it answers whether the event was used.
    void RenderObject();
    // "OnRenderImage" (source, destination) of the camera's image filters.
    void RenderImage(RenderTexture* source, RenderTexture* destination);
    // A script with "OnRenderImage" joins and leaves the image filters of the camera on its game object.
    void AddToCameraImageFilters();
    void RemoveFromCameraImageFilters();
    virtual bool DoGUIPass(const InputEvent& event, bool a, bool b, bool c, int d);
    // behaviour null: GUI code outside any component (the global control-ID list, instance ID -16789).
    static bool DoGUI(MonoBehaviour* behaviour, MonoMethod* method, const InputEvent& event, int d,
                      MonoObject* argument, bool a, bool b, bool c);
    // The script components with "OnGUI" and with "OnRenderObject" that are enabled on active game objects, in the
    // order they were enabled; node data is the behaviour. The GUI dispatch and the render loop walk them.
    static ListHead& GetGUIScripts();
    static ListHead& GetRenderObjectScripts();

    // Script component hooks of the object model and the component utilities; installed by the class init.
    static void InitializeClass();
    static void CleanupClass();

private:
    void ClearCachedTables();
    void ScheduleAwake();

    GUIIDList* m_GUIIDList = nullptr;
    PPtr<MonoScript> m_Script;
    std::string m_Name;
    MonoClass* m_Class = nullptr;
    const MonoScript::MethodTable* m_Methods = nullptr;
    const MonoScript* m_CodeSource = nullptr; // the script of the tables above, which looks up code addresses
    const MonoScript::MethodMap* m_MethodMap = nullptr;
    ListHead m_Coroutines;
    ListNode m_UpdateNode;
    ListNode m_FixedUpdateNode;
    ListNode m_LateUpdateNode;
    ListNode m_GUINode;
    ListNode m_RenderObjectNode;
    int m_ScriptType = kScriptTypeNotInitialized;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;
};
