/*
 * Checks how pointer transfers treat references. A lazy object pointer must write, read, remap and
 * appear in the type tree as an eight-byte reference. The ID collector follows only strong
 * references and stops on a cycle. The vector-map remapper rewrites, keeps or clears each
 * reference according to its transfer flags and the map's options. LinkedAsset supplies one
 * reference per flag and routes every transfer kind through one template Transfer.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/RemapFunctorVectorMap.h"
#include "Runtime/Serialize/TransferLazyObjectPtr.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
// A text asset with two references, one strong (followed by the collector) and one weak.
class LinkedAsset : public TextAsset
{
public:
    LinkedAsset(BaseAllocator* allocator, ObjectCreationMode mode) : TextAsset(allocator, mode) {}
    // Each transfer kind is forwarded to the one template, so every kind sees the same four fields
    // in the same order.
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override { Transfer(transfer); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TextAsset::Transfer(transfer);
        // Each field carries a different flag: the collector follows m_Strong, m_Weak has no flag,
        // m_Cleared is emptied when remapped, and m_Kept is left alone by remapping, as the tests
        // below show.
        transfer.Transfer(m_Strong, "m_Strong", kStrongPPtrMask);
        transfer.Transfer(m_Weak, "m_Weak");
        transfer.Transfer(m_Cleared, "m_Cleared", kClearOnRemapMask);
        transfer.Transfer(m_Kept, "m_Kept", kNoRemapMask);
    }

    PPtr<NamedObject> m_Strong;
    PPtr<NamedObject> m_Weak;
    PPtr<NamedObject> m_Cleared;
    PPtr<NamedObject> m_Kept;
};

// A plain struct rather than an Object, so the transfers can be run on it directly under the name
// "Base".
struct LazyHolder
{
    LazyObjectPtr m_GameObject;
    static const char* GetTypeString() { return "LazyHolder"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferLazyObjectPtr(transfer, m_GameObject, "m_GameObject", "PPtr<GameObject>", kStrongPPtrMask);
    }
};

// Remap functor that maps every ID to 40, whatever the source ID or flags.
struct RemapTo : GenerateIDFunctor
{
    int GenerateID(int, int) override { return 40; }
};
} // namespace

TEST(Remap, LazyObjectPointerTransfersAsReference)
{
    TextAsset* target = CreateTestObject<TextAsset>();
    LazyHolder holder;
    holder.m_GameObject.SetObject(target);
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache);
    writer.Transfer(holder, "Base");
    // The lazy pointer is written as eight bytes, the same size the type tree reports below.
    EXPECT_EQ(writer.CompleteWriting(), 8);

    LazyHolder copy;
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, 8);
    reader.Transfer(copy, "Base");
    reader.EndRead();
    // Reading restores the instance ID but leaves the pointer unresolved.
    EXPECT_FALSE(copy.m_GameObject.IsResolved());
    EXPECT_EQ(copy.m_GameObject.GetInstanceID(), target->GetInstanceID());

    RemapTo functor;
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    remap.Transfer(holder, "Base");
    EXPECT_EQ(holder.m_GameObject.GetInstanceID(), 40);
    EXPECT_EQ(holder.m_GameObject.GetWord(), 41U);

    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, &holder, sizeof(holder));
    typeTree.Transfer(holder, "Base");
    ASSERT_EQ(tree.m_Children.size(), 1U);
    EXPECT_EQ(tree.m_Children.front().m_Type, "PPtr<GameObject>");
    EXPECT_EQ(tree.m_Children.front().m_ByteSize, 8);
    DestroySingleObject(target);
}

TEST(Remap, CollectorFollowsStrongReferencesOncePerObject)
{
    LinkedAsset* a = CreateTestObject<LinkedAsset>();
    LinkedAsset* b = CreateTestObject<LinkedAsset>();
    LinkedAsset* c = CreateTestObject<LinkedAsset>();
    a->m_Strong = b;
    b->m_Strong = a; // a cycle
    a->m_Weak = c;   // not followed

    std::set<int> alone;
    // c has no strong reference, so the collected set holds only c itself.
    CollectPPtrs(*c, alone);
    EXPECT_EQ(alone, std::set<int>{c->GetInstanceID()});

    std::set<int> ids;
    // The a and b cycle ends because each object is collected once, and c, reached only through
    // m_Weak, is left out.
    CollectPPtrs(*a, ids);
    EXPECT_EQ(ids, (std::set<int>{a->GetInstanceID(), b->GetInstanceID()}));
    DestroySingleObject(a);
    DestroySingleObject(b);
    DestroySingleObject(c);
}

TEST(Remap, VectorMapRewritesReferencesByFlagsAndOptions)
{
    LinkedAsset* a = CreateTestObject<LinkedAsset>();
    LinkedAsset* b = CreateTestObject<LinkedAsset>();
    LinkedAsset* copy = CreateTestObject<LinkedAsset>();
    a->m_Strong = a;
    a->m_Weak = b;
    a->m_Cleared = a;
    a->m_Kept = a;
    RemapFunctorVectorMap::Map map = {{a->GetInstanceID(), copy->GetInstanceID()}};
    // Each pair maps an original ID to its replacement; the map is sorted before the functor is
    // given it.
    std::sort(map.begin(), map.end());
    RemapPPtrsInObject(*a, map, 6);
    // The expected results: the strong reference to a moves to copy, the weak reference to
    // unmapped b is unchanged, the cleared one becomes 0 even though a is mapped, and the kept one
    // still names a.
    EXPECT_EQ(a->m_Strong.GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(a->m_Weak.GetInstanceID(), b->GetInstanceID());
    EXPECT_EQ(a->m_Cleared.GetInstanceID(), 0);
    EXPECT_EQ(a->m_Kept.GetInstanceID(), a->GetInstanceID());

    // With kReadWriteFromSerializedFile an unmapped ID becomes 0 whatever the flags. Without it,
    // an unmapped ID stays unless kClearIfNotInMapMask is set.
    RemapFunctorVectorMap strict(map, kReadWriteFromSerializedFile);
    EXPECT_EQ(strict.GenerateID(b->GetInstanceID(), 0), 0);
    EXPECT_EQ(strict.GenerateID(b->GetInstanceID(), kClearIfNotInMapMask), 0);
    RemapFunctorVectorMap plain(map, 0);
    EXPECT_EQ(plain.GenerateID(b->GetInstanceID(), 0), b->GetInstanceID());
    EXPECT_EQ(plain.GenerateID(b->GetInstanceID(), kClearIfNotInMapMask), 0);
    // A mapped ID is still returned under kClearOnRemapMask, so the emptying of m_Cleared above
    // does not come from this lookup.
    EXPECT_EQ(plain.GenerateID(a->GetInstanceID(), kClearOnRemapMask), copy->GetInstanceID());
    DestroySingleObject(a);
    DestroySingleObject(b);
    DestroySingleObject(copy);
}
