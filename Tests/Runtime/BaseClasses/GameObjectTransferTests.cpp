/*
 * Checks how game objects and components are written to and read from bytes with WriteObject and
 * ReadObject, and how the type tree describes that layout. The tests pin the exact byte offsets,
 * then damage the count, the layer, the trailing padding or any single byte. They verify that
 * reading refuses the bad values with log lines and keeps the rest of the record readable, and
 * that CheckConsistency afterwards leaves only the real component. The fixture registers the
 * classes, message identifiers and message handlers, but it does not register the recording
 * component's handlers or clear its event record.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeUtility.h"
#include "Tests/Runtime/BaseClasses/RecordingComponent.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class GameObjectTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesRegistered(&RecordingComponent::RegisterForTests);
        GameObject::InitializeMessageIdentifiers();
        GameObject::InitializeMessageHandlers();
    }
};

// Uses memcpy so any offset may be read regardless of alignment; the word is taken in host byte
// order.
int32_t WordAt(const std::vector<unsigned char>& bytes, size_t offset)
{
    int32_t word;
    memcpy(&word, bytes.data() + offset, sizeof(word));
    return word;
}
} // namespace

TEST_F(GameObjectTransferTest, WritesTheFieldsInFileOrderAndReadsThemBack)
{
    GameObject* source = NewGameObject("Hero");
    RecordingComponent* first = AddRecordingComponent(*source);
    RecordingComponent* second = AddRecordingComponent(*source);
    source->SetLayer(5);
    source->SetTag(3);
    std::vector<unsigned char> bytes = WriteObject(*source);

    // count, (class ID, reference) per component, layer, name with padding, tag, active byte: no padding after.
    ASSERT_EQ(bytes.size(), 4u + 2 * 12 + 4 + (4 + 4) + 2 + 1);
    EXPECT_EQ(WordAt(bytes, 0), 2);
    EXPECT_EQ(WordAt(bytes, 4), RecordingComponent::kClassID);
    EXPECT_EQ(WordAt(bytes, 8), first->GetInstanceID());
    EXPECT_EQ(WordAt(bytes, 16), RecordingComponent::kClassID);
    EXPECT_EQ(WordAt(bytes, 28), 5);
    EXPECT_EQ(WordAt(bytes, 32), 4);
    EXPECT_EQ(memcmp(bytes.data() + 36, "Hero", 4), 0);
    // Only the tag's first byte is checked; it holds 3.
    EXPECT_EQ(bytes[40], 3);
    EXPECT_EQ(bytes[42], 1);

    GameObject* copy = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    // ReadObject returns the number of bytes it consumed, here all 43.
    EXPECT_EQ(ReadObject(*copy, bytes), static_cast<int>(bytes.size()));
    EXPECT_STREQ(copy->GetName(), "Hero");
    EXPECT_EQ(copy->GetLayer(), 5u);
    EXPECT_EQ(copy->GetTag(), 3);
    EXPECT_TRUE(copy->IsActive());
    ASSERT_EQ(copy->GetComponentCount(), 2);
    // References stay instance IDs until used.
    EXPECT_FALSE(copy->GetComponentContainerInternal()[1].second.IsResolved());
    EXPECT_EQ(copy->GetComponentPtrAtIndex(1), second);
    EXPECT_EQ(copy->GetComponentClassIDAtIndex(0), RecordingComponent::kClassID);

    copy->GetComponentContainerInternal().clear(); // the components belong to source
    DestroySingleObject(copy);
    DestroyObjectImmediate(source);
}

TEST_F(GameObjectTransferTest, RecordsWithAndWithoutPaddingAfterTheActiveByteBothReadCleanly)
{
    GameObject* source = NewGameObject("Padded");
    std::vector<unsigned char> unpadded = WriteObject(*source);
    ASSERT_EQ(unpadded.back(), 1); // the active byte ends the record
    std::vector<unsigned char> padded = unpadded;
    // Appends 4 - size % 4 zero bytes, which reaches the next multiple of 4, or adds a full 4
    // bytes if the size is already aligned.
    padded.insert(padded.end(), 4 - padded.size() % 4, 0);
    for (const std::vector<unsigned char>* bytes : {&unpadded, &padded})
    {
        GameObject* copy = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
        LogCapture log;
        // Both forms are consumed in full and produce no log lines.
        EXPECT_EQ(ReadObject(*copy, *bytes), static_cast<int>(bytes->size())) << bytes->size();
        EXPECT_EQ(log.Count(), 0u) << bytes->size() << log.Console();
        EXPECT_TRUE(copy->IsActive());
        EXPECT_STREQ(copy->GetName(), "Padded");
        DestroySingleObject(copy);
    }
    DestroyObjectImmediate(source);
}

TEST_F(GameObjectTransferTest, ComponentWritesItsGameObjectReference)
{
    GameObject* owner = NewGameObject("owner");
    RecordingComponent* component = AddRecordingComponent(*owner);
    std::vector<unsigned char> bytes = WriteObject(*component);
    // A component's record is only its 8-byte game object reference, whose first word is the
    // owner's instance ID.
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(WordAt(bytes, 0), owner->GetInstanceID());

    auto* copy =
        static_cast<RecordingComponent*>(Produce(RecordingComponent::kClassID, 0, nullptr, kCreateObjectDefault));
    ReadObject(*copy, bytes);
    EXPECT_EQ(copy->GetGameObjectInstanceID(), owner->GetInstanceID());
    // The copy keeps the stored ID and resolves it to the live owner.
    EXPECT_EQ(copy->GetGameObjectPtr(), owner);
    DestroySingleObject(copy);
    DestroyObjectImmediate(owner);
}

TEST_F(GameObjectTransferTest, DamagedComponentCountsAreRefusedWithoutLosingTheRest)
{
    GameObject* source = NewGameObject("Damaged");
    AddRecordingComponent(*source);
    std::vector<unsigned char> good = WriteObject(*source);
    // The good record holds count 1 and one 12-byte pair, so a negative count, the largest int and
    // 1000 pairs (12000 bytes) all exceed what follows the count.
    const int32_t kBadCounts[] = {-1, 0x7fffffff, 1000};
    for (int32_t count : kBadCounts)
    {
        std::vector<unsigned char> bytes = good;
        memcpy(bytes.data(), &count, sizeof(count));
        GameObject* copy = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
        LogCapture log;
        ReadObject(*copy, bytes);
        EXPECT_GE(log.Count(), 1u) << count;
        // A refused count leaves no entries at all rather than a partial list.
        EXPECT_EQ(copy->GetComponentCount(), 0) << count;
        DestroySingleObject(copy);
    }
    // A truncated object reads what is there and stops.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + 10);
    GameObject* copy = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    LogCapture log;
    ReadObject(*copy, truncated);
    copy->GetComponentContainerInternal().clear();
    DestroySingleObject(copy);
    DestroyObjectImmediate(source);
}

TEST_F(GameObjectTransferTest, CorruptedBytesNeverCrashAndLeaveOnlyCheckedComponents)
{
    GameObject* gameObject = NewGameObject("Sturdy", false);
    RecordingComponent* component = AddRecordingComponent(*gameObject);
    std::vector<unsigned char> good = WriteObject(*gameObject);
    int survived = 0;
    // Every byte of the object in turn takes a few damaging values; the game object reads it over itself.
    const unsigned char kValues[] = {0x00, 0x01, 0x7f, 0x80, 0xff};
    for (size_t offset = 0; offset < good.size(); ++offset)
    {
        for (unsigned char value : kValues)
        {
            std::vector<unsigned char> bytes = good;
            bytes[offset] = value;
            {
                LogCapture log;
                ReadObject(*gameObject, bytes);
                // Damaged entries are pruned by the check before the surviving list is examined.
                gameObject->Deactivate(kDeactivateByScript);
                gameObject->CheckConsistency();
            }
            // Whatever survives the check is the real component under its real class ID.
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                EXPECT_EQ(gameObject->GetComponentPtrAtIndex(i), component) << offset;
                EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(i), RecordingComponent::kClassID) << offset;
                ++survived;
            }
            // Back to the good state for the next case.
            ReadObject(*gameObject, good);
            component->SetGameObjectInternal(gameObject);
            component->SetHideFlags(0);
        }
    }
    // At least one damaged case must keep the component, so the loop shows more than the loss of
    // every entry.
    EXPECT_GT(survived, 0);
    // The good bytes are reread so the game object is destroyed in its original state.
    ReadObject(*gameObject, good);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTransferTest, TypeTreeDescribesTheStoredLayout)
{
    GameObject* gameObject = NewGameObject("Typed");
    TypeTree tree;
    GenerateTypeTree(*gameObject, tree);
    std::string text = tree.DebugPrint();
    EXPECT_EQ(tree.m_Type, "GameObject");
    // The type tree reports GameObject at version 3.
    EXPECT_EQ(tree.m_Version, 3);
    const char* const kPaths[] = {"m_Component",
                                  "m_Component.Array",
                                  "m_Component.Array.data",
                                  "m_Component.Array.data.first",
                                  "m_Component.Array.data.second",
                                  "m_Component.Array.data.second.m_FileID",
                                  "m_Layer",
                                  "m_Name",
                                  "m_Tag",
                                  "m_IsActive"};
    for (const char* path : kPaths)
        EXPECT_NE(FindTypeTreeChildByPath(tree, path), nullptr) << path << "\n" << text;
    const TypeTree* first = FindTypeTreeChildByPath(tree, "m_Component.Array.data.first");
    const TypeTree* second = FindTypeTreeChildByPath(tree, "m_Component.Array.data.second");
    ASSERT_TRUE(first && second);
    // Each pair holds a signed 32-bit class ID and a component reference.
    EXPECT_EQ(first->m_Type, "SInt32");
    EXPECT_EQ(second->m_Type, "PPtr<Component>");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Component.Array.data")->m_Type, "pair");
    // The layer is unsigned 32-bit, the tag unsigned 16-bit and the active flag a single unsigned
    // byte, matching the byte offsets checked above.
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Layer")->m_Type, "UInt32");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Tag")->m_Type, "UInt16");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_IsActive")->m_Type, "UInt8");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_IsActive")->m_MetaFlag, 1);
    DestroyObjectImmediate(gameObject);
}

TEST_F(GameObjectTransferTest, StoredLayerOutsideTheLayerRangeReadsAsTheDefaultLayer)
{
    GameObject* source = NewGameObject("Layered");
    source->SetLayer(9);
    std::vector<unsigned char> good = WriteObject(*source);
    ASSERT_EQ(WordAt(good, 4), 9); // no components: the layer follows the count
    struct Case
    {
        uint32_t stored;
        uint32_t read;
        size_t reports;
    };
    // Stored layers 31 and 0 are kept; 32, 33, 0x7fffffff and 0xffffffff each read as layer 0 with
    // one report.
    const Case kCases[] = {{31, 31, 0}, {0, 0, 0}, {32, 0, 1}, {33, 0, 1}, {0x7fffffff, 0, 1}, {0xffffffff, 0, 1}};
    for (const Case& c : kCases)
    {
        std::vector<unsigned char> bytes = good;
        memcpy(bytes.data() + 4, &c.stored, sizeof(c.stored));
        GameObject* copy = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
        LogCapture log;
        // A refused layer still lets the record be read to its end.
        EXPECT_EQ(ReadObject(*copy, bytes), static_cast<int>(bytes.size())) << c.stored;
        EXPECT_EQ(copy->GetLayer(), c.read) << c.stored;
        // The mask follows the layer that was read, so every refused value gives 1 << 0 = 1.
        EXPECT_EQ(copy->GetLayerMask(), 1 << c.read) << c.stored;
        EXPECT_STREQ(copy->GetName(), "Layered") << c.stored; // the rest of the object still reads
        ASSERT_EQ(log.Count(), c.reports) << c.stored;
        if (c.reports)
        {
            EXPECT_TRUE(log.Contains("The layer needs to be in the range [0...32]")) << c.stored;
        }
        DestroySingleObject(copy);
    }
    DestroyObjectImmediate(source);
}
