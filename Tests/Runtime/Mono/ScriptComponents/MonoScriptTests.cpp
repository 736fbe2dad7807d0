/*
 * Checks how a script asset turns a managed test class into a script type and a table of method
 * slots. BuildScript makes a new MonoScript, names it and rebuilds it from the class of that name.
 * The table-driven cases check which callbacks fill their slots and which signatures are refused
 * with one logged report. Other tests cover classification, overrides and inherited methods, how
 * the full name is built, scripts made at run time without an asset, and a binary round trip that
 * keeps field order. Each test destroys the scripts it makes.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Input/ManagerStream.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Message slots come after the fixed callback slots. The handler's ID for a name is therefore
// offset by kMessageSlotsStart, and the result indexes GetMethodTable the same way kSlotUpdate
// does.
int MessageSlot(const char* name)
{
    return kMessageSlotsStart + GetMessageHandler().MessageNameToID(name);
}

// A fresh, unregistered script asset, so each case reports its refusals again.
MonoScript* BuildScript(const char* className)
{
    // The asset is produced without registration, so an earlier case's refusals cannot hide this
    // case's report.
    MonoScript* script = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
    script->SetClassName(className);
    // Rebuild is given the test class looked up by the same name. A name with no such class, such
    // as "NoSuchClass", ends up as kScriptTypeClassNotFound in ClassifiesItsClass.
    script->Rebuild(GetScriptTestClass(className));
    return script;
}
} // namespace

TEST(MonoScript, SlotsAcceptOrRefuseMethodsBySignature)
{
    struct Case
    {
        const char* className;
        int slot;
        bool filled;
        const char* report; // expected text of the refusal, or null for none
    };
    // A coroutine Start fills only the coroutine slot, while a plain Start fills both. Update may
    // be neither a coroutine nor take parameters. Message methods are refused for a wrong
    // parameter type, any parameter where none is allowed, or more than one parameter.
    const Case kCases[] = {
        {"StartAsCoroutine", kSlotStart, false, nullptr},
        {"StartAsCoroutine", kSlotCoroutineStart, true, nullptr},
        {"StartPlain", kSlotStart, true, nullptr},
        {"StartPlain", kSlotCoroutineStart, true, nullptr},
        {"UpdateAsCoroutine", kSlotUpdate, false, "Script error: Update() can not be a coroutine."},
        {"UpdateWithParameter", kSlotUpdate, false, "Script error: Update() can not take parameters."},
        {"CollisionWithCollider", MessageSlot("OnCollisionEnter"), false,
         "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be "
         "ignored."},
        {"CollisionWithObject", MessageSlot("OnCollisionEnter"), true, nullptr},
        {"TriggerWithComponent", MessageSlot("OnTriggerEnter"), true, nullptr},
        {"TriggerWithCamera", MessageSlot("OnTriggerEnter"), false,
         "This message parameter has to be of type: Collider\n"},
        {"LevelLoadedWithInt", MessageSlot("OnLevelWasLoaded"), true, nullptr},
        {"LevelLoadedWithFloat", MessageSlot("OnLevelWasLoaded"), false,
         "This message parameter has to be of type: \n"},
        {"QuitWithBool", MessageSlot("OnApplicationQuit"), false, "The message may not have any parameters.\n"},
        {"TwoParameterMessage", MessageSlot("OnBecameVisible"), false, "The message must have 0 or 1 parameters.\n"},
    };
    for (const Case& c : kCases)
    {
        // A new capture for each case, so the log counts below start at zero every time.
        LogCapture capture;
        MonoScript* script = BuildScript(c.className);
        // This is an assertion so that a misclassified class stops here. Classes that are not
        // behaviours get an empty method table, and indexing it would go out of range.
        ASSERT_EQ(script->GetScriptType(), kScriptTypeMonoBehaviourDerived) << c.className;
        EXPECT_EQ(script->GetMethodTable()[static_cast<size_t>(c.slot)] != nullptr, c.filled) << c.className;
        if (c.report)
        {
            // A refusal must log exactly one entry. The expected text only has to appear somewhere
            // inside that entry's message.
            ASSERT_EQ(capture.Count(), 1u) << c.className;
            EXPECT_NE(capture.Entries()[0].message.find(c.report), std::string::npos)
                << c.className << ": " << capture.Entries()[0].message;
        }
        else
            EXPECT_EQ(capture.Count(), 0u) << c.className;
        DestroySingleObject(script);
    }
}

TEST(MonoScript, ClassifiesItsClass)
{
    struct Case
    {
        const char* className;
        int type;
    };
    // Only the first two kinds (MonoBehaviour-derived and ScriptableObject-derived) count as
    // usable scripts. The other three name a class that is not a script, an abstract class, and a
    // name with no class.
    const Case kCases[] = {{"StartPlain", kScriptTypeMonoBehaviourDerived},
                           {"ScriptableState", kScriptTypeScriptableObjectDerived},
                           {"NotAScript", kScriptTypeEditorScript},
                           {"AbstractScript", kScriptTypeClassIsAbstract},
                           {"NoSuchClass", kScriptTypeClassNotFound}};
    for (const Case& c : kCases)
    {
        MonoScript* script = BuildScript(c.className);
        EXPECT_EQ(script->GetScriptType(), c.type) << c.className;
        // The method table is filled only for the two usable kinds. For example, "AbstractScript"
        // must leave it empty.
        EXPECT_EQ(script->GetMethodTable().empty(),
                  c.type != kScriptTypeMonoBehaviourDerived && c.type != kScriptTypeScriptableObjectDerived)
            << c.className;
        DestroySingleObject(script);
    }
}

TEST(MonoScript, DerivedMethodWinsAndBaseMethodsAreFound)
{
    MonoScript* script = BuildScript("DerivedWithUpdate");
    // The derived class overrides Update, so the slot holds the method declared by
    // DerivedWithUpdate, not the one from its base.
    MonoMethod* update = script->GetMethodTable()[kSlotUpdate];
    ASSERT_NE(update, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_method_get_class(update)), "DerivedWithUpdate");
    // LateUpdate exists only in BaseWithUpdate, so the lookup goes on up the class chain to find
    // it.
    MonoMethod* late = script->GetMethodTable()[kSlotLateUpdate];
    ASSERT_NE(late, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_method_get_class(late)), "BaseWithUpdate");
    // The engine's own base classes add nothing.
    EXPECT_EQ(script->FindMethod("StartCoroutine_Auto"), nullptr);
    DestroySingleObject(script);
}

TEST(MonoScript, NamesAndFullNameFromItsFields)
{
    MonoScript* script = BuildScript("StartPlain");
    // With no namespace set, the full name is just the class name.
    EXPECT_EQ(script->GetScriptFullClassName(), "StartPlain");
    script->SetNameSpace("Game.Menus");
    // The namespace is joined to the class name with a dot, while GetScriptName keeps only the
    // class name.
    EXPECT_EQ(script->GetScriptFullClassName(), "Game.Menus.StartPlain");
    EXPECT_EQ(script->GetScriptName(), "StartPlain");
    DestroySingleObject(script);
}

TEST(MonoScript, RunTimeScriptForAClassWithoutAsset)
{
    // The script is built straight from the managed class. No asset or class name is given
    // beforehand.
    MonoScript* script = CreateMonoScriptForClass(GetScriptTestClass("DerivedWithUpdate"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClassName(), "DerivedWithUpdate");
    EXPECT_EQ(script->GetNameSpace(), "");
    EXPECT_FALSE(script->IsEditorScript());
    EXPECT_EQ(script->GetClass(), GetScriptTestClass("DerivedWithUpdate"));
    EXPECT_EQ(script->GetScriptType(), kScriptTypeMonoBehaviourDerived);
    // A script made at run time gets a negative instance ID.
    EXPECT_LT(script->GetInstanceID(), 0);
    DestroySingleObject(script);
}

TEST(MonoScript, NamesRoundTripThroughTheBinaryFormInFieldOrder)
{
    MonoScript* written = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
    written->SetClassName("Menu");
    written->SetNameSpace("Game");
    written->SetAssemblyName("Scripts.dll");
    written->SetEditorScript(true);
    std::vector<unsigned char> bytes = WriteObject(*written);
    // The last fields: "Scripts.dll" as length, bytes and padding to four, then the editor flag as one byte.
    ASSERT_GE(bytes.size(), 17u);
    // 4 length bytes (11) + 11 characters + 1 padding byte (making 12, a multiple of four) + 1
    // flag byte = 17 bytes.
    const unsigned char kTail[] = {11, 0, 0, 0, 'S', 'c', 'r', 'i', 'p', 't', 's', '.', 'd', 'l', 'l', 0, 1};
    EXPECT_TRUE(std::equal(std::begin(kTail), std::end(kTail), bytes.end() - 17));

    MonoScript* read = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
    // ReadObject returns the number of bytes it consumed. Equality means every written byte was
    // read back.
    EXPECT_EQ(ReadObject(*read, bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(read->GetScriptFullClassName(), "Game.Menu");
    EXPECT_EQ(read->GetAssemblyName(), "Scripts.dll");
    EXPECT_TRUE(read->IsEditorScript());
    // The type tree listing names the fields in the order they are transferred, which the two
    // comparisons check.
    std::string listing = TypeTreeListing(*read);
    EXPECT_LT(listing.find("m_ClassName"), listing.find("m_Namespace"));
    EXPECT_LT(listing.find("m_AssemblyName"), listing.find("m_IsEditorScript"));
    DestroySingleObject(written);
    DestroySingleObject(read);
}
