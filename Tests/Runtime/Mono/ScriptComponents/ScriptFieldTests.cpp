/*
 * Checks how a MonoBehaviour's script fields are serialised. It covers which fields are chosen,
 * their type tree names and flags, the exact bytes, round trips through WriteObject and
 * ReadObject, the nesting limit, reference remapping and damaged data. ScriptFieldTest makes a
 * game object with one script for each class. Managed code is reached either as instance methods
 * through Call or as static FieldProbe helpers that take the behaviour. FieldBytes splits off the
 * script's own bytes by dropping as many leading bytes as a plain script writes. TableRemap
 * records every instance ID a remap transfer hands it and swaps them through its table.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeUtility.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Meta flags without the alignment bits the type tree adds and the layout hint of the math values.
int FlagsOf(const TypeTree* node)
{
    // Clears the bits 0x8000, 0x4000 and 0x2000 of the flag. For example, 0x4900 becomes 0x900. A
    // missing node gives -1, which never matches an expected flag.
    return node ? node->m_MetaFlag & ~0xE000 : -1;
}

std::string TypeOf(const TypeTree& root, const char* path)
{
    const TypeTree* node = FindTypeTreeChildByPath(root, path);
    // "<missing>" stands in for an absent path, so tests can compare it like any other type name.
    return node ? node->m_Type : std::string("<missing>");
}

// Maps every instance ID it is handed through a table (unknown IDs stay).
class TableRemap : public GenerateIDFunctor
{
public:
    std::map<int, int> table;
    // Every ID passed in, in call order and with repeats kept, whether or not the table maps it.
    std::vector<int> visited;
    int GenerateID(int instanceID, int) override
    {
        visited.push_back(instanceID);
        auto found = table.find(instanceID);
        // IDs not in the table are returned unchanged.
        return found == table.end() ? instanceID : found->second;
    }
};

class ScriptFieldTest : public ScriptTest
{
protected:
    // The game object is named after the class, and the script is added to it.
    MonoBehaviour& Make(const char* className) { return *AddScript(MakeGameObject(className), className); }

    std::string Call(MonoBehaviour& behaviour, const char* method)
    {
        // The method is looked up on the instance's own class by name, and must take no
        // parameters.
        MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(behaviour.GetInstance()), method, 0);
        EXPECT_NE(found, nullptr) << method;
        MonoObject* result =
            found ? CallMonoMethod(nullptr, behaviour.GetInstance(), found, nullptr, &behaviour) : nullptr;
        return MonoStringToStdString(reinterpret_cast<MonoString*>(result));
    }

    void CallProbe(const char* method, MonoBehaviour& behaviour, int value = -1)
    {
        // A parameter count of -1 matches any count. The argument array always passes the instance
        // and an int, which defaults to -1.
        MonoMethod* found = mono_class_get_method_from_name(GetScriptTestClass("FieldProbe"), method, -1);
        ASSERT_NE(found, nullptr) << method;
        void* arguments[] = {behaviour.GetInstance(), &value};
        CallStaticMonoMethod(found, arguments);
    }

    std::string CallProbeText(const char* method, MonoBehaviour& behaviour)
    {
        // Looks for the one-parameter overload. Unlike CallProbe, there is no check that it
        // exists.
        MonoMethod* found = mono_class_get_method_from_name(GetScriptTestClass("FieldProbe"), method, 1);
        void* arguments[] = {behaviour.GetInstance()};
        return MonoStringToStdString(reinterpret_cast<MonoString*>(CallStaticMonoMethod(found, arguments)));
    }

    // The bytes the script's fields add after the engine data.
    std::vector<unsigned char> FieldBytes(MonoBehaviour& behaviour)
    {
        std::vector<unsigned char> all = WriteObject(behaviour);
        // StartPlain's serialised size is treated as the engine part. The split assumes the engine
        // data comes first and has the same size for both scripts. Each call adds another game
        // object.
        MonoBehaviour& bare = Make("StartPlain");
        size_t engine = WriteObject(bare).size();
        return std::vector<unsigned char>(all.begin() + static_cast<long>(engine), all.end());
    }
};
} // namespace

TEST_F(ScriptFieldTest, FieldsAreSelectedByAccessAndAttributes)
{
    LogCapture capture;
    TypeTree tree;
    GenerateTypeTree(Make("FieldSelection"), tree);
    std::vector<std::string> stored;
    for (const TypeTree& child : tree.m_Children)
        stored.push_back(child.m_Name);
    // The engine's own fields come first, then the script fields that are kept, in declaration
    // order.
    const std::vector<std::string> kExpected = {"m_GameObject", "m_Enabled", "m_Script", "m_Name",
                                                "kept",         "shown",     "last"};
    EXPECT_EQ(stored, kExpected);
    // A field of an unsupported enum type is logged and left out of the tree.
    EXPECT_TRUE(capture.Contains("Unsupported enum type: unsupported"));

    // Each class's private fields follow that class's own attribute; base fields come first.
    TypeTree derived;
    GenerateTypeTree(Make("PrivateDerived"), derived);
    std::string order;
    for (const TypeTree& child : derived.m_Children)
        order += child.m_Name + " ";
    // Base class fields come before derived ones. The private fields of the base class are stored
    // because of that class's own attribute.
    EXPECT_NE(order.find("basePrivate baseProtected derivedPublic"), std::string::npos) << order;
    // The derived class's private field lacks the attribute, so it is not stored even though its
    // base's private fields are.
    EXPECT_EQ(order.find("derivedPrivate"), std::string::npos) << order;
}

TEST_F(ScriptFieldTest, TypeTreeNamesTypesAndFlagsOfEachKind)
{
    TypeTree tree;
    GenerateTypeTree(Make("AllKinds"), tree);
    struct Case
    {
        const char* path;
        const char* type;
        int flags;
    };
    // "flag", "small" and the "flags" list carry 0x900, and every other entry carries 0x800.
    const Case kCases[] = {
        {"flag", "UInt8", 0x900},
        {"small", "UInt8", 0x900},
        {"byteEnum", "UInt8", 0x800},
        {"number", "int", 0x800},
        {"intEnum", "int", 0x800},
        {"precise", "double", 0x800},
        {"text", "string", 0x800},
        {"v3", "Vector3f", 0x800},
        {"area", "Rectf", 0x800},
        {"matrix", "Matrix4x4f", 0x800},
        {"tint", "ColorRGBA", 0x800},
        {"mask", "BitField", 0x800},
        {"mask.m_Bits", "UInt32", 0x800},
        {"target", "PPtr<$Transform>", 0x800},
        {"other", "PPtr<$AllKinds>", 0x800},
        {"inner", "InnerValues", 0x800},
        {"inner.label", "string", 0x800},
        {"ints", "vector", 0x800},
        {"ints.Array.data", "int", 0x800},
        {"flags", "vector", 0x900},
        {"targets.Array.data", "PPtr<$Transform>", 0x800},
        {"inners", "InnerValues", 0x800},
        {"inners.Array.data", "Generic Mono", 0x800},
        {"inners.Array.data.value", "int", 0x800},
        {"points.Array.data", "Vector3f", 0x800},
    };
    for (const Case& c : kCases)
    {
        const TypeTree* node = FindTypeTreeChildByPath(tree, c.path);
        EXPECT_EQ(TypeOf(tree, c.path), c.type) << c.path;
        EXPECT_EQ(FlagsOf(node), c.flags) << c.path;
    }
    // A double occupies eight bytes in the tree.
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "precise")->m_ByteSize, 8);
    // The raw flag, unmasked, still keeps the alignment bit after a one-byte field.
    EXPECT_NE(FindTypeTreeChildByPath(tree, "flag")->m_MetaFlag & 0x4000, 0) << "a byte is followed by alignment";
}

TEST_F(ScriptFieldTest, BoolIsOneBytePaddedAndDoubleIsEightRawBytes)
{
    std::vector<unsigned char> bytes = FieldBytes(Make("BoolThenDouble"));
    // The bool is padded to four bytes, the double takes eight raw bytes and the int takes four: 4
    // + 8 + 4 = 16.
    ASSERT_EQ(bytes.size(), 16u);
    const unsigned char kFlag[] = {1, 0, 0, 0};
    EXPECT_EQ(memcmp(bytes.data(), kFlag, 4), 0);
    double precise = 0;
    memcpy(&precise, bytes.data() + 4, 8);
    EXPECT_EQ(precise, 2.5);
    int after = 0;
    memcpy(&after, bytes.data() + 12, 4);
    EXPECT_EQ(after, 9);
}

TEST_F(ScriptFieldTest, ListAndArrayStoreTheSameBytesAndTheListCountNotItsCapacity)
{
    MonoBehaviour& list = Make("IntList");
    MonoBehaviour& array = Make("IntArray");
    CallProbe("SetList", list, 5);
    CallProbe("SetArray", array, 5);
    // The result is count|capacity: five elements held in room for eight.
    EXPECT_EQ(CallProbeText("DescribeList", list), "5|8");
    std::vector<unsigned char> listBytes = FieldBytes(list);
    EXPECT_EQ(listBytes, FieldBytes(array));
    // Only the count is stored, never the capacity: a 4-byte count + 5 × 4-byte ints = 24 bytes,
    // the same as the array.
    EXPECT_EQ(listBytes.size(), 4u + 5u * 4u);

    TypeTree listTree, arrayTree;
    GenerateTypeTree(list, listTree);
    GenerateTypeTree(array, arrayTree);
    // The list and the array produce identical type tree nodes.
    EXPECT_EQ(FindTypeTreeChildByPath(listTree, "values")->DebugPrint(),
              FindTypeTreeChildByPath(arrayTree, "values")->DebugPrint());

    MonoBehaviour& read = Make("IntList");
    std::vector<unsigned char> all = WriteObject(list);
    EXPECT_EQ(ReadObject(read, all), static_cast<int>(all.size()));
    // Reading back sizes the list to its count, so the capacity drops from 8 to 5.
    EXPECT_EQ(CallProbeText("DescribeList", read), "5|5");
}

TEST_F(ScriptFieldTest, EveryKindRoundTripsThroughWriteAndRead)
{
    MonoBehaviour& written = Make("AllKinds");
    CallProbe("Fill", written);
    EXPECT_EQ(Call(written, "Describe"),
              "True,200,High,-7,Large,0.5,0.33333333333333331,h\xC3\xA9llo,null,12,345,9,3,0.707106769,2,0.75,32,"
              "True,True,42,1 2 3,2:5,3:True,3:''ccc,2:TrueTrue,2:null,1:1,1:listed");

    std::vector<unsigned char> bytes = WriteObject(written);
    // Writing made the null element of the nested array a new object.
    std::string expected = Call(written, "Describe");
    // The element that was null is now an object, so the text is taken again after writing and not
    // from the first Describe.
    EXPECT_NE(expected.find(",2:in,"), std::string::npos) << expected;
    MonoBehaviour& read = *AddScript(*written.GetGameObjectPtr(), "AllKinds");
    EXPECT_EQ(ReadObject(read, bytes), static_cast<int>(bytes.size()));
    // A null string is stored empty and reads back as an empty string, never null.
    std::string described = Call(read, "Describe");
    // The null string is the only ",null," in the text, and 6 is that token's length.
    expected.replace(expected.find(",null,"), 6, ",'',");
    EXPECT_EQ(described, expected);
    // Once nulls have been replaced, writing again must give the exact same bytes.
    EXPECT_EQ(WriteObject(read), bytes) << "a second write gives the same bytes";
}

TEST_F(ScriptFieldTest, WritingReplacesNullNestedObjectsAndListsWithNewEmptyOnes)
{
    MonoBehaviour& holders = Make("EmptyHolders");
    // All five holders start out null.
    EXPECT_EQ(Call(holders, "Describe"), "null|null|null|null|null");
    WriteObject(holders);
    // Writing filled three of them and left two null.
    EXPECT_EQ(Call(holders, "Describe"), "5|0|null|null|0");

    TableRemap remap;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&remap);
    // This transfer writes back and makes one more null field (the reference array) empty. The int
    // array stays null.
    holders.VirtualRedirectTransfer(transfer);
    // A remap that writes back gives a null reference array an empty one; a null int array stays null.
    EXPECT_EQ(Call(holders, "Describe"), "5|0|null|0|0");
}

TEST_F(ScriptFieldTest, NestingStopsAtDepthEight)
{
    MonoBehaviour& deep = Make("DeepNesting");
    TypeTree tree;
    GenerateTypeTree(deep, tree);
    std::string path = "root";
    // Each of the eight levels must store its int and skip the field that has its own type.
    for (int level = 1; level <= 8; ++level)
    {
        EXPECT_EQ(TypeOf(tree, (path + ".value").c_str()), "int") << path;
        EXPECT_EQ(FindTypeTreeChildByPath(tree, (path + ".self").c_str()), nullptr) << "own type is skipped";
        path += ".next";
    }
    // Level 8 stores its int but not its "tail" field. After the loop, path names a ninth level,
    // and that level is missing too.
    EXPECT_EQ(TypeOf(tree, "root.next.next.next.next.next.next.next.tail"), "<missing>");
    EXPECT_EQ(TypeOf(tree, path.c_str()), "<missing>");
    // The behaviour's own field after the deep chain is still stored, which gives 8 + 1 ints = 36
    // bytes.
    EXPECT_EQ(TypeOf(tree, "after"), "int");
    // Levels 1 to 8 hold one int each, then the behaviour's own int.
    EXPECT_EQ(FieldBytes(deep).size(), 9u * 4u);
}

TEST_F(ScriptFieldTest, RemapVisitsReferencesAndWritesBack)
{
    MonoBehaviour& holder = Make("ReferenceHolder");
    GameObject& first = MakeGameObject("First");
    GameObject& second = MakeGameObject("Second");
    Transform* from = FindComponentOfClass<Transform>(first);
    Transform* to = FindComponentOfClass<Transform>(second);
    // The field is set directly to the wrapper of the first Transform, so the remap below has a
    // reference to visit.
    MonoClassField* single = mono_class_get_field_from_name(mono_object_get_class(holder.GetInstance()), "single");
    MonoObject* wrapper = GetManagedWrapper(from);
    mono_field_set_value(holder.GetInstance(), single, wrapper);

    TableRemap remap;
    // Only the first Transform's ID is mapped, and it is mapped to the second one's.
    remap.table[from->GetInstanceID()] = to->GetInstanceID();
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&remap);
    holder.VirtualRedirectTransfer(transfer);
    EXPECT_NE(std::find(remap.visited.begin(), remap.visited.end(), from->GetInstanceID()), remap.visited.end());
    // Writing back points the field at the second object, so Describe now reports "Second".
    EXPECT_EQ(Call(holder, "Describe"), "Second|0|null");
}

TEST_F(ScriptFieldTest, LongScriptClassNamesMakeWholeReferenceTypeNames)
{
    const char* name = "AVeryLongScriptClassNameThatGoesOnAndOnWellPastTheOneHundredAndTwentyCharactersAFixedBufferWoul"
                       "dHoldInTheEngine";
    TypeTree tree;
    GenerateTypeTree(Make(name), tree);
    // The reference type name holds the whole class name with nothing cut off.
    EXPECT_EQ(TypeOf(tree, "self"), std::string("PPtr<$") + name + ">");
}

TEST_F(ScriptFieldTest, DamagedFieldDataKeepsDefaultsAndStaysInsideTheObject)
{
    MonoBehaviour& written = Make("AllKinds");
    CallProbe("Fill", written);
    std::vector<unsigned char> good = WriteObject(written);
    // What a transfer leaves in a new object: its nested object and lists made, nothing else changed.
    MonoBehaviour& untouched = Make("AllKinds");
    // A transfer is run first so that fresh shows the nested object and the lists as a read would
    // leave them.
    WriteObject(untouched);
    std::string fresh = Call(untouched, "Describe");

    // Every truncation and a huge count at every position: nothing reads past the data, no crash.
    for (size_t length = 0; length < good.size(); length += 3)
    {
        LogCapture capture;
        MonoBehaviour& read = Make("AllKinds");
        // Truncations are tried every three bytes from empty up to one byte short. The test passes
        // as long as reading returns.
        std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(length));
        ReadObject(read, cut);
    }
    for (size_t at = 0; at + 4 <= good.size(); at += 4)
    {
        LogCapture capture;
        std::vector<unsigned char> damaged = good;
        // An oversized count is written at each four-byte boundary in turn.
        const int kHuge = 0x7FFFFFF0;
        memcpy(damaged.data() + at, &kHuge, 4);
        MonoBehaviour& read = Make("AllKinds");
        ReadObject(read, damaged);
    }

    // Data that ends after the first two fields (a bool and a byte, four bytes each): reported, and every field
    // from there on keeps its default.
    std::vector<unsigned char> fieldsOnly = FieldBytes(written);
    // The engine's byte count is the whole object minus the script fields.
    size_t engine = good.size() - fieldsOnly.size();
    LogCapture capture;
    MonoBehaviour& read = Make("AllKinds");
    // 8 bytes past the engine data covers the bool and the byte, four bytes each, and nothing
    // more.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<long>(engine + 8));
    ReadObject(read, truncated);
    EXPECT_TRUE(capture.Contains("corrupted")) << capture.Console();
    // The first two values come from the data. The rest of the text is fresh from just after its
    // second comma. For example, "A,B,C,..." keeps "C,...".
    EXPECT_EQ(Call(read, "Describe"), "True,200," + fresh.substr(fresh.find(',', fresh.find(',') + 1) + 1));
}

TEST_F(ScriptFieldTest, AnimationCurveFieldsStoreKeysAndWrapModes)
{
    MonoBehaviour& holder = Make("CurveHolder");
    // Before any transfer the curve is null and the int after it is 7.
    EXPECT_EQ(Call(holder, "Describe"), "null|7");
    TypeTree tree;
    GenerateTypeTree(holder, tree);
    EXPECT_EQ(TypeOf(tree, "curve"), "AnimationCurve");
    EXPECT_EQ(TypeOf(tree, "curve.m_Curve"), "vector");
    EXPECT_EQ(TypeOf(tree, "curve.m_PostInfinity"), "int");
    EXPECT_EQ(TypeOf(tree, "after"), "int");
    // Any transfer gives a null curve field a new empty curve.
    EXPECT_EQ(Call(holder, "Describe").substr(0, 4), "0|0|");

    Call(holder, "Fill");
    const std::string filled = Call(holder, "Describe");
    // 2 keys, post-infinity 3, wrap mode Loop and the int 9. The same text must survive a round
    // trip and a second write.
    EXPECT_EQ(filled, "2|3|Loop|9");
    std::vector<unsigned char> bytes = WriteObject(holder);
    MonoBehaviour& read = Make("CurveHolder");
    EXPECT_EQ(ReadObject(read, bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(Call(read, "Describe"), filled);
    EXPECT_EQ(WriteObject(read), bytes);

    // Data cut inside the curve's keys: reported, and the curve keeps what it held.
    LogCapture capture;
    // Cutting 16 bytes from the end leaves the curve's data incomplete.
    std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 16);
    ReadObject(read, cut);
    EXPECT_TRUE(capture.Contains("corrupted")) << capture.Console();
    // The failed read leaves the curve's earlier keys and wrap modes in place.
    EXPECT_EQ(Call(read, "Describe"), filled);
}
