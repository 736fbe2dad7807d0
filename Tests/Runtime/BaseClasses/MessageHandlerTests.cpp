/*
 * Tests the message system. It checks how message identifiers are numbered, how conflicting
 * definitions and parameter mismatches are reported, how handlers are inherited, how all-messages
 * handlers are chosen, what out-of-range lookups return, and what MessageData holds. The fixture
 * registers classes and renumbers identifiers before each test. The handler functions below write
 * gLastHandler, so a test can tell which one ran. Building the handlers consumes the pending
 * registrations, so tests that register callbacks rebuild at the end to leave an empty table.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class MessageHandlerTest : public ::testing::Test
{
protected:
    // Runs before every test, so each one starts from freshly numbered identifiers.
    void SetUp() override
    {
        EnsureClassesRegistered();
        GameObject::InitializeMessageIdentifiers();
    }
};

// Set by whichever handler ran; 0 means none did.
int gLastHandler = 0;
void HandlerA(Object*, int, MessageData&)
{
    gLastHandler = 1;
}
void HandlerB(Object*, int, MessageData&)
{
    gLastHandler = 2;
}
void AllMessages(Object*, int messageID, MessageData&)
{
    // Adding 100 records which message arrived; for example, OnPreCull (28) leaves 128.
    gLastHandler = 100 + messageID;
}
bool WillHandleNothing(Object*, int, MessageData&)
{
    // The will-handle answer; returning false makes HasMessageCallback say no.
    return false;
}
} // namespace

// IDs follow byte order of the names. For example, ForceRecreateCollider is 0 and
// OnApplicationFocus is 1, and OnDidModifyMesh (12) comes before OnDidModifyMeshBounds (13)
// because a prefix sorts first.
TEST_F(MessageHandlerTest, HandlerMessagesAreNumberedInByteWiseNameOrder)
{
    struct Case
    {
        const MessageIdentifier& identifier;
        int id;
    };
    const Case kCases[] = {
        {kOnTriggerEnter, 33},
        {kOnTriggerExit, 34},
        {kOnTriggerStay, 35},
        {kOnCollisionEnter, 6},
        {kOnCollisionExit, 7},
        {kOnCollisionStay, 8},
        {kOnJointBreak, 20},
        {kOnTransformChanged, 32},
        {kOnParticleCollision, 24},
        {kOnDidModifyMeshValidity, 15},
        {kOnDidModifyMeshDelete, 14},
        {kOnDidModifyMeshBounds, 13},
        {kOnDidModifyMesh, 12},
        {kOnLayersChanged, 21},
        {kOnDidAddComponent, 11},
        {kOnBecameVisible, 5},
        {kOnBecameInvisible, 4},
        {kOnWillRenderObject, 36},
        {kOnPreCull, 28},
        {kOnPostRender, 27},
        {kOnPreRender, 29},
        {kOnControllerColliderHit, 10},
        {kForceRecreateCollider, 0},
        {kShiftLightmapIndex, 38},
        {kOnServerInitialized, 30},
        {kOnPlayerConnected, 25},
        {kOnConnectedToServer, 9},
        {kOnPlayerDisconnected, 26},
        {kOnDisconnectedFromServer, 17},
        {kOnFailedToConnect, 18},
        {kOnFailedToConnectToMasterServer, 19},
        {kOnDisconnectedFromMasterServer, 16},
        {kOnMasterServerEvent, 23},
        {kOnLevelWasLoaded, 22},
        {kOnApplicationPause, 2},
        {kOnApplicationFocus, 1},
        {kOnApplicationQuit, 3},
        {kOnTerrainChanged, 31},
        {kSetLightmapIndex, 37},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(c.identifier.messageID, c.id) << c.identifier.messageName;
        EXPECT_STREQ(GetMessageHandler().GetMessageName(c.id), c.identifier.messageName);
        EXPECT_EQ(GetMessageHandler().GetMessageParameterType(c.id), c.identifier.parameterClassID);
    }
    // 40 identifiers are registered but only 39 are numbered (0 to 38), and OnDestroyedComponent
    // has no ID.
    EXPECT_EQ(GetRegisteredMessageIdentifiers().size(), 40u);
    EXPECT_EQ(GetMessageHandler().GetMessageCount(), 39);
    EXPECT_STREQ(kOnServerInitialized.scriptParameterName, "NetworkPlayer");
    EXPECT_EQ(GetMessageHandler().MessageNameToID("OnApplicationQuit"), 3);
    EXPECT_EQ(GetMessageHandler().MessageNameToID("OnDestroyedComponent"), -1);
    // IDs outside 0 to 38 give an empty name.
    EXPECT_STREQ(GetMessageHandler().GetMessageName(39), "");
    EXPECT_STREQ(GetMessageHandler().GetMessageName(-1), "");
    EXPECT_STREQ(GetMessageHandler().CopyMessageIdentifier(0).messageName, "ForceRecreateCollider");
}

TEST_F(MessageHandlerTest, ConflictingDefinitionsAreReportedAndTheFirstStays)
{
    // Static, because only the pointer is registered and it must outlive this call.
    static MessageIdentifier otherKind("OnTriggerEnter", 5, 100000);
    static MessageIdentifier sameAgain("OnApplicationQuit", 1, 0);
    RegisterMessageIdentifier(&otherKind);
    RegisterMessageIdentifier(&sameAgain);
    LogCapture log;
    // Renumbering reports both conflicts for OnTriggerEnter; the repeat of OnApplicationQuit gives
    // no log entry.
    GameObject::InitializeMessageIdentifiers();
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[0].message,
              "There are conflicting definitions of the message: OnTriggerEnter. The parameter of one message has "
              "to be the same across all definitions of that message.");
    EXPECT_EQ(log.Entries()[1].message, "There are conflicting options of the message: OnTriggerEnter");
    // Identical names share the ID; the first definition is the one kept.
    EXPECT_EQ(otherKind.messageID, 33);
    EXPECT_EQ(sameAgain.messageID, 3);
    EXPECT_EQ(GetMessageHandler().GetMessageParameterType(33), 56);
    // Dropping the extra identifiers returns the count to 39.
    CleanupRegisteredMessageIdentifiers();
    GameObject::InitializeMessageIdentifiers();
    EXPECT_EQ(GetMessageHandler().GetMessageCount(), 39);
}

TEST_F(MessageHandlerTest, ParameterMismatchIsReportedAndLeavesTheBitClear)
{
    // The records are indexed by class ID, so there are 30 entries and only 20 and 21 are used.
    std::vector<MessageForwarder> records(30);
    // Class 20 registers OnCollisionEnter with type 56, but the message declares 100004, so this
    // one is rejected.
    records[20].RegisterMessageCallback(kOnCollisionEnter.messageID, HandlerA, 56);
    records[20].RegisterMessageCallback(kOnCollisionExit.messageID, HandlerA, 100004);
    records[21].RegisterMessageCallback(kOnCollisionEnter.messageID, HandlerA, 0);
    MessageHandler handler;
    // Identifiers must be numbered before Initialize checks the records against them.
    handler.InitializeMessageIdentifiers();
    LogCapture log;
    handler.Initialize(records);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "The message: OnCollisionEnter in the class with classID: 20 uses a parameter type that is different "
              "from the message's parameter type: 56 != 100004.");
    // The rejected registration leaves its bit clear, while the matching one from the same class
    // is kept.
    EXPECT_FALSE(handler.HasMessage(20, kOnCollisionEnter.messageID));
    EXPECT_TRUE(handler.HasMessage(20, kOnCollisionExit.messageID));
    EXPECT_TRUE(handler.HasMessage(21, kOnCollisionEnter.messageID)); // kind 0 is not checked
}

TEST_F(MessageHandlerTest, BaseHandlersAreInheritedAndOwnOnesTakePrecedence)
{
    // Behaviour handles both visibility messages; Camera overrides only OnBecameInvisible.
    RegisterMessageCallback(ClassID(Behaviour), kOnBecameVisible, HandlerA, 0);
    RegisterMessageCallback(ClassID(Behaviour), kOnBecameInvisible, HandlerA, 0);
    RegisterMessageCallback(ClassID(Camera), kOnBecameInvisible, HandlerB, 0);
    GameObject::InitializeMessageHandlers();
    const MessageHandler& handler = GetMessageHandler();
    MessageData data;
    EXPECT_TRUE(handler.HasMessage(ClassID(Camera), kOnBecameVisible.messageID));
    // A null object is fine, because these handlers ignore it.
    handler.HandleMessage(nullptr, ClassID(Camera), kOnBecameVisible.messageID, data);
    EXPECT_EQ(gLastHandler, 1);
    handler.HandleMessage(nullptr, ClassID(Camera), kOnBecameInvisible.messageID, data);
    EXPECT_EQ(gLastHandler, 2);
    // Light derives from Behaviour too; MeshFilter does not.
    EXPECT_TRUE(handler.HasMessage(ClassID(Light), kOnBecameInvisible.messageID));
    EXPECT_FALSE(handler.HasMessage(ClassID(MeshFilter), kOnBecameInvisible.messageID));
    EXPECT_FALSE(handler.HasMessage(ClassID(Camera), kOnPreCull.messageID));
    // Registrations were consumed: building again starts from nothing.
    GameObject::InitializeMessageHandlers();
    EXPECT_FALSE(GetMessageHandler().HasMessage(ClassID(Camera), kOnBecameVisible.messageID));
}

TEST_F(MessageHandlerTest, AllMessagesHandlerOnlyTakesScriptMessages)
{
    // Applied to MonoBehaviour with a will-handle function that always answers false.
    RegisterAllMessagesHandler(ClassID(MonoBehaviour), AllMessages, WillHandleNothing);
    GameObject::InitializeMessageHandlers();
    const MessageHandler& handler = GetMessageHandler();
    // Script messages such as OnWillRenderObject are routed to the all-messages handler, and
    // OnTransformChanged is not.
    EXPECT_TRUE(handler.HasMessage(ClassID(MonoBehaviour), kOnWillRenderObject.messageID));
    EXPECT_FALSE(handler.HasMessage(ClassID(MonoBehaviour), kOnTransformChanged.messageID));
    EXPECT_FALSE(handler.HasMessageCallback(nullptr, ClassID(MonoBehaviour), kOnWillRenderObject));
    MessageData data;
    handler.HandleMessage(nullptr, ClassID(MonoBehaviour), kOnPreCull.messageID, data);
    EXPECT_EQ(gLastHandler, 100 + 28);
    // Rebuilt so the all-messages handler does not stay for later tests.
    GameObject::InitializeMessageHandlers();
}

TEST_F(MessageHandlerTest, ClassIDsOutsideTheTablesAnswerNo)
{
    RegisterMessageCallback(ClassID(Camera), kOnPreCull, HandlerA, 0);
    GameObject::InitializeMessageHandlers();
    const MessageHandler& handler = GetMessageHandler();
    // Negative values, values above the table, and the largest int must all be rejected without
    // indexing.
    const int kBadClassIDs[] = {-1, -100000, 181, 200, 100000, 0x7fffffff};
    for (int classID : kBadClassIDs)
    {
        EXPECT_FALSE(handler.HasMessage(classID, kOnPreCull.messageID)) << classID;
        EXPECT_FALSE(handler.HasMessageCallback(nullptr, classID, kOnPreCull)) << classID;
        MessageData data;
        // Reset, so a value still 0 afterwards shows that no handler ran.
        gLastHandler = 0;
        handler.HandleMessage(nullptr, classID, kOnPreCull.messageID, data);
        EXPECT_EQ(gLastHandler, 0);
    }
    // Message IDs -1 and 39 fall outside 0 to 38.
    EXPECT_FALSE(handler.HasMessage(ClassID(Camera), -1));
    EXPECT_FALSE(handler.HasMessage(ClassID(Camera), 39));
    GameObject::InitializeMessageHandlers();
}

TEST(MessageData, CarriesValuesWithTheirKinds)
{
    // Each factory stores the value with its kind, and the matching getter returns it.
    EXPECT_FLOAT_EQ(MessageData::FromFloat(2.5f, kMessageParameterFloat).GetFloat(), 2.5f);
    EXPECT_EQ(MessageData::FromInt(-7, kMessageParameterInt).GetInt(), -7);
    EXPECT_TRUE(MessageData::FromBool(true, kMessageParameterBool).GetBool());
    MessageData empty;
    // A default MessageData has zero type and zero data.
    EXPECT_EQ(empty.type, 0);
    EXPECT_EQ(empty.data, 0);
}
