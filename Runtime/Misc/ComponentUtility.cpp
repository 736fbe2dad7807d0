// Adds and removes components under the engine's dependency rules. GetTables builds, once, the
// class requirement lists and the set of classes allowed more than once. AddComponent uses these
// to refuse duplicates and to add missing requirements first, recursing into itself. It checks a
// script component's script and its declared requirements, then AddComponentUnchecked produces,
// attaches and wakes the component. Script callbacks may destroy objects, so results are looked up
// again by instance ID. CanRemoveComponent answers the reverse question through DescribeDependent
// and is installed as the removal callback; CreateGameObject and CreatePrimitive build objects
// from class names on top of this.
#define OXBEL_LOG_FILE "Runtime/Misc/GameObjectUtility"
#include "Runtime/Misc/ComponentUtility.h"

#include <algorithm>
#include <map>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PrimitiveCreationHooks.h"
#include "Runtime/Mono/ScriptComponentQueries.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// Built once by GetTables and never changed afterwards, so references returned into it stay valid.
struct ComponentTables
{
    std::map<int, std::vector<int>> required; // class ID -> sorted distinct required class IDs
    std::map<int, bool> multipleAllowed;      // per exact class
};

// A name that is not a registered class leaves the entry without effect.
void RegisterComponentRequirement(ComponentTables& tables, const char* className, const char* requiredName)
{
    // Both names must resolve to registered classes; otherwise the pair has no effect.
    int classID = StringToClassID(className);
    int requiredID = StringToClassID(requiredName);
    if (classID < 0 || requiredID < 0)
        return;
    std::vector<int> derived;
    // The requirement is copied to every class FindAllDerivedClasses returns for classID, so one
    // entry for a base class reaches each derived class it lists.
    FindAllDerivedClasses(classID, &derived, false);
    for (int derivedID : derived)
    {
        std::vector<int>& list = tables.required[derivedID];
        // Inserting at the lower bound keeps each list sorted and distinct, which
        // DescribeDependent's binary_search relies on. Inserting 5 into {3, 7} gives {3, 5, 7};
        // inserting 7 again finds it and changes nothing.
        auto position = std::lower_bound(list.begin(), list.end(), requiredID);
        if (position == list.end() || *position != requiredID)
            list.insert(position, requiredID);
    }
}

// Filled on the first query, when every class is registered; lives until process exit.
const ComponentTables& GetTables()
{
    // Heap-allocated and never deleted; later calls return the same table without reading the
    // arrays again.
    static ComponentTables* tables = nullptr;
    if (tables)
        return *tables;
    tables = new ComponentTables;
    static const char* const kRequirements[][2] = {
        {"Renderer", "Transform"},
        {"MeshFilter", "Transform"},
        {"ParticleAnimator", "Transform"},
        {"EllipsoidParticleEmitter", "Transform"},
        {"WorldParticleCollider", "Transform"},
        {"Camera", "Transform"},
        {"Light", "Transform"},
        {"Rigidbody", "Transform"},
        {"GUIElement", "Transform"},
        {"AudioSource", "Transform"},
        {"AudioListener", "Transform"},
        {"AudioReverbZone", "Transform"},
        {"AudioLowPassFilter", "AudioBehaviour"},
        {"AudioEchoFilter", "AudioBehaviour"},
        {"AudioDistortionFilter", "AudioBehaviour"},
        {"AudioReverbFilter", "AudioBehaviour"},
        {"AudioHighPassFilter", "AudioBehaviour"},
        {"AudioChorusFilter", "AudioBehaviour"},
        {"TextMesh", "Transform"},
        {"Collider", "Transform"},
        {"Joint", "Rigidbody"},
        {"RenderLayer", "Camera"},
        {"ConstantForce", "Rigidbody"},
        {"Halo", "Transform"},
    };
    for (const auto& entry : kRequirements)
        RegisterComponentRequirement(*tables, entry[0], entry[1]);
    // Membership is by exact class ID: a class derived from a listed one is not allowed twice
    // unless it is listed itself.
    static const char* const kMultipleAllowed[] = {"HingeJoint",  "FixedJoint", "CharacterJoint", "ConfigurableJoint",
                                                   "AudioSource", "Skybox",     "MonoBehaviour",  "NetworkView"};
    for (const char* name : kMultipleAllowed)
    {
        int classID = StringToClassID(name);
        if (classID >= 0)
            tables->multipleAllowed[classID] = true;
    }
    return *tables;
}

void SetError(std::string* error, const std::string& message)
{
    // Callers may pass a null error to skip the message.
    if (error)
        *error = message;
}

// Reports made at fixed lines of the engine file.
void ReportAtLine(const std::string& message, int line)
{
    // Logs an error under this file's log name and the given line, whatever the place it is called
    // from.
    ReportLogMessageString(message, 0, OXBEL_LOG_FILE, line, kLogModeError);
}

bool IsScriptComponent(const Component& component)
{
    return component.IsDerivedFrom(ClassID(MonoBehaviour));
}

MonoScript* GetScriptOf(Component& component)
{
    ScriptComponentQueries* scripts = GetScriptComponentQueries();
    // Null when no script queries are installed or the component is not a MonoBehaviour.
    return scripts && IsScriptComponent(component) ? scripts->GetScript(component) : nullptr;
}

// The managed class of a script component's script; null when it has none.
void* GetScriptClassOf(Component& component)
{
    MonoScript* script = GetScriptOf(component);
    return script ? GetScriptComponentQueries()->GetScriptClass(*script) : nullptr;
}

// Null when the script can be added; else the message.
const char* ScriptStateProblem(ScriptComponentQueries& scripts, MonoScript& script)
{
    // The checks run in order and the first hit wins: state 4, then an editor script with any
    // nonzero state, then -1, then 5 (interface or abstract, decided by the managed class), then
    // any other nonzero state. A zero state still fails when the script has no managed class. Each
    // message keeps a %s for the caller to fill with the script name.
    int state = scripts.GetScriptState(script);
    if (state == 4)
        return "Can't add script behaviour %s. The scripts file name does not match the name of the class defined "
               "in the script!";
    if (state != 0 && scripts.IsEditorScript(script))
        return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be "
               "outside the 'Editor' folder.";
    if (state == -1)
        return "Script %s has not finished compilation yet. Please wait until compilation of the script has "
               "finished and try again.";
    void* managedClass = scripts.GetScriptClass(script);
    if (state == 5)
        return managedClass && scripts.IsInterface(managedClass)
                   ? "Can't add script behaviour %s. The script can't be an interface!"
                   : "Can't add script behaviour %s. The script class can't be abstract!";
    if (state != 0)
        return "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
    if (managedClass == nullptr)
        return "Can't add script behaviour '%s'. The script needs to derive from MonoBehaviour!";
    return nullptr;
}

bool HasComponentOfScriptClass(GameObject& gameObject, void* managedClass)
{
    // A linear scan over the current components; null entries are skipped.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            if (IsComponentOfScriptClass(*component, managedClass))
                return true;
    return false;
}

// Scripts whose requirements are being added, innermost last. A script may require itself or, through
// others, one of the scripts being added: such a requirement is met by the addition already under way, and
// following it again would never end.
std::vector<MonoScript*>& ScriptsBeingAdded()
{
    // A function-local static shared by all nested additions in the current chain of calls.
    static std::vector<MonoScript*> scripts;
    return scripts;
}

bool IsBeingAdded(MonoScript* script)
{
    const std::vector<MonoScript*>& scripts = ScriptsBeingAdded();
    return std::find(scripts.begin(), scripts.end(), script) != scripts.end();
}

class ScriptAdditionScope
{
public:
    // Pushing on construction and popping on destruction keeps the stack balanced on every return
    // path. Copying is deleted so that one scope means exactly one push.
    explicit ScriptAdditionScope(MonoScript& script) { ScriptsBeingAdded().push_back(&script); }
    ~ScriptAdditionScope() { ScriptsBeingAdded().pop_back(); }
    ScriptAdditionScope(const ScriptAdditionScope&) = delete;
    ScriptAdditionScope& operator=(const ScriptAdditionScope&) = delete;
};

// The script's declared requirements; unlike the engine's, a failure is reported and the addition goes on.
void AddScriptRequirements(GameObject& gameObject, MonoScript& script)
{
    ScriptAdditionScope scope(script);
    // Dereferenced without a check because it is only reached from CheckScriptAndItsRequirements,
    // after that function has found the queries present.
    ScriptComponentQueries& scripts = *GetScriptComponentQueries();
    void* scriptClass = scripts.GetScriptClass(script);
    for (void* requiredClass : scripts.GetRequiredComponentClasses(scriptClass))
    {
        // Null classes are skipped, and so are classes the game object already has a component of.
        if (requiredClass == nullptr || HasComponentOfScriptClass(gameObject, requiredClass))
            continue;
        int requiredID = -1;
        MonoScript* requiredScript = nullptr;
        int engineID = StringToClassID(scripts.GetClassName(requiredClass));
        // A class counts as an engine component when its namespace matches OxbelEngine, ignoring
        // case, and its name is a registered class derived from Component. Anything else is looked
        // up as a script.
        if (StrICmp(scripts.GetClassNamespace(requiredClass), "OxbelEngine") == 0 && engineID >= 0 &&
            IsDerivedFromClassID(engineID, ClassID(Component)))
        {
            requiredID = engineID;
        }
        else
        {
            requiredScript = scripts.FindScriptForClass(requiredClass);
            // Breaks cycles: if script A requires B and B requires A, adding A pushes A and adding
            // B pushes B. B's requirement of A is then found on the stack and skipped.
            if (requiredScript == nullptr || IsBeingAdded(requiredScript))
                continue;
            requiredID = ClassID(MonoBehaviour);
        }
        std::string error;
        // A failure is logged and the loop goes on with the next requirement; the script's own
        // addition is not stopped.
        if (!CheckAbstractRequirement(gameObject, requiredID, &error) ||
            !AddComponent(gameObject, requiredID, requiredScript, &error))
            ReportAtLine(error, 256);
    }
}

// Checks a script component's script and adds its requirements; false with the message when it cannot be added.
bool CheckScriptAndItsRequirements(GameObject& gameObject, MonoScript* script, std::string* error)
{
    ScriptComponentQueries* scripts = GetScriptComponentQueries();
    if (script == nullptr || scripts == nullptr)
    {
        SetError(error, "Can't add script behaviour because the script couldn't be found.");
        return false;
    }
    if (const char* problem = ScriptStateProblem(*scripts, *script))
    {
        SetError(error, Format(problem, scripts->GetScriptName(*script).c_str()));
        return false;
    }
    // Requirements are added before the script component itself, because AddComponent calls this
    // before AddComponentUnchecked.
    AddScriptRequirements(gameObject, *script);
    return true;
}

void DescribeDependent(Component& other, Component& component, int classID, void* scriptClass,
                       std::vector<std::string>& dependents, int& sameKindCount)
{
    // Matches the exact class ID of the component being removed against the other component's
    // sorted requirement list.
    const std::vector<int>& required = GetRequiredComponents(other.GetClassID());
    if (std::binary_search(required.begin(), required.end(), classID))
        dependents.push_back(other.GetClassName());
    // For a script component, its script's declared requirements are checked against the
    // component, and components with the same script class add to sameKindCount. For other
    // components only an equal exact class ID counts. The component being removed is visited too,
    // so it counts itself once.
    void* otherScriptClass = GetScriptClassOf(other);
    if (otherScriptClass)
    {
        ScriptComponentQueries& scripts = *GetScriptComponentQueries();
        for (void* requiredClass : scripts.GetRequiredComponentClasses(otherScriptClass))
            if (IsComponentOfScriptClass(component, requiredClass))
                dependents.push_back(scripts.GetClassName(otherScriptClass) + " (Script)");
        if (otherScriptClass == scriptClass)
            ++sameKindCount;
    }
    else if (other.GetClassID() == classID)
    {
        ++sameKindCount;
    }
}

Component* FindFirstDerived(GameObject& gameObject, int classID)
{
    return FindComponentOfClass(gameObject, classID);
}

bool CheckRemoval(Component* component, std::string* error)
{
    // A null component is reported as not removable.
    return component && CanRemoveComponent(*component, error);
}
} // namespace

const std::vector<int>& GetRequiredComponents(int classID)
{
    // Classes with no requirements get a reference to this shared empty list.
    static const std::vector<int> kNone;
    const ComponentTables& tables = GetTables();
    auto found = tables.required.find(classID);
    return found == tables.required.end() ? kNone : found->second;
}

bool IsMultipleComponentAllowed(int classID)
{
    const ComponentTables& tables = GetTables();
    auto found = tables.multipleAllowed.find(classID);
    // Unlisted classes default to false.
    return found != tables.multipleAllowed.end() && found->second;
}

bool CheckAbstractRequirement(GameObject& gameObject, int requiredClassID, std::string* error)
{
    const RTTI* rtti = ClassIDToRTTI(requiredClassID);
    // Unknown class IDs and concrete classes pass.
    if (rtti == nullptr || !rtti->isAbstract)
        return true;
    std::vector<int> concrete;
    // For an abstract class the result is always false, and the message names its concrete derived
    // classes as options, e.g. 'A' or 'B'. Callers only ask about a requirement they have found
    // missing.
    FindAllDerivedClasses(requiredClassID, &concrete, true);
    std::string names;
    for (int classID : concrete)
        names += (names.empty() ? "'" : " or '") + ClassIDToString(classID) + "'";
    SetError(error, Format("Adding component failed. Add required component of type %s to the game object '%s' first.",
                           names.c_str(), gameObject.GetName()));
    return false;
}

Component* AddComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error)
{
    const std::string& className = ClassIDToString(classID);
    if (!IsDerivedFromClassID(classID, ClassID(Component)))
    {
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", className.c_str()));
        return nullptr;
    }
    // Derived components are counted, so an existing component of a subclass also blocks a class
    // that is not allowed more than once. This refusal comes before anything is added.
    if (gameObject.CountDerivedComponents(classID) > 0 && !IsMultipleComponentAllowed(classID))
    {
        SetError(error, Format("Can't add component '%s' to %s because such a component is already added to the "
                               "game object!",
                               className.c_str(), gameObject.GetName()));
        return nullptr;
    }
    // Each missing engine requirement is added first by recursing into this function. A failure is
    // logged and this addition stops, leaving any requirements already added on the game object.
    for (int requiredID : GetRequiredComponents(classID))
    {
        if (gameObject.CountDerivedComponents(requiredID) > 0)
            continue;
        std::string requirementError;
        if (!CheckAbstractRequirement(gameObject, requiredID, &requirementError) ||
            !AddComponent(gameObject, requiredID, nullptr, &requirementError))
        {
            ReportAtLine(requirementError, 141);
            return nullptr;
        }
    }
    // Only a MonoBehaviour addition checks its script; a null script or missing script queries
    // fail here.
    if (classID == ClassID(MonoBehaviour) && !CheckScriptAndItsRequirements(gameObject, script, error))
        return nullptr;
    // Rejected only after the requirement and script checks, so those checks may already have
    // added components.
    if (ClassIDToRTTI(classID)->isAbstract)
    {
        SetError(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type that "
                               "is derived from '%s' instead.",
                               className.c_str(), className.c_str()));
        return nullptr;
    }
    return AddComponentUnchecked(gameObject, classID, script, error);
}

Component* AddComponentUnchecked(GameObject& gameObject, int classID, MonoScript* script, std::string* error)
{
    // Produce may return an object that is not a Component; that object is destroyed and the
    // failure reported.
    Object* produced = Produce(classID, 0, nullptr, kCreateObjectDefault);
    Component* component = DynamicCastByClassID<Component>(produced);
    if (component == nullptr)
    {
        DestroySingleObject(produced);
        SetError(error, Format("Can't add component because the component '%s' can't be produced.",
                               ClassIDToString(classID).c_str()));
        return nullptr;
    }
    component->Reset();
    gameObject.AddComponentInternal(component);
    // A script's Awake and OnEnable (run when its script is set or when it is loaded) may destroy the game object
    // and the component.
    const int componentID = component->GetInstanceID();
    if (IsScriptComponent(*component))
    {
        if (ScriptComponentQueries* scripts = GetScriptComponentQueries())
            scripts->SetScript(*component, script);
        // The ID no longer resolves to this component, so null is returned and error is left as it
        // was.
        if (InstanceIDToObject(componentID) != component)
            return nullptr;
    }
    // After the script is set the component is reset again, then woken as a newly created object;
    // the final lookup repeats the destruction check for these callbacks.
    component->Reset();
    component->ResetWithContext();
    component->DidLoad(kDidLoadCreated);
    return InstanceIDToObject(componentID) == component ? component : nullptr;
}

Component* AddComponentByName(GameObject& gameObject, const std::string& className, std::string* error)
{
    static const std::string kEnginePrefix = "OxbelEngine.";
    // Only the exact, case-sensitive "OxbelEngine." prefix is removed, e.g.
    // "OxbelEngine.Rigidbody" becomes "Rigidbody".
    std::string name = className.compare(0, kEnginePrefix.size(), kEnginePrefix) == 0
                           ? className.substr(kEnginePrefix.size())
                           : className;
    int classID = StringToClassID(name);
    // Engine classes win over scripts: a script whose class shares a Component class name is never
    // reached.
    if (classID >= 0 && IsDerivedFromClassID(classID, ClassID(Component)))
        return AddComponent(gameObject, classID, nullptr, error);
    if (ScriptComponentQueries* scripts = GetScriptComponentQueries())
        if (MonoScript* script = scripts->FindScriptByClassName(name))
            return AddComponent(gameObject, ClassID(MonoBehaviour), script, error);
    // The message separates a name that is no class at all from a class that is not a Component.
    if (classID < 0)
        SetError(error, Format("Can't add component because class '%s' doesn't exist!", name.c_str()));
    else
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", name.c_str()));
    return nullptr;
}

void AddComponents(GameObject& gameObject, std::initializer_list<const char*> classNames)
{
    bool first = true;
    for (const char* className : classNames)
    {
        std::string error;
        // A null name becomes empty, which no class or script matches, so it is reported like any
        // other failure. Later names are still tried.
        if (!AddComponentByName(gameObject, className ? className : "", &error))
            ReportAtLine(error, first ? 317 : 325);
        first = false;
    }
}

void InitializeGameObject(GameObject& gameObject, const std::string& name)
{
    // Runs reset, naming, the created-object wake-up and activation in that order.
    // CreateGameObject adds components only after activation.
    gameObject.Reset();
    gameObject.SetName(name.c_str());
    gameObject.DidLoad(kDidLoadCreated);
    gameObject.Activate();
}

GameObject& CreateGameObject(const std::string& name, std::initializer_list<const char*> classNames)
{
    GameObject* gameObject = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    InitializeGameObject(*gameObject, name);
    AddComponents(*gameObject, classNames);
    return *gameObject;
}

void ResetAndAwakeObject(Object& object)
{
    object.Reset();
    object.ResetWithContext();
    // Woken as attached but inactive, unlike the created mode used for new components.
    object.DidLoad(kDidLoadAttachedInactive);
}

bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // A component that is not on a game object, or not in its list, is refused with error left
    // unchanged.
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    int classID = component.GetClassID();
    // Transform is never removable, whatever else the object holds.
    if (classID == ClassID(Transform))
    {
        SetError(error, "Can't destroy Transform component. If you want to destroy the game object please call "
                        "'Destroy' on the game object instead. Destroying the transform component is not allowed.");
        return false;
    }
    void* scriptClass = GetScriptClassOf(component);
    std::vector<std::string> dependents;
    int sameKindCount = 0;
    // Counted again at every step: nothing here changes the list, but the entries resolve lazily.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (Component* other = gameObject->GetComponentPtrAtIndex(i))
            DescribeDependent(*other, component, classID, scriptClass, dependents, sameKindCount);
    // Removal is allowed when nothing depends on the component, or when another component of the
    // same kind stays. With one dependent and only this component counted (1), removal is refused.
    // A second component of the same class or script class makes the count 2 and allows removal
    // even though the dependent remains.
    if (dependents.empty() || sameKindCount > 1)
    {
        if (error)
            error->clear();
        return true;
    }
    std::string joined;
    for (const std::string& dependent : dependents)
        joined += (joined.empty() ? "" : ", ") + dependent;
    SetError(error, Format("Can't remove %s because %s depends on it", GetComponentOrScriptName(component).c_str(),
                           joined.c_str()));
    return false;
}

std::string GetComponentOrScriptName(Component& component)
{
    // A script component reads as its script name plus " (Script)"; any other component reads as
    // its class name.
    if (MonoScript* script = GetScriptOf(component))
        return GetScriptComponentQueries()->GetScriptName(*script) + " (Script)";
    return component.GetClassName();
}

bool IsComponentOfScriptClass(Component& component, void* managedClass)
{
    ScriptComponentQueries* scripts = GetScriptComponentQueries();
    // False when no script queries are installed or the class is null.
    return scripts && managedClass && scripts->IsComponentOfClass(component, managedClass);
}

GameObject* CreatePrimitive(int kind)
{
    struct Primitive
    {
        const char* name;
        const char* collider;
        const char* mesh;
    };
    static const Primitive kPrimitives[] = {
        {"Sphere", "SphereCollider", "New-Sphere.fbx"},      {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
        {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
        {"Plane", "MeshCollider", "New-Plane.fbx"},
    };
    // kind indexes the table in the order Sphere, Capsule, Cylinder, Cube, Plane. Anything outside
    // 0..4 returns null with nothing created.
    if (kind < 0 || kind >= static_cast<int>(std::size(kPrimitives)))
        return nullptr;
    const Primitive& primitive = kPrimitives[kind];
    // Components are added by name in this order; a failure is logged by AddComponents and the
    // object is still returned.
    GameObject& gameObject = CreateGameObject(primitive.name, {"MeshFilter", primitive.collider, "MeshRenderer"});
    PrimitiveCreationHooks* hooks = GetPrimitiveCreationHooks();
    // Without hooks the mesh stays unset; a missing built-in resource assigns instance ID 0.
    if (Component* meshFilter = FindFirstDerived(gameObject, ClassID(MeshFilter)); meshFilter && hooks)
    {
        Object* mesh = hooks->GetBuiltinResource(primitive.mesh, ClassID(Mesh));
        hooks->SetMesh(*meshFilter, mesh ? mesh->GetInstanceID() : 0);
    }
    // The collider is reset and woken again only after the mesh filter has its mesh.
    if (Component* collider = FindFirstDerived(gameObject, ClassID(Collider)))
        ResetAndAwakeObject(*collider);
    if (Component* renderer = FindFirstDerived(gameObject, ClassID(Renderer)); renderer && hooks)
    {
        Object* material = hooks->GetBuiltinResource("Default-Diffuse.mat", ClassID(Material));
        hooks->SetMaterial(*renderer, material ? material->GetInstanceID() : 0, 0);
    }
    return &gameObject;
}

void InstallComponentRemovalCheck()
{
    // From here on, every removal check the engine makes through this callback goes to
    // CheckRemoval and so to CanRemoveComponent.
    SetCanRemoveComponentCallback(&CheckRemoval);
}
