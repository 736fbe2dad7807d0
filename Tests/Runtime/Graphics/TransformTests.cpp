/*
 * Tests Transform hierarchies built on real GameObjects: scale classification, world matrices and
 * their cache, change messages and their masks, parenting and child lists, path lookups, rotation
 * helpers, repair of damaged loaded links, binary transfer, type trees, remapping and wake-up
 * after load. Change messages are caught by registering RecordTransformChanged for one listener
 * component class. It appends the receiver's game object name and the int payload to a static
 * list, which SetUp and Make clear. TransformTest::Make builds every node and TearDown destroys
 * them in reverse. WriteObject and ReadObject round-trip an object through the binary transfer in
 * memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/ObjectAwakeQueue.h"
#include "Runtime/Serialize/RemapFunctorVectorMap.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A component class that listens to "OnTransformChanged" in these tests; any concrete component will do.
const int kListenerClassID = ClassID(Light);

// One received change message: the listening game object's name and the int carried by the
// message.
struct Heard
{
    std::string gameObject;
    int mask;
};
// A function-local static, shared by the callback and the tests, that exists from its first use.
std::vector<Heard>& HeardMessages()
{
    static std::vector<Heard> heard;
    return heard;
}

// The cast relies on the callback being registered only for the listener component class.
void RecordTransformChanged(Object* receiver, int, MessageData& data)
{
    Component* component = static_cast<Component*>(receiver);
    HeardMessages().push_back({component->GetName(), data.GetInt()});
}

// The flag makes later calls return at once. Classes are registered before the registry is
// initialized, and the callback is registered after the message identifiers and before the message
// handlers are set up.
void SetUpEngineOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    GameObject::InitializeMessageIdentifiers();
    RegisterMessageCallback(kListenerClassID, kOnTransformChanged, &RecordTransformChanged, kMessageParameterInt);
    GameObject::InitializeMessageHandlers();
}

// The bytes of an object written through its binary-write entry point (no file: references stay instance IDs).
std::vector<unsigned char> WriteObject(Object& object)
{
    // Writes into a memory cache. CompleteWriting returns the byte count, which is then copied out
    // from offset 0.
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache, 0);
    object.VirtualRedirectTransfer(writer);
    int length = writer.CompleteWriting();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    cache.DirectRead(bytes.data(), 0, length);
    return bytes;
}

void ReadObject(Object& object, const std::vector<unsigned char>& bytes)
{
    // Fills a fresh cache with the bytes through CachedWriter, then reads the object from offset 0
    // over the whole length.
    BlockMemoryCacher cache;
    CachedWriter fill;
    fill.InitWrite(cache);
    fill.Write(bytes.data(), static_cast<int>(bytes.size()));
    fill.CompleteWriting();
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(bytes.size()), 0);
    object.VirtualRedirectTransfer(reader);
    reader.EndRead();
}

// Approximate vector equality with a default tolerance of 1e-4.
bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4F)
{
    return CompareApproximately(a, b, tolerance);
}
} // namespace

class TransformTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetUpEngineOnce(); }

    void SetUp() override { HeardMessages().clear(); }

    void TearDown() override
    {
        // Destroys in reverse creation order, so components go before the game objects they were
        // added to. The i-- > 0 form also handles an empty list.
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroySingleObject(m_Objects[i]);
    }

    // A game object named name with a Transform (reset, as creation leaves it), under parent when given.
    Transform* Make(const char* name, Transform* parent = nullptr, bool listening = false, bool active = true)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        m_Objects.push_back(gameObject);
        Transform* transform = static_cast<Transform*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
        transform->Reset();
        m_Objects.push_back(transform);
        gameObject->AddComponentInternal(transform);
        if (listening)
        {
            Component* listener = static_cast<Component*>(Produce(kListenerClassID, 0, nullptr, kCreateObjectDefault));
            m_Objects.push_back(listener);
            gameObject->AddComponentInternal(listener);
        }
        // The game object is activated before it is parented.
        if (active)
            gameObject->Activate();
        if (parent)
        {
            EXPECT_TRUE(transform->SetParent(parent, kKeepLocalPlacement));
        }
        // Clears messages caused by creation and parenting, so tests count only their own changes.
        HeardMessages().clear();
        return transform;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(TransformTest, ScaleKindClassifiesTheLocalScale)
{
    struct Case
    {
        Vector3f scale;
        int kind;
    };
    // The rows give 1 for unit scale within a small tolerance: 1.00005 counts as 1, but 1.0002
    // gives 4. Equal components give 2, unequal ones 4, and any negative or zero component gives
    // 12.
    const Case kCases[] = {
        {Vector3f(1, 1, 1), 1},       {Vector3f(1.00005F, 1, 1), 1}, {Vector3f(2, 2, 2), 2},
        {Vector3f(1.0002F, 1, 1), 4}, {Vector3f(1, 2, 1), 4},        {Vector3f(-1, 1, 1), 12},
        {Vector3f(-1, -1, 1), 12},    {Vector3f(0, 0, 0), 12},       {Vector3f(-2, -2, -2), 12},
        {Vector3f(1, 0, 1), 12},
    };
    Transform* t = Make("t");
    for (const Case& c : kCases)
    {
        t->SetLocalScale(c.scale);
        EXPECT_EQ(t->GetScaleKind(), c.kind) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(TransformTest, WorldMatrixTypeCombinesTheChain)
{
    struct Case
    {
        Vector3f rootScale, childScale;
        int type;
    };
    // The type combines both links of the chain. One mirrored axis in the child gives 12 | 1, two
    // mirrored axes give 4 | 1, and one mirror in root and child each drops the 12.
    const Case kCases[] = {
        {Vector3f(1, 1, 1), Vector3f(1, 1, 1), 1},       {Vector3f(1, 1, 1), Vector3f(2, 2, 2), 3},
        {Vector3f(1, 2, 1), Vector3f(2, 2, 2), 4},       {Vector3f(1, 1, 1), Vector3f(1, 2, 1), 5},
        {Vector3f(1, 1, 1), Vector3f(-1, 1, 1), 12 | 1}, {Vector3f(1, 1, 1), Vector3f(-1, -1, 1), 4 | 1},
        {Vector3f(-1, 1, 1), Vector3f(1, -1, 1), 4}, // two mirrors cancel
        {Vector3f(-1, 1, 1), Vector3f(2, 2, 2), 12},
    };
    for (const Case& c : kCases)
    {
        // A fresh root and child for each row, so no row's scale carries into the next.
        Transform* root = Make("root");
        Transform* child = Make("child", root);
        root->SetLocalScale(c.rootScale);
        child->SetLocalScale(c.childScale);
        Matrix4x4f m;
        EXPECT_EQ(child->GetLocalToWorldMatrix(m), c.type)
            << c.rootScale.x << c.rootScale.y << " / " << c.childScale.x << c.childScale.y;
        // The cached answer is the same.
        EXPECT_EQ(child->GetLocalToWorldMatrix(m), c.type);
    }
}

TEST_F(TransformTest, WorldQueriesAgreeWithTheWorldMatrix)
{
    Transform* root = Make("root");
    Transform* middle = Make("middle", root);
    Transform* leaf = Make("leaf", middle);
    // The rotation between the middle's non-uniform scale and the leaf skews the world matrix, so
    // the queries must agree with it on the general path.
    root->SetLocalTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f::yAxis, 0.7F), Vector3f(2, 2, 2));
    middle->SetLocalTRS(Vector3f(-1, 0, 4), AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 0)), 1.1F),
                        Vector3f(1, 3, 0.5F));
    leaf->SetLocalTRS(Vector3f(0, 5, 0), AxisAngleToQuaternion(Vector3f::zAxis, -0.4F), Vector3f(1, 1, 1));

    Matrix4x4f world = leaf->GetLocalToWorldMatrix();
    const Vector3f kPoints[] = {Vector3f::zero, Vector3f(1, -2, 0.5F), Vector3f(10, 0, 0)};
    for (const Vector3f& p : kPoints)
    {
        EXPECT_TRUE(Near(leaf->TransformPoint(p), world.MultiplyPoint3(p)));
        EXPECT_TRUE(Near(leaf->InverseTransformPoint(leaf->TransformPoint(p)), p));
        EXPECT_TRUE(Near(leaf->GetWorldToLocalMatrix().MultiplyPoint3(world.MultiplyPoint3(p)), p));
    }
    EXPECT_TRUE(Near(leaf->GetPosition(), world.GetPosition()));

    Vector3f position;
    Quaternionf rotation;
    leaf->GetPositionAndRotation(position, rotation);
    EXPECT_TRUE(Near(position, leaf->GetPosition()));
    EXPECT_TRUE(CompareApproximately(rotation, leaf->GetRotation()));
    Matrix4x4f noScale = leaf->GetLocalToWorldMatrixNoScale();
    EXPECT_TRUE(CompareApproximately(leaf->GetWorldToLocalMatrixNoScale() * noScale, Matrix4x4f::identity, 1e-4F));
    EXPECT_TRUE(Near(leaf->TransformDirection(Vector3f::xAxis), noScale.MultiplyVector3(Vector3f::xAxis)));
    EXPECT_TRUE(Near(leaf->InverseTransformDirection(leaf->TransformDirection(Vector3f(1, 2, 3))), Vector3f(1, 2, 3)));

    // Rotation-and-scale is the world matrix's upper 3x3; the world scale removes the rotation again.
    Matrix3x3f rs = leaf->GetWorldRotationAndScale();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(rs.Get(r, c), world.Get(r, c), 1e-4F);
    Matrix4x4f uniform;
    float factor = 0.0F;
    // The root's uniform scale of 2 gives 2 with factor 2. The leaf, under the non-uniform middle,
    // gives 5 with factor 1, and its matrix equals the one without scale.
    EXPECT_EQ(root->CalculateTransformWithUniformScale(uniform, factor), 2);
    EXPECT_EQ(factor, 2.0F);
    EXPECT_EQ(leaf->CalculateTransformWithUniformScale(uniform, factor), 5);
    EXPECT_EQ(factor, 1.0F);
    EXPECT_TRUE(CompareApproximately(uniform, noScale, 1e-4F));

    // The non-uniform part times the translation-rotation part gives the world matrix back.
    Matrix4x4f scaleOnly;
    EXPECT_EQ(leaf->CalculateNonUniformScaleMatrix(scaleOnly), 5);
    // The translation and rotation part multiplied by the scale part, in that order, rebuilds the
    // world matrix within 1e-3.
    Matrix4x4f rebuilt = noScale * scaleOnly;
    EXPECT_TRUE(CompareApproximately(rebuilt, world, 1e-3F));
    Matrix4x4f rootScale;
    root->CalculateScaleMatrix(rootScale);
    // The root sits at (1, 2, 3), yet element 13 of its scale matrix is 0.
    EXPECT_NEAR(rootScale.Get(1, 1), 2.0F, 1e-5F);
    EXPECT_EQ(rootScale[13], 0.0F);
}

TEST_F(TransformTest, ZeroScaleInvertsToZeroInsteadOfInfinity)
{
    Transform* t = Make("t");
    t->SetLocalScale(Vector3f(0, 2, 1));
    // Scale (0, 2, 1): the zero axis yields 0 instead of an infinite quotient, y is 4/2 = 2, and z
    // keeps 3.
    Vector3f local = t->InverseTransformPoint(Vector3f(5, 4, 3));
    EXPECT_EQ(local, Vector3f(0, 2, 3));
    Matrix4x4f w2l = t->GetWorldToLocalMatrix();
    EXPECT_TRUE(IsFinite(w2l.MultiplyPoint3(Vector3f(5, 4, 3))));
}

TEST_F(TransformTest, CachedMatrixFollowsEveryChangeAbove)
{
    Transform* root = Make("root");
    Transform* child = Make("child", root);
    child->SetLocalPosition(Vector3f(1, 0, 0));
    EXPECT_EQ(child->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 0, 0));

    root->SetLocalPosition(Vector3f(0, 10, 0));
    // Moving the parent after the child's matrix was cached must still change the child's world
    // position.
    EXPECT_TRUE(Near(child->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 10, 0)));
    // The silent setter sends no message, yet the cached matrices below it still refresh.
    root->SetPositionAndRotationSilently(Vector3f(0, 20, 0), Quaternionf::identity());
    EXPECT_TRUE(Near(child->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 20, 0)));
    EXPECT_TRUE(HeardMessages().empty());
    root->SetLocalScale(Vector3f(3, 3, 3));
    // A root scale of 3 moves the child's local x of 1 to world x 3.
    EXPECT_TRUE(Near(child->GetLocalToWorldMatrix().GetPosition(), Vector3f(3, 20, 0)));
}

TEST_F(TransformTest, SilentMoveReachesEveryCachedDescendant)
{
    // Leaves and inner transforms at several depths, all cached before the root moves.
    Transform* root = Make("root");
    Transform* a = Make("a", root);
    Transform* a1 = Make("a1", a);
    Transform* a1x = Make("a1x", a1);
    Transform* b = Make("b", root);
    Transform* a2 = Make("a2", a);
    // Each node sits 1 along x from its parent, so depth d gives world x = d before the silent
    // move.
    for (Transform* t : {root, a, a1, a1x, b, a2})
        t->SetLocalPosition(Vector3f(1, 0, 0));
    const std::pair<Transform*, float> kDepths[] = {{a, 2}, {a1, 3}, {a1x, 4}, {b, 2}, {a2, 3}};
    for (const auto& [t, x] : kDepths)
        EXPECT_TRUE(Near(t->GetLocalToWorldMatrix().GetPosition(), Vector3f(x, 0, 0))) << t->GetName();

    // The root's own x of 1 is replaced by the move to (0, 5, 0), so every descendant ends at x -
    // 1, y 5.
    root->SetPositionAndRotationSilently(Vector3f(0, 5, 0), Quaternionf::identity());
    for (const auto& [t, x] : kDepths)
        EXPECT_TRUE(Near(t->GetLocalToWorldMatrix().GetPosition(), Vector3f(x - 1, 5, 0))) << t->GetName();
    EXPECT_TRUE(HeardMessages().empty());
}

TEST_F(TransformTest, ChangesReachListenersWithTheirMasks)
{
    Transform* root = Make("root", nullptr, true);
    Transform* child = Make("child", root, true);
    Make("grandchild", child, true);
    // "deaf" has no listener component, so only three messages arrive.
    Make("deaf", root);

    struct Case
    {
        void (*change)(Transform*);
        int rootMask;
        int descendantMask;
    };
    // A position change is heard as 1 everywhere. A root rotation is heard as 2 at the root and 3
    // below it. The scale change sends 11 to all.
    const Case kCases[] = {
        {[](Transform* t) { t->SetLocalPosition(Vector3f(1, 0, 0)); }, 1, 1},
        {[](Transform* t) { t->SetLocalRotation(AxisAngleToQuaternion(Vector3f::yAxis, 1.0F)); }, 2, 3},
        {[](Transform* t) { t->SetLocalScale(Vector3f(2, 2, 2)); }, 11, 11},
        {[](Transform* t) { t->SetPositionAndRotation(Vector3f(0, 1, 0), Quaternionf::identity()); }, 3, 3},
        {[](Transform* t) { t->SetLocalEulerAngles(Vector3f(0, 90, 0)); }, 2, 3},
    };
    for (const Case& c : kCases)
    {
        HeardMessages().clear();
        c.change(root);
        // Messages arrive root first, then down the chain.
        ASSERT_EQ(HeardMessages().size(), 3u);
        EXPECT_EQ(HeardMessages()[0].gameObject, "root");
        EXPECT_EQ(HeardMessages()[0].mask, c.rootMask);
        EXPECT_EQ(HeardMessages()[1].gameObject, "child");
        EXPECT_EQ(HeardMessages()[1].mask, c.descendantMask);
        EXPECT_EQ(HeardMessages()[2].gameObject, "grandchild");
        EXPECT_EQ(HeardMessages()[2].mask, c.descendantMask);
    }
}

// A walk holds more pending transforms than it keeps inline: forty children, each with a child of its own.
// Every one still hears its message in pre-order, and a silent move still reaches every cached matrix.
TEST_F(TransformTest, WideSubtreesHearInPreOrderAndFollowSilentMoves)
{
    Transform* root = Make("root", nullptr, true);
    std::vector<std::string> preOrder = {"root"};
    std::vector<Transform*> leaves;
    // Forty children, each with one leaf, listed in pre-order: c0, c0x, c1, c1x, and so on.
    for (int i = 0; i < 40; ++i)
    {
        char name[16], leafName[16];
        std::snprintf(name, sizeof(name), "c%d", i);
        std::snprintf(leafName, sizeof(leafName), "c%dx", i);
        leaves.push_back(Make(leafName, Make(name, root, true), true));
        preOrder.push_back(name);
        preOrder.push_back(leafName);
    }
    for (Transform* leaf : leaves)
    {
        // Each leaf's matrix is cached before the root rotates, so the walk must refresh all of
        // them.
        leaf->SetLocalPosition(Vector3f(1, 0, 0));
        EXPECT_EQ(leaf->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 0, 0));
    }

    HeardMessages().clear();
    root->SetLocalRotation(AxisAngleToQuaternion(Vector3f::yAxis, 1.0F));
    ASSERT_EQ(HeardMessages().size(), preOrder.size());
    for (size_t i = 0; i < preOrder.size(); ++i)
    {
        EXPECT_EQ(HeardMessages()[i].gameObject, preOrder[i]);
        EXPECT_EQ(HeardMessages()[i].mask, i == 0 ? 2 : 3) << preOrder[i];
    }

    // Rotating back restores every leaf to (1, 0, 0), so the caches followed the rotation.
    root->SetLocalRotation(Quaternionf::identity());
    for (Transform* leaf : leaves)
        EXPECT_EQ(leaf->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 0, 0));
    HeardMessages().clear();
    root->SetPositionAndRotationSilently(Vector3f(0, 5, 0), Quaternionf::identity());
    for (Transform* leaf : leaves)
        EXPECT_TRUE(Near(leaf->GetLocalToWorldMatrix().GetPosition(), Vector3f(1, 5, 0))) << leaf->GetName();
    EXPECT_TRUE(HeardMessages().empty());
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalValues)
{
    Transform* scaled = Make("scaled");
    scaled->SetLocalTRS(Vector3f(0, 1, 0), AxisAngleToQuaternion(Vector3f::xAxis, 0.5F), Vector3f(2, 2, 2));
    Transform* unit = Make("unit");
    Transform* child = Make("child", scaled, true);
    child->SetLocalPosition(Vector3f(1, 2, 3));
    Vector3f worldPosition = child->GetPosition();
    Quaternionf worldRotation = child->GetRotation();

    HeardMessages().clear();
    // Keeping the world placement under an unscaled parent moves the old parent's scale of 2 into
    // the local scale. The last message carries 32.
    ASSERT_TRUE(child->SetParent(unit, kWorldPositionStays));
    EXPECT_EQ(child->GetParent(), unit);
    EXPECT_TRUE(Near(child->GetLocalScale(), Vector3f(2, 2, 2)));
    EXPECT_TRUE(Near(child->GetPosition(), worldPosition));
    EXPECT_TRUE(CompareApproximately(child->GetRotation(), worldRotation, 1e-4F));
    ASSERT_FALSE(HeardMessages().empty());
    EXPECT_EQ(HeardMessages().back().mask, 32);

    HeardMessages().clear();
    Vector3f localBefore = child->GetLocalPosition();
    // Keeping local values sends a single message, carrying 43.
    ASSERT_TRUE(child->SetParent(scaled, kKeepLocalPlacement));
    EXPECT_EQ(child->GetLocalPosition(), localBefore);
    ASSERT_EQ(HeardMessages().size(), 1u);
    EXPECT_EQ(HeardMessages()[0].mask, 43);

    // Detached with its local values kept, the child's world position is its local one.
    ASSERT_TRUE(child->SetParent(nullptr, kKeepLocalPlacement));
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(scaled->GetChildrenCount(), 0);
    EXPECT_EQ(child->GetPosition(), localBefore);
}

TEST_F(TransformTest, SetParentRefusesCycles)
{
    Transform* root = Make("root");
    Transform* child = Make("child", root);
    Transform* grandchild = Make("grandchild", child);
    Transform* kTargets[] = {root, child, grandchild};
    for (Transform* target : kTargets)
    {
        // A transform cannot become its own parent or a child of its descendants. Every refusal
        // leaves the links unchanged and sends no message.
        EXPECT_FALSE(root->SetParent(target));
        EXPECT_EQ(root->GetParent(), nullptr);
    }
    EXPECT_FALSE(child->SetParent(grandchild));
    EXPECT_EQ(child->GetParent(), root);
    EXPECT_EQ(root->GetChildrenCount(), 1);
    EXPECT_TRUE(HeardMessages().empty());
}

TEST_F(TransformTest, ChildListKeepsOrderAndChecksIndices)
{
    Transform* root = Make("root");
    Transform* a = Make("a", root);
    Transform* b = Make("b", root);
    Transform* c = Make("c", root);
    EXPECT_EQ(root->GetChildrenCount(), 3);
    // Moving a under c removes it from root's list, so the later children shift down by one.
    ASSERT_TRUE(a->SetParent(c));
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(1), c);
    // Root now has two children, so FindChild returns 2.
    EXPECT_EQ(root->FindChild(a), 2); // absent: the end
    EXPECT_EQ(a->GetRoot(), root);
    // Depth counts the links up to the root: root, then c, then a, is 2.
    EXPECT_EQ(a->GetDepth(), 2);
    EXPECT_TRUE(a->IsChildOrSameTransform(root));
    EXPECT_TRUE(a->IsChildOrSameTransform(a));
    EXPECT_FALSE(root->IsChildOrSameTransform(a));

    LogCapture capture;
    const int kBadIndices[] = {-1, 2, 1000};
    // Each bad index logs once and returns null: three entries.
    for (int index : kBadIndices)
        EXPECT_EQ(root->GetChild(index), nullptr) << index;
    EXPECT_EQ(capture.Count(), 3u);
    EXPECT_TRUE(capture.Contains("out of bounds"));

    c->RemoveFromParent();
    EXPECT_EQ(root->GetChildrenCount(), 1);
    EXPECT_EQ(root->GetChild(0), b);
}

TEST_F(TransformTest, RelativePathsFollowTheFirstMatchingName)
{
    Transform* root = Make("root");
    Transform* twinA = Make("twin", root);
    Transform* twinB = Make("twin", root);
    Make("only-in-b", twinB);
    Transform* inA = Make("leaf", twinA);
    Transform* sibling = Make("sibling", root);
    Transform* unnamed = Make("", sibling);

    struct Case
    {
        Transform* from;
        const char* path;
        Transform* result;
    };
    // A name segment takes the first child with that name and never backtracks, so "only-in-b"
    // under the first twin fails. ".." at a root yields null. In "sibling//" the empty segment
    // resolves to the unnamed child, and the second one finds nothing under it.
    const Case kCases[] = {
        {root, "twin", twinA},
        {root, "twin/leaf", inA},
        {root, "twin/only-in-b", nullptr}, // the second twin is never tried
        {root, "..", nullptr},
        {twinA, "..", root},
        {twinA, "../sibling", sibling},
        {inA, "../../sibling", sibling},
        {root, "sibling//", nullptr},
        {root, "sibling/", unnamed}, // an empty segment matches only an empty name
        {root, "missing", nullptr},
        {root, "twin/leaf/deeper", nullptr},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Transform::FindTransformByPath(c.from, c.path), c.result) << c.path;
}

TEST_F(TransformTest, PathLookupsStopAtTheDepthLimit)
{
    Transform* root = Make("root");
    Transform* child = Make("a", root);
    // "a/.." returns to root each time: 2001 segments nest past the limit of 2000.
    std::string path;
    // 999 repetitions are 1998 segments. Adding "a" gives 1999, within the limit; adding "a/../a"
    // gives 2001, beyond it.
    for (int i = 0; i < 999; ++i)
        path += "a/../";
    std::string within = path + "a";
    EXPECT_EQ(Transform::FindTransformByPath(root, within.c_str()), child);
    std::string beyond = path + "a/../a";
    EXPECT_EQ(Transform::FindTransformByPath(root, beyond.c_str()), nullptr);
    // The counter unwinds: a short lookup works again afterwards.
    EXPECT_EQ(Transform::FindTransformByPath(root, "a"), child);
}

TEST_F(TransformTest, GlobalPathsSearchActiveGameObjects)
{
    Transform* root = Make("World");
    Transform* child = Make("Player", root);
    Transform* hidden = Make("Hidden", root, false, false);
    Make("Player", nullptr); // a root of the same name, found after "World/Player"'s root

    // Inactive game objects are skipped. "/" and "" find nothing. A leading slash names a root.
    EXPECT_EQ(FindActiveTransformWithPath("World/Player"), child);
    EXPECT_EQ(FindActiveTransformWithPath("/World"), root);
    EXPECT_EQ(FindActiveTransformWithPath("/Player")->GetParent(), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath("World/Hidden"), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath("/"), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath(""), nullptr);
    // An absolute path ignores the starting transform.
    EXPECT_EQ(Transform::FindTransformByPath(child, "/World/Player"), child);
    EXPECT_NE(hidden, nullptr);
}

TEST_F(TransformTest, RotationsAboutAnAxisIgnoreShortAxes)
{
    Transform* t = Make("t", nullptr, true);
    // A zero axis and an axis of length 0.003 are both ignored: no rotation and no message.
    const Vector3f kIgnored[] = {Vector3f(0, 0, 0), Vector3f(0.003F, 0, 0)};
    for (const Vector3f& axis : kIgnored)
    {
        t->RotateAround(axis, 1.0F);
        t->RotateAroundLocal(axis, 1.0F);
    }
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf::identity());
    EXPECT_TRUE(HeardMessages().empty());

    // The axis (0, 2, 0) counts as the y axis, and a quarter turn about it takes x to -z.
    t->RotateAround(Vector3f(0, 2, 0), kPI * 0.5F);
    EXPECT_TRUE(Near(t->TransformDirection(Vector3f::xAxis), -Vector3f::zAxis));
    t->RotateAroundLocal(Vector3f(0, 1, 0), -kPI * 0.5F);
    EXPECT_TRUE(CompareApproximately(t->GetLocalRotation(), Quaternionf::identity(), 1e-5F));
    // Only the two real rotations sent messages.
    EXPECT_EQ(HeardMessages().size(), 2u);
}

TEST_F(TransformTest, EulerAnglesAreDegreesInOneTurn)
{
    Transform* t = Make("t");
    // -90 is read back as 270, within one turn of 0 to 360.
    t->SetLocalEulerAngles(Vector3f(0, -90, 0));
    EXPECT_TRUE(Near(t->GetLocalEulerAngles(), Vector3f(0, 270, 0), 1e-3F));
    t->SetLocalEulerAngles(Vector3f(10, 20, 30));
    EXPECT_TRUE(Near(t->GetLocalEulerAngles(), Vector3f(10, 20, 30), 1e-3F));
    // A zero quaternion is stored as the identity.
    t->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf::identity());
}

TEST_F(TransformTest, SetWorldRotationAndScaleKeepsTheAxisAlignedScale)
{
    Transform* parent = Make("parent");
    parent->SetLocalScale(Vector3f(2, 2, 2));
    Transform* child = Make("child", parent);
    Matrix3x3f target;
    target.SetScale(Vector3f(4, 6, 8));
    // A world scale of (4, 6, 8) under a parent scaled 2 needs a local scale of (2, 3, 4).
    child->SetWorldRotationAndScale(target);
    EXPECT_TRUE(Near(child->GetLocalScale(), Vector3f(2, 3, 4)));
    EXPECT_TRUE(Near(child->GetWorldScaleLossy(), Vector3f(4, 6, 8)));
    EXPECT_EQ(child->GetScaleKind(), 4);

    // A parent collapsed to zero makes the inverse singular: zeros, not NaNs.
    parent->SetLocalScale(Vector3f(0, 0, 0));
    child->SetWorldRotationAndScale(target);
    EXPECT_EQ(child->GetLocalScale(), Vector3f(0, 0, 0));
}

TEST_F(TransformTest, CheckConsistencyRepairsLoadedData)
{
    Transform* parent = Make("parent");
    Transform* stranger = Make("stranger");
    Transform* child = Make("child", stranger);
    // A loaded child list naming a transform that belongs elsewhere, and an ID nothing can load.
    LazyObjectPtr foreign(child);
    parent->GetChildrenInternal().push_back(foreign);
    LazyObjectPtr missing;
    missing.SetInstanceID(-99998);
    parent->GetChildrenInternal().push_back(missing);

    LogCapture capture;
    parent->CheckConsistency();
    // Both entries are removed, with one log line each, in list order.
    EXPECT_EQ(parent->GetChildrenCount(), 0);
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Entries()[0].message, "CheckConsistency: Transform child has another parent");
    EXPECT_EQ(capture.Entries()[1].message, "CheckConsistency: Transform child can't be loaded");
    EXPECT_NE(capture.Console().find("Runtime/Graphics/Transform Line: 1184"), std::string::npos);

    // A father that lost its entry gets it back; non-finite values become 0.
    stranger->GetChildrenInternal().clear();
    child->SetLocalTRS(Vector3f(NAN, 1, INFINITY), Quaternionf(0, 0, 0, -INFINITY), Vector3f(2, NAN, 2));
    child->CheckConsistency();
    EXPECT_EQ(stranger->GetChildrenCount(), 1);
    EXPECT_EQ(child->GetLocalPosition(), Vector3f(0, 1, 0));
    EXPECT_EQ(child->GetLocalRotation(), Quaternionf::identity());
    EXPECT_EQ(child->GetLocalScale(), Vector3f(2, 0, 2));
    EXPECT_EQ(child->GetScaleKind(), 12);
}

TEST_F(TransformTest, TransferWritesPlacementAndLinksAndReadsThemBack)
{
    Transform* root = Make("root");
    Transform* a = Make("a", root);
    Transform* b = Make("b", root);
    root->SetLocalTRS(Vector3f(1, 2, 3), QuaternionNormalize(Quaternionf(0.1F, 0.2F, 0.3F, 0.9F)), Vector3f(2, 2, 2));

    std::vector<unsigned char> bytes = WriteObject(*root);
    // m_GameObject, rotation, position, scale, child count, two children, father: references are two words
    // each (outside a file the first holds the instance ID): 2 + 4 + 3 + 3 + 1 + 2 x 2 + 2 words.
    ASSERT_EQ(bytes.size(), 19u * 4u);
    // Word layout: 0-1 game object, 2-5 rotation, 6-8 position, 9-11 scale, 12 child count, 13-14
    // and 15-16 the children, 17-18 the father, whose first word is 0 for none.
    std::vector<int32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    float scaleX;
    std::memcpy(&scaleX, &words[9], sizeof(scaleX));
    EXPECT_EQ(scaleX, 2.0F);
    EXPECT_EQ(words[12], 2);
    EXPECT_EQ(words[13], a->GetInstanceID());
    EXPECT_EQ(words[15], b->GetInstanceID());
    EXPECT_EQ(words[17], 0);

    Transform* copy = static_cast<Transform*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
    m_Objects.push_back(copy);
    // The read sets the placement and links of root into the fresh transform copy.
    ReadObject(*copy, bytes);
    EXPECT_EQ(copy->GetLocalPosition(), root->GetLocalPosition());
    EXPECT_EQ(copy->GetLocalRotation(), root->GetLocalRotation());
    EXPECT_EQ(copy->GetScaleKind(), 2);
    ASSERT_EQ(copy->GetChildrenCount(), 2);
    // Capacity equals the stored count of 2. The first link stays unresolved until it is used, and
    // GetChild resolves the second to b.
    EXPECT_EQ(copy->GetChildrenInternal().capacity(), 2u);
    EXPECT_FALSE(copy->GetChildrenInternal()[0].IsResolved());
    EXPECT_EQ(copy->GetChild(1), b);
    EXPECT_EQ(copy->GetParent(), nullptr);
}

TEST_F(TransformTest, TypeTreeNamesFieldsWithTheirFlags)
{
    Transform* t = Make("t");
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, t, sizeof(Transform));
    t->VirtualRedirectTransfer(transfer);
    struct Case
    {
        const char* path;
        const char* type;
        int flags;
    };
    const Case kCases[] = {
        {"m_LocalRotation", "Quaternionf", 0x2800},
        {"m_LocalPosition", "Vector3f", 0x2800},
        {"m_LocalScale", "Vector3f", 0x2800},
        {"m_Children", "vector", 0x10061},
        {"m_Children.Array.data", "PPtr<Transform>", 0x10061},
        {"m_Father", "PPtr<Transform>", 0x10081},
    };
    for (const Case& c : kCases)
    {
        const TypeTree* node = FindTypeTreeChildByPath(tree, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
        // Bits 0xC000 are masked off, so only the other flags are compared.
        EXPECT_EQ(node->m_MetaFlag & ~0xC000, c.flags) << c.path;
    }
    EXPECT_EQ(tree.m_Type, "Transform");
}

TEST_F(TransformTest, RemappingACopyKeepsMappedChildrenAndDropsAnOutsideFather)
{
    Transform* outside = Make("outside");
    Transform* top = Make("top", outside);
    Transform* child = Make("child", top);
    Transform* copy = static_cast<Transform*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
    m_Objects.push_back(copy);
    // The copy takes top's father, outside, as it was written.
    ReadObject(*copy, WriteObject(*top));
    ASSERT_EQ(copy->GetParent(), outside);

    Transform* childCopy = Make("child copy");
    RemapFunctorVectorMap::Map map = {{child->GetInstanceID(), childCopy->GetInstanceID()}};
    std::sort(map.begin(), map.end());
    // Outside is not in the map, so the copy's father link is dropped, while child is replaced by
    // its copy.
    RemapPPtrsInObject(*copy, map, 6);
    EXPECT_EQ(copy->GetParent(), nullptr);
    ASSERT_EQ(copy->GetChildrenCount(), 1);
    EXPECT_EQ(copy->GetChild(0), childCopy);
}

TEST_F(TransformTest, DamagedChildCountIsReportedNotAllocated)
{
    Transform* root = Make("root");
    Make("a", root);
    std::vector<unsigned char> bytes = WriteObject(*root);
    // Word 12 holds the child count. The count is overwritten with a huge value, a negative one
    // and 3, where only one child was written.
    const int32_t kBadCounts[] = {0x7FFFFFFF, -1, 3};
    for (int32_t count : kBadCounts)
    {
        std::vector<unsigned char> damaged = bytes;
        std::memcpy(&damaged[12 * 4], &count, sizeof(count));
        Transform* copy = static_cast<Transform*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
        m_Objects.push_back(copy);
        LogCapture capture;
        ReadObject(*copy, damaged);
        // Each damaged count is logged, leaves at most 3 children, and keeps the scale read before
        // the count.
        EXPECT_GT(capture.Count(), 0u) << count;
        EXPECT_LE(copy->GetChildrenCount(), 3) << count;
        EXPECT_EQ(copy->GetLocalScale(), Vector3f::one) << count;
    }
}

TEST_F(TransformTest, CheckConsistencyBreaksFatherRingsAndDuplicateChildren)
{
    // Checked one by one, and as a load checks them: in one batch, which remembers chains that reach a root.
    for (bool inBatch : {false, true})
    {
        // Loaded links: a -> b -> c -> a as fathers, and a child list naming b twice; a healthy pair beside.
        Transform* a = Make("a");
        Transform* b = Make("b");
        Transform* c = Make("c");
        Transform* tail = Make("tail");
        Transform* root = Make("root");
        Transform* leaf = Make("leaf", root);
        // Father links form the ring a -> b -> c -> a, and tail hangs off a. The child lists
        // disagree with the fathers, and c names b twice.
        a->GetParentPtrInternal().SetObject(b);
        b->GetParentPtrInternal().SetObject(c);
        c->GetParentPtrInternal().SetObject(a);
        tail->GetParentPtrInternal().SetObject(a);
        a->GetChildrenInternal().push_back(LazyObjectPtr(c));
        b->GetChildrenInternal().push_back(LazyObjectPtr(a));
        c->GetChildrenInternal().push_back(LazyObjectPtr(b));
        c->GetChildrenInternal().push_back(LazyObjectPtr(b));

        LogCapture capture;
        ObjectAwakeQueue queue;
        // Queue order puts the healthy pair and tail before the ring.
        for (Transform* t : {leaf, root, tail, a, b, c})
            queue.Add(t);
        if (inBatch)
            queue.CheckConsistencyAll();
        else
        {
            leaf->CheckConsistency();
            root->CheckConsistency();
            tail->CheckConsistency(); // reaches the ring without being on it: keeps its father
            EXPECT_EQ(tail->GetParent(), a);
            EXPECT_EQ(capture.Count(), 0u);
            for (Transform* t : {a, b, c})
                t->CheckConsistency();
        }
        EXPECT_EQ(leaf->GetParent(), root) << inBatch;
        EXPECT_EQ(root->GetParent(), nullptr) << inBatch;
        EXPECT_EQ(tail->GetParent(), a) << inBatch;
        // The ring is broken at a, which becomes a root of depth 0 that tail and c now reach.
        EXPECT_EQ(a->GetParent(), nullptr) << inBatch;
        EXPECT_EQ(a->GetDepth(), 0) << inBatch;
        EXPECT_EQ(tail->GetRoot(), a) << inBatch;
        EXPECT_EQ(c->GetRoot(), a) << inBatch;
        EXPECT_TRUE(capture.Contains("its own ancestor")) << inBatch;
        EXPECT_TRUE(capture.Contains("listed twice")) << inBatch;
        // c keeps one entry for b, and b drops a.
        EXPECT_EQ(c->GetChildrenCount(), 1) << inBatch;
        EXPECT_EQ(b->GetChildrenCount(), 0) << inBatch; // a is a root now
    }
}

TEST_F(TransformTest, LoadingAnnouncesNothingWhileCreationAndActivationAnnounceAll)
{
    Transform* t = Make("t", nullptr, true);
    struct Case
    {
        int mode;
        size_t messages;
    };
    // Loading modes announce nothing. Creation, activation and attaching inactive each send one
    // message, carrying 11.
    const Case kCases[] = {{kDidLoadThreadedAndIntegrated, 0},
                           {kDidLoadFromMainThread, 0},
                           {kDidLoadCreated, 1},
                           {kDidLoadActivated, 1},
                           {kDidLoadAttachedInactive, 1}};
    for (const Case& c : kCases)
    {
        HeardMessages().clear();
        t->DidLoad(c.mode);
        ASSERT_EQ(HeardMessages().size(), c.messages) << c.mode;
        if (c.messages)
        {
            EXPECT_EQ(HeardMessages()[0].mask, 11);
        }
    }
}

TEST_F(TransformTest, AChainWokenAsOneBatchTellsEachTransformOnce)
{
    // As a clone wakes: every transform of the chain in one batch, in creation mode, leaf first.
    const int kDepth = 300;
    std::vector<Transform*> chain(1, Make("root", nullptr, true));
    for (int i = 1; i < kDepth; ++i)
        chain.push_back(Make("link", chain.back(), true));
    ObjectAwakeQueue queue;
    // Added leaf first, like the clone the existing comment describes.
    for (size_t i = chain.size(); i-- > 0;)
        queue.Add(chain[i]);
    HeardMessages().clear();
    queue.AwakeAll(kDidLoadCreated);
    // Each hears its own wake-up, and nothing more: an ancestor's walk leaves the batch's transforms out.
    ASSERT_EQ(HeardMessages().size(), static_cast<size_t>(kDepth));
    for (const Heard& heard : HeardMessages())
        EXPECT_EQ(heard.mask, 11);
    // One transform woken on its own still tells its whole subtree.
    HeardMessages().clear();
    // A lone activation of the root tells all 300 transforms of the chain.
    chain[0]->DidLoad(kDidLoadActivated);
    EXPECT_EQ(HeardMessages().size(), static_cast<size_t>(kDepth));
}

TEST_F(TransformTest, BroadcastReachesTheHierarchyDepthFirst)
{
    Transform* root = Make("root", nullptr, true);
    Transform* a = Make("a", root, true);
    Make("a1", a, true);
    Make("b", root, true);
    // The payload 77 is passed through unchanged to every listener.
    MessageData data = MessageData::FromInt(77, kMessageParameterInt);
    root->BroadcastMessageToHierarchy(kOnTransformChanged, data);
    const char* kOrder[] = {"root", "a", "a1", "b"};
    // Pre-order: root, its first child a and then a's child a1, before the second child b.
    ASSERT_EQ(HeardMessages().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(HeardMessages()[i].gameObject, kOrder[i]);
        EXPECT_EQ(HeardMessages()[i].mask, 77);
    }
}

TEST_F(TransformTest, SubtreeWalksEndOnDamagedLinksBeforeRepair)
{
    // Loaded but not yet repaired: a ring of fathers whose child lists agree with it, and a stray entry.
    Transform* a = Make("a", nullptr, true);
    Transform* b = Make("b", nullptr, true);
    Transform* stray = Make("stray", nullptr, true);
    a->GetParentPtrInternal().SetObject(b);
    b->GetParentPtrInternal().SetObject(a);
    a->GetChildrenInternal().push_back(LazyObjectPtr(b));
    b->GetChildrenInternal().push_back(LazyObjectPtr(a));
    b->GetChildrenInternal().push_back(LazyObjectPtr(stray));

    // The walk from a stops when the ring comes back around, so only a and b hear the message.
    a->InvalidateTransformCache();
    a->DidLoad(kDidLoadCreated);
    ASSERT_EQ(HeardMessages().size(), 2u); // a, then b; the stray entry names a root
    EXPECT_EQ(HeardMessages()[1].gameObject, "b");
    MessageData data = MessageData::FromInt(5, kMessageParameterInt);
    b->BroadcastMessageToHierarchy(kOnTransformChanged, data);
    // The broadcast from b reaches b and a once each and adds 2 to the earlier 2.
    EXPECT_EQ(HeardMessages().size(), 4u);

    // Unlink again so that tear-down sees plain roots.
    a->GetParentPtrInternal().SetObject(nullptr);
    b->GetParentPtrInternal().SetObject(nullptr);
}
