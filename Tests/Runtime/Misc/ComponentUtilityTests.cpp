/*
 * Tests for adding, refusing and removing components on game objects. Classes are added by ID or
 * by name, with required components inserted ahead of them, and duplicate, abstract and unknown
 * classes are refused with exact messages. The tests also cover removal guards, primitive creation
 * through recording hooks, script components answered by a fake scripting bridge, and
 * behaviour-manager membership. ComponentUtilityTest registers the test classes, installs the
 * removal check and starts fresh behaviour managers, then destroys every object listed in created.
 * ScriptComponentTest also installs FakeScripts, whose maps keyed by script and by component
 * answer the engine's script queries.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PrimitiveCreationHooks.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptComponentQueries.h"
#include "Tests/Runtime/Misc/PlayerTestClasses.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Lists class names in component index order, so comparisons check the order in which components
// were added, not just that they are present.
std::vector<std::string> ComponentNames(GameObject& gameObject)
{
    std::vector<std::string> names;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(gameObject.GetComponentPtrAtIndex(i)->GetClassName());
    return names;
}

typedef std::vector<std::string> Names;

class ComponentUtilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsurePlayerTestClassesRegistered();
        InstallComponentRemovalCheck();
        InitializeBehaviourManagers();
    }
    // Destroys each game object recorded in created before the behaviour managers are cleaned up.
    void TearDown() override
    {
        for (GameObject* gameObject : created)
            DestroyObjectImmediate(gameObject, true);
        CleanupBehaviourManagers();
    }
    // Every object is named "Thing", which the expected error messages quote ("to Thing"), and is
    // recorded so TearDown destroys it.
    GameObject& Create(std::initializer_list<const char*> classNames = {})
    {
        GameObject& gameObject = CreateGameObject("Thing", classNames);
        created.push_back(&gameObject);
        return gameObject;
    }

    // Objects TearDown destroys; tests that make game objects some other way, such as primitives,
    // push them here themselves.
    std::vector<GameObject*> created;
};

TEST_F(ComponentUtilityTest, RequirementTableFollowsTheClassHierarchy)
{
    struct Case
    {
        int classID;
        std::vector<int> required;
        bool multipleAllowed;
    };
    // HingeJoint and Joint expect the same required list, so requirements are found along the base
    // classes, while the multiple-allowed flag differs between them.
    const Case kCases[] = {
        {ClassID(HingeJoint), {ClassID(Rigidbody)}, true},
        {ClassID(Joint), {ClassID(Rigidbody)}, false}, // the flag belongs to the exact class
        {ClassID(MeshRenderer), {ClassID(Transform)}, false},
        {ClassID(BoxCollider), {ClassID(Transform)}, false},
        {ClassID(FlareLayer), {ClassID(Camera)}, false},
        {ClassID(AudioSource), {ClassID(Transform)}, true},
        {ClassID(ConstantForce), {ClassID(Rigidbody)}, false},
        {ClassID(MonoBehaviour), {}, true},
        {ClassID(Transform), {}, false},
        {ClassID(NetworkView), {}, true},
    };
    for (const Case& c : kCases)
    {
        // The streamed class name labels which row failed.
        EXPECT_EQ(GetRequiredComponents(c.classID), c.required) << ClassIDToString(c.classID);
        EXPECT_EQ(IsMultipleComponentAllowed(c.classID), c.multipleAllowed) << ClassIDToString(c.classID);
    }
}

TEST_F(ComponentUtilityTest, RequiredComponentsAreAddedFirstInDependencyOrder)
{
    GameObject& gameObject = Create();
    std::string error;
    // An empty object gets three components with the requirement placed ahead of the class asked
    // for: HingeJoint needs Rigidbody, giving Transform, Rigidbody, HingeJoint.
    Component* joint = AddComponentByName(gameObject, "HingeJoint", &error);
    ASSERT_NE(joint, nullptr) << error;
    EXPECT_EQ(ComponentNames(gameObject), (Names{"Transform", "Rigidbody", "HingeJoint"}));
    EXPECT_EQ(joint->GetGameObjectPtr(), &gameObject);

    // A second HingeJoint is accepted because its row allows multiples, but a second Rigidbody is
    // refused, so the count ends at 4: Transform, Rigidbody and two HingeJoints.
    EXPECT_NE(AddComponentByName(gameObject, "HingeJoint", &error), nullptr);
    EXPECT_EQ(AddComponentByName(gameObject, "Rigidbody", &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'Rigidbody' to Thing because such a component is already added to the "
                     "game object!");
    EXPECT_EQ(gameObject.GetComponentCount(), 4);
}

TEST_F(ComponentUtilityTest, AddingChecksDuplicatesPerExactClassAndRefusesAbstractClasses)
{
    // The SphereCollider is there so that asking for Collider finds an existing derived component,
    // while adding BoxCollider is still allowed because duplicates are checked against the exact
    // class.
    GameObject& gameObject = Create({"Transform", "SphereCollider"});
    struct Case
    {
        const char* name;
        const char* error; // null: added
    };
    // Rows run in order on the same object, so each depends on the earlier ones: the second
    // BoxCollider fails only because the first was added, and the namespaced Light makes the plain
    // "Light" a duplicate. A lowercase namespace prefix is reported as a class that doesn't exist.
    const Case kCases[] = {
        {"BoxCollider", nullptr},
        {"BoxCollider", "Can't add component 'BoxCollider' to Thing because such a component is already added to "
                        "the game object!"},
        {"OxbelEngine.Light", nullptr},
        {"Light", "Can't add component 'Light' to Thing because such a component is already added to the game "
                  "object!"},
        {"Collider", "Can't add component 'Collider' to Thing because such a component is already added to the "
                     "game object!"},
        {"NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"Material", "Can't add component because 'Material' is not derived from Component."},
        {"oxbelengine.Light", "Can't add component because class 'oxbelengine.Light' doesn't exist!"},
        {"MonoBehaviour", "Can't add script behaviour because the script couldn't be found."},
    };
    for (const Case& c : kCases)
    {
        std::string error;
        Component* component = AddComponentByName(gameObject, c.name, &error);
        // A null error in a row means success, and then the error string must stay empty.
        EXPECT_EQ(component != nullptr, c.error == nullptr) << c.name;
        EXPECT_EQ(error, c.error ? c.error : "") << c.name;
    }

    // With no collider on this object, the abstract-class message is what refuses Collider rather
    // than the duplicate one, and nothing is added, so only the Transform remains.
    GameObject& bare = Create({"Transform"});
    std::string error;
    EXPECT_EQ(AddComponentByName(bare, "Collider", &error), nullptr);
    EXPECT_EQ(error, "Cannot add component of type 'Collider' because it is abstract. Add component of type that "
                     "is derived from 'Collider' instead.");
    EXPECT_EQ(bare.GetComponentCount(), 1);
}

TEST_F(ComponentUtilityTest, AddComponentsReportsEachFailureAndGoesOn)
{
    // A FlareLayer needs a Camera, which is added first.
    GameObject& gameObject = Create();
    // No script is passed for an engine class; the Camera the FlareLayer needs goes in ahead of
    // it.
    EXPECT_NE(AddComponent(gameObject, ClassID(FlareLayer), nullptr), nullptr);
    EXPECT_EQ(ComponentNames(gameObject), (Names{"Transform", "Camera", "FlareLayer"}));

    LogCapture capture;
    // AddComponents logs failures instead of returning them and keeps going after one. FlareLayer
    // allows no multiples, so re-adding it gives the first entry and the missing class gives the
    // second.
    AddComponents(gameObject, {"FlareLayer", "NoSuchThing"});
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Entries()[1].message, "Can't add component because class 'NoSuchThing' doesn't exist!");
    // The console text must carry the source-line marker as well as the message.
    EXPECT_NE(capture.Console().find("Line: 325"), std::string::npos);
}

TEST_F(ComponentUtilityTest, ComponentsOthersDependOnCannotBeRemoved)
{
    // Creating from "HingeJoint" alone also brings the Transform and the Rigidbody it needs.
    GameObject& gameObject = Create({"HingeJoint"});
    Component* rigidbody = FindComponentOfClass(gameObject, ClassID(Rigidbody));
    Component* transform = FindComponentOfClass(gameObject, ClassID(Transform));
    std::string error;
    // The Rigidbody is guarded by its dependant, while the Transform is refused with its own
    // message whatever depends on it.
    EXPECT_FALSE(CanRemoveComponent(*rigidbody, &error));
    EXPECT_EQ(error, "Can't remove Rigidbody because HingeJoint depends on it");
    EXPECT_FALSE(CanRemoveComponent(*transform, &error));
    EXPECT_EQ(error, "Can't destroy Transform component. If you want to destroy the game object please call "
                     "'Destroy' on the game object instead. Destroying the transform component is not allowed.");

    LogCapture capture;
    // The destroy goes through the removal check installed in SetUp: it logs the same message and
    // leaves all three components in place.
    DestroyObjectImmediate(rigidbody);
    EXPECT_TRUE(capture.Contains("Can't remove Rigidbody because HingeJoint depends on it"));
    EXPECT_EQ(gameObject.GetComponentCount(), 3);

    Component* joint = FindComponentOfClass(gameObject, ClassID(HingeJoint));
    // A component nothing depends on can be removed, and the error string is cleared. Once the
    // joint is gone, the Rigidbody can go too.
    EXPECT_TRUE(CanRemoveComponent(*joint, &error));
    EXPECT_EQ(error, "");
    DestroyObjectImmediate(joint);
    EXPECT_TRUE(CanRemoveComponent(*rigidbody, &error));
}

TEST_F(ComponentUtilityTest, PrimitivesGetTheirComponentsInOrder)
{
    struct Case
    {
        int kind;
        const char* name;
        const char* collider;
    };
    // Each kind has its own collider, except Cylinder, which also uses CapsuleCollider.
    const Case kCases[] = {{kPrimitiveSphere, "Sphere", "SphereCollider"},
                           {kPrimitiveCapsule, "Capsule", "CapsuleCollider"},
                           {kPrimitiveCylinder, "Cylinder", "CapsuleCollider"},
                           {kPrimitiveCube, "Cube", "BoxCollider"},
                           {kPrimitivePlane, "Plane", "MeshCollider"}};
    for (const Case& c : kCases)
    {
        GameObject* primitive = CreatePrimitive(c.kind);
        ASSERT_NE(primitive, nullptr) << c.name;
        created.push_back(primitive);
        EXPECT_STREQ(primitive->GetName(), c.name);
        EXPECT_TRUE(primitive->IsActive());
        // Every primitive is active and has the same layout, with only the collider in the third
        // slot varying.
        EXPECT_EQ(ComponentNames(*primitive), (Names{"Transform", "MeshFilter", c.collider, "MeshRenderer"}));
    }
    // Kinds outside the table return null and leave the number of game objects unchanged, so a
    // refused kind leaves no partial object behind.
    int before = FindObjectsOfType(ClassID(GameObject), nullptr);
    EXPECT_EQ(CreatePrimitive(5), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
    EXPECT_EQ(FindObjectsOfType(ClassID(GameObject), nullptr), before);
}

// Built-in resources and the mesh and material setters as the later subsystems will answer them.
class RecordingPrimitiveHooks : public PrimitiveCreationHooks
{
public:
    // Records each lookup as name/class ID and returns a resource only for "Cube.fbx", so every
    // other lookup gets null.
    Object* GetBuiltinResource(const std::string& name, int classID) override
    {
        lookups.push_back(name + "/" + std::to_string(classID));
        return name == "Cube.fbx" ? resource : nullptr;
    }
    void SetMesh(Component& meshFilter, int meshInstanceID) override
    {
        meshes.push_back({meshFilter.GetClassName(), meshInstanceID});
    }
    // Folds the slot index into the recorded ID; with index 0, the recorded value is the
    // material's instance ID alone.
    void SetMaterial(Component& renderer, int materialInstanceID, int index) override
    {
        materials.push_back({renderer.GetClassName(), materialInstanceID + index});
    }

    // The object the Cube mesh lookup returns; the test produces and destroys it.
    Object* resource = nullptr;
    std::vector<std::string> lookups;
    std::vector<std::pair<std::string, int>> meshes;
    std::vector<std::pair<std::string, int>> materials;
};

TEST_F(ComponentUtilityTest, PrimitiveTakesTheBuiltinMeshAndMaterialOrNone)
{
    RecordingPrimitiveHooks hooks;
    // A real Mesh object, so the cube's mesh filter receives a nonzero instance ID to compare
    // against.
    hooks.resource = Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault);
    SetPrimitiveCreationHooks(&hooks);
    created.push_back(CreatePrimitive(kPrimitiveCube));
    created.push_back(CreatePrimitive(kPrimitivePlane));
    // The hooks are removed before this stack object goes away, so later primitives don't call
    // into it.
    SetPrimitiveCreationHooks(nullptr);
    // Each primitive looks up its mesh, then the shared material: first the cube, then the plane.
    EXPECT_EQ(hooks.lookups,
              (Names{"Cube.fbx/43", "Default-Diffuse.mat/21", "New-Plane.fbx/43", "Default-Diffuse.mat/21"}));
    ASSERT_EQ(hooks.meshes.size(), 2u);
    EXPECT_EQ(hooks.meshes[0], std::make_pair(std::string("MeshFilter"), hooks.resource->GetInstanceID()));
    // The plane's mesh lookup returns null and is passed to the setter as instance ID 0; the
    // missing material also arrives as 0.
    EXPECT_EQ(hooks.meshes[1], std::make_pair(std::string("MeshFilter"), 0));
    EXPECT_EQ(hooks.materials[0], std::make_pair(std::string("MeshRenderer"), 0));
    DestroySingleObject(hooks.resource);
}

// Scripts and their managed classes as the scripting bridge will describe them.
struct FakeClass
{
    std::string nameSpace;
    std::string name;
    // Classes a script using this class requires, which may include itself or a class that
    // requires it back.
    std::vector<FakeClass*> required;
    int engineClassID = -1; // the engine class it stands for, else a script class
    // Set for a class that is an interface, which the engine refuses to attach.
    bool isInterface = false;
};

class FakeScripts : public ScriptComponentQueries
{
public:
    // The answers the fake gives for one script: its state, editor flag and managed class.
    struct ScriptInfo
    {
        std::string name;
        int state = 0;
        bool isEditor = false;
        FakeClass* managedClass = nullptr;
    };

    // Produces a real MonoScript object so the engine can hold it, registers its answers, and
    // keeps it in owned so the destructor frees it.
    MonoScript* MakeScript(const std::string& name, FakeClass* managedClass, int state = 0, bool isEditor = false)
    {
        MonoScript* script = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
        scripts[script] = {name, state, isEditor, managedClass};
        owned.push_back(script);
        return script;
    }
    ~FakeScripts() override
    {
        for (Object* object : owned)
            DestroySingleObject(object);
    }

    // These lookups use the maps' operator[], so an unregistered script reads as state 0, not an
    // editor script, with no class and an empty name.
    int GetScriptState(MonoScript& script) override { return scripts[&script].state; }
    bool IsEditorScript(MonoScript& script) override { return scripts[&script].isEditor; }
    void* GetScriptClass(MonoScript& script) override { return scripts[&script].managedClass; }
    std::string GetScriptName(MonoScript& script) override { return scripts[&script].name; }
    // Records which script the engine assigned to each component; an unassigned component reads as
    // null.
    MonoScript* GetScript(Component& component) override { return assigned[&component]; }
    void SetScript(Component& component, MonoScript* script) override { assigned[&component] = script; }
    std::vector<void*> GetRequiredComponentClasses(void* managedClass) override
    {
        std::vector<void*> result;
        for (FakeClass* required : static_cast<FakeClass*>(managedClass)->required)
            result.push_back(required);
        return result;
    }
    bool IsInterface(void* managedClass) override { return static_cast<FakeClass*>(managedClass)->isInterface; }
    std::string GetClassNamespace(void* managedClass) override
    {
        return static_cast<FakeClass*>(managedClass)->nameSpace;
    }
    std::string GetClassName(void* managedClass) override { return static_cast<FakeClass*>(managedClass)->name; }
    // A script component matches when its assigned script's class is the wanted one. An engine
    // component matches only when the wanted class stands for an engine class it derives from; for
    // example, collider matches a BoxCollider.
    bool IsComponentOfClass(Component& component, void* managedClass) override
    {
        FakeClass* wanted = static_cast<FakeClass*>(managedClass);
        if (component.IsDerivedFrom(ClassID(MonoBehaviour)))
            return assigned[&component] && scripts[assigned[&component]].managedClass == wanted;
        return wanted->engineClassID >= 0 && component.IsDerivedFrom(wanted->engineClassID);
    }
    // Scans the pointer-ordered map and returns the first script registered with the class.
    MonoScript* FindScriptForClass(void* managedClass) override
    {
        for (auto& entry : scripts)
            if (entry.second.managedClass == managedClass)
                return entry.first;
        return nullptr;
    }
    MonoScript* FindScriptByClassName(const std::string& className) override
    {
        for (auto& entry : scripts)
            if (entry.second.name == className)
                return entry.first;
        return nullptr;
    }

    std::map<MonoScript*, ScriptInfo> scripts;
    // The script assigned to each component through SetScript.
    std::map<Component*, MonoScript*> assigned;
    // Scripts made by MakeScript, destroyed with the fake.
    std::vector<Object*> owned;
};

class ScriptComponentTest : public ComponentUtilityTest
{
protected:
    void SetUp() override
    {
        ComponentUtilityTest::SetUp();
        // Installed after the base setup and removed only after the base TearDown, so the objects
        // destroyed there can still query the fake.
        SetScriptComponentQueries(&fake);
    }
    void TearDown() override
    {
        ComponentUtilityTest::TearDown();
        SetScriptComponentQueries(nullptr);
    }

    FakeScripts fake;
    // Managed classes standing for engine classes, for scripts to require.
    FakeClass collider{"OxbelEngine", "Collider", {}, ClassID(Collider)};
    FakeClass rigidbody{"OxbelEngine", "Rigidbody", {}, ClassID(Rigidbody)};
};

TEST_F(ScriptComponentTest, ScriptsInAnUnusableStateAreRefusedWithTheirMessage)
{
    FakeClass plain{"", "Mover", {}};
    FakeClass contract{"", "IMover", {}, -1, true};
    struct Case
    {
        int state;
        bool isEditor;
        FakeClass* managedClass;
        const char* error;
    };
    // Each row makes a new script named Mover for the same object. Only the last row is added, so
    // its editor flag alone doesn't refuse it, and the row without a class quotes the name.
    const Case kCases[] = {
        {4, false, &plain,
         "Can't add script behaviour Mover. The scripts file name does not match the name of the "
         "class defined in the script!"},
        {3, true, &plain,
         "Can't add script behaviour Mover because it is an editor script. To attach a script it "
         "needs to be outside the 'Editor' folder."},
        {-1, false, &plain,
         "Script Mover has not finished compilation yet. Please wait until compilation of the "
         "script has finished and try again."},
        {5, false, &contract, "Can't add script behaviour Mover. The script can't be an interface!"},
        {5, false, &plain, "Can't add script behaviour Mover. The script class can't be abstract!"},
        {2, false, &plain, "Can't add script behaviour Mover. The script needs to derive from MonoBehaviour!"},
        {0, false, nullptr, "Can't add script behaviour 'Mover'. The script needs to derive from MonoBehaviour!"},
        {0, true, &plain, nullptr},
    };
    GameObject& gameObject = Create({"Transform"});
    for (const Case& c : kCases)
    {
        MonoScript* script = fake.MakeScript("Mover", c.managedClass, c.state, c.isEditor);
        std::string error;
        // Script components are added through the MonoBehaviour class ID, with the script passed
        // alongside.
        Component* component = AddComponent(gameObject, ClassID(MonoBehaviour), script, &error);
        EXPECT_EQ(component != nullptr, c.error == nullptr) << c.state;
        EXPECT_EQ(error, c.error ? c.error : "") << c.state;
        if (component)
        {
            EXPECT_EQ(GetComponentOrScriptName(*component), "Mover (Script)");
        }
    }
}

TEST_F(ScriptComponentTest, ScriptRequiringAnAbstractClassIsStillAddedAndTheProblemReported)
{
    // Mover requires the abstract Collider and a Rigidbody: the Rigidbody is added ahead of it,
    // and the collider can't be.
    FakeClass mover{"", "Mover", {&collider, &rigidbody}};
    MonoScript* script = fake.MakeScript("Mover", &mover);
    GameObject& gameObject = Create({"Transform"});
    LogCapture capture;
    // The single log entry names the concrete collider classes to add, yet the script component is
    // still returned.
    EXPECT_NE(AddComponentByName(gameObject, "Mover"), nullptr);
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Entries()[0].message,
              "Adding component failed. Add required component of type 'MeshCollider' or 'BoxCollider' or "
              "'SphereCollider' or 'CapsuleCollider' or 'CharacterController' to the game object 'Thing' first.");
    EXPECT_EQ(ComponentNames(gameObject), (Names{"Transform", "Rigidbody", "MonoBehaviour"}));
    (void)script;
}

TEST_F(ScriptComponentTest, RequiredScriptCanGoWhileAnotherOfItsClassServes)
{
    FakeClass helper{"", "Helper", {}};
    FakeClass user{"", "User", {&helper}};
    MonoScript* helperScript = fake.MakeScript("Helper", &helper);
    fake.MakeScript("User", &user);
    GameObject& gameObject = Create({"Transform"});
    // The Helper brought in sits at index 1, between the Transform and the User.
    ASSERT_NE(AddComponentByName(gameObject, "User"), nullptr); // brings a Helper first
    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    Component* firstHelper = gameObject.GetComponentPtrAtIndex(1);
    std::string error;
    EXPECT_FALSE(CanRemoveComponent(*firstHelper, &error));
    EXPECT_EQ(error, "Can't remove Helper (Script) because User (Script) depends on it");
    // A second Helper component meets User's requirement on its own, so the first one may then be
    // removed.
    ASSERT_NE(AddComponent(gameObject, ClassID(MonoBehaviour), helperScript, &error), nullptr);
    EXPECT_TRUE(CanRemoveComponent(*firstHelper, &error));
    // A required engine component counts the same way: the Rigidbody of a script is guarded too.
    FakeClass body{"", "Body", {&rigidbody}};
    fake.MakeScript("Body", &body);
    // Adding Body brings no new Rigidbody, because one is already on the object, and that
    // Rigidbody becomes guarded by Body.
    ASSERT_NE(AddComponentByName(gameObject, "Body"), nullptr);
    EXPECT_FALSE(CanRemoveComponent(*FindComponentOfClass(gameObject, ClassID(Rigidbody)), &error));
    EXPECT_EQ(error, "Can't remove Rigidbody because Body (Script) depends on it");
}
} // namespace

namespace
{
TEST_F(ComponentUtilityTest, NewComponentIsResetAttachedResetAgainAndCreated)
{
    GameObject& active = Create();
    // Reset runs twice, each time followed by DidLoad, and the first DidLoad value is the only one
    // that differs between the active and inactive objects.
    TestUpdater::Lifecycle().clear();
    Component* component = AddComponent(active, TestUpdater::kClassID, nullptr);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(TestUpdater::Lifecycle(), (Names{"Reset", "DidLoad 8", "Reset", "ResetWithContext", "DidLoad 4"}));
    EXPECT_TRUE(static_cast<Behaviour*>(component)->IsAddedToManager());

    GameObject& inactive = Create();
    // A behaviour added to an inactive object stays out of the manager until the object is
    // activated.
    inactive.Deactivate(kDeactivateByScript);
    TestUpdater::Lifecycle().clear();
    component = AddComponent(inactive, TestUpdater::kClassID, nullptr);
    EXPECT_EQ(TestUpdater::Lifecycle(), (Names{"Reset", "DidLoad 0", "Reset", "ResetWithContext", "DidLoad 4"}));
    EXPECT_FALSE(static_cast<Behaviour*>(component)->IsAddedToManager());
    inactive.Activate();
    EXPECT_TRUE(static_cast<Behaviour*>(component)->IsAddedToManager());
}
} // namespace

namespace
{
TEST_F(ComponentUtilityTest, BehaviourFollowsItsGameObjectAndItsOwnSwitch)
{
    GameObject& gameObject = Create({"TestUpdater"});
    Behaviour& behaviour = *static_cast<Behaviour*>(FindComponentOfClass(gameObject, TestUpdater::kClassID));
    EXPECT_TRUE(behaviour.IsAddedToManager());
    gameObject.Deactivate(kDeactivateByScript);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    behaviour.SetEnabled(false); // only the switch changes while the game object is inactive
    gameObject.Activate();
    EXPECT_FALSE(behaviour.IsAddedToManager());
    behaviour.SetEnabled(true);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    // Only this behaviour is a member, and destroying it takes it out of the manager.
    EXPECT_EQ(GetBehaviourManager().GetMemberCount(), 1);
    DestroyObjectImmediate(&behaviour);
    EXPECT_EQ(GetBehaviourManager().GetMemberCount(), 0);
}
} // namespace

namespace
{
TEST_F(ScriptComponentTest, ScriptsRequiringThemselvesOrEachOtherAreAddedOnce)
{
    // One class requires itself and two require each other; each must still be added once, with
    // nothing logged.
    FakeClass selfish{"", "Selfish", {}};
    selfish.required.push_back(&selfish);
    FakeClass first{"", "First", {}};
    FakeClass second{"", "Second", {&first}};
    first.required.push_back(&second);
    fake.MakeScript("Selfish", &selfish);
    fake.MakeScript("First", &first);
    fake.MakeScript("Second", &second);
    GameObject& gameObject = Create({"Transform"});
    LogCapture capture;
    EXPECT_NE(AddComponentByName(gameObject, "Selfish"), nullptr);
    EXPECT_NE(AddComponentByName(gameObject, "First"), nullptr);
    EXPECT_EQ(capture.Count(), 0u);
    std::vector<std::string> scripts;
    // Starts at 1 to skip the Transform. First needs Second, so Second goes in before First, and
    // Second's requirement on First adds no second First.
    for (int i = 1; i < gameObject.GetComponentCount(); ++i)
        scripts.push_back(GetComponentOrScriptName(*gameObject.GetComponentPtrAtIndex(i)));
    EXPECT_EQ(scripts, (Names{"Selfish (Script)", "Second (Script)", "First (Script)"}));
}
} // namespace
