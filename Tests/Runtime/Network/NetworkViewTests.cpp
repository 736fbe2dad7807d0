#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// An active game object with a Transform and a network view, made in the current manager's world.
NetworkView* MakeViewObject(const char* name, const NetworkViewID& id, int synchronization = 1)
{
    auto* gameObject = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AddComponentInternal(
        static_cast<Component*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault)));
    auto* view = static_cast<NetworkView*>(Produce(ClassID(NetworkView), 0, nullptr, kCreateObjectDefault));
    view->SetStateSynchronization(synchronization);
    view->SetViewIDInternal(id);
    gameObject->AddComponentInternal(view);
    view->Reset();
    gameObject->Activate();
    return view;
}

void DestroyViewObject(NetworkView* view)
{
    DestroyObjectImmediate(&view->GetGameObject(), true);
}
} // namespace

TEST(NetworkView, ResetObservesTheTransformUnlessSomethingIsObserved)
{
    TestPeer peer;
    peer.Run(
        [](NetworkManager&)
        {
            NetworkView* view = MakeViewObject("Observer", NetworkViewID::Scene(1, 0));
            Transform* transform = FindComponentOfClass<Transform>(view->GetGameObject());
            EXPECT_EQ(view->GetObserved(), transform);
            view->SetObserved(view);
            view->Reset();
            EXPECT_EQ(view->GetObserved(), view);
            DestroyViewObject(view);
        });
}

TEST(NetworkView, ScopeGrowsOnDemandAndInitialStateOnlyWhenSet)
{
    TestPeer peer;
    peer.Run(
        [](NetworkManager&)
        {
            NetworkView* view = MakeViewObject("Scoped", NetworkViewID::Scene(2, 0));
            view->SetScope(1, true);
            EXPECT_TRUE(view->IsInScope(5));
            for (int index = 2; index <= 4; ++index)
                EXPECT_FALSE(view->IsInScope(index)) << index;
            EXPECT_TRUE(view->IsInScope(1));
            EXPECT_FALSE(view->IsInScope(0));

            view->SetInitialStateSent(7, false);
            EXPECT_FALSE(view->HasInitialStateSent(7));
            view->SetInitialStateSent(7, true);
            EXPECT_TRUE(view->HasInitialStateSent(7));
            view->ClearInitialState();
            EXPECT_FALSE(view->HasInitialStateSent(7));
            DestroyViewObject(view);
        });
}

TEST(NetworkView, EnabledViewsJoinTheirSynchronisationListAndLeaveIt)
{
    TestPeer peer;
    peer.Run(
        [](NetworkManager& manager)
        {
            NetworkView* synced = MakeViewObject("Synced", NetworkViewID::Scene(3, 0), 1);
            NetworkView* unsynced = MakeViewObject("Unsynced", NetworkViewID::Scene(4, 0), 0);
            EXPECT_EQ(manager.FindView(NetworkViewID::Scene(3, 0)), synced);
            EXPECT_EQ(manager.FindView(NetworkViewID::Scene(4, 0)), unsynced);
            EXPECT_TRUE(synced->GetSyncListNode().IsInList());

            synced->SetEnabled(false);
            LogCapture log;
            EXPECT_EQ(manager.FindView(NetworkViewID::Scene(3, 0)), nullptr);
            EXPECT_TRUE(log.Contains("View ID SceneID: 3 Level Prefix: 0 not found during lookup"));
            DestroyViewObject(synced);
            DestroyViewObject(unsynced);
            EXPECT_TRUE(manager.GetAllViews().IsEmptyList());
        });
}

TEST(NetworkView, AManagerGoingFirstLeavesItsViewsDetached)
{
    NetworkView* view = nullptr;
    {
        TestPeer peer;
        peer.Run([&](NetworkManager&) { view = MakeViewObject("Orphan", NetworkViewID::Scene(5, 0)); });
    }
    EXPECT_EQ(view->GetManager(), nullptr);
    EXPECT_FALSE(view->GetAllViewsNode().IsInList());
    DestroyViewObject(view);
}

// Views placed in a level come back from its file with their identifiers and the current level prefix.
class NetworkViewLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/oxbel-network-XXXXXX";
        m_Folder = mkdtemp(pattern);
        m_OldBase = GetBasePath();
        SetBasePath(m_Folder);
        m_Persistent = new PathNamePersistentManager(2);
    }
    void TearDown() override
    {
        delete m_Persistent;
        SetBasePath(m_OldBase);
        std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Writes a game object with a Transform and a view of the identifier; answers its objects.
    std::vector<Object*> MakeStoredView(const NetworkViewID& id)
    {
        auto* gameObject = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
        auto* transform = static_cast<Transform*>(Produce(ClassID(Transform), 0, nullptr, kCreateObjectDefault));
        auto* view = static_cast<NetworkView*>(Produce(ClassID(NetworkView), 0, nullptr, kCreateObjectDefault));
        view->SetViewIDInternal(id);
        for (Component* component : {static_cast<Component*>(transform), static_cast<Component*>(view)})
        {
            gameObject->GetComponentContainerInternal().push_back(
                GameObject::ComponentPair(component->GetClassID(), LazyObjectPtr(component)));
            component->SetGameObjectInternal(gameObject);
        }
        gameObject->SetIsActiveInternal(true);
        return {gameObject, transform, view};
    }

    std::string m_Folder;
    std::string m_OldBase;
    PersistentManager* m_Persistent = nullptr;
};

TEST_F(NetworkViewLevelTest, ViewsLoadWithTheirIdentifiersAndTheLevelPrefix)
{
    std::vector<Object*> objects = MakeStoredView(NetworkViewID::Scene(5, 9));
    std::vector<Object*> allocated = MakeStoredView(NetworkViewID::Allocated(7));
    objects.insert(objects.end(), allocated.begin(), allocated.end());
    ASSERT_TRUE(m_Persistent->WriteFile("level0", objects));
    LockObjectCreation();
    for (Object* object : objects)
        DestroyObjectAndFree(object);
    UnlockObjectCreation();
    delete m_Persistent;
    m_Persistent = new PathNamePersistentManager(2);

    TestPeer peer;
    peer->SetLevelPrefix(3);
    peer.Run(
        [](NetworkManager& manager)
        {
            auto load = [](int localIdentifier)
            {
                int instanceID = GetPersistentManager().InstanceIDForPathAndFileID("level0", localIdentifier);
                return static_cast<NetworkView*>(InstanceIDToObjectLoading(instanceID));
            };
            NetworkView* scene = load(3);
            NetworkView* dynamic = load(6);
            ASSERT_NE(scene, nullptr);
            ASSERT_NE(dynamic, nullptr);
            EXPECT_EQ(scene->GetViewID(), NetworkViewID::Scene(5, 3));
            EXPECT_EQ(dynamic->GetViewID(), NetworkViewID::Allocated(7));
            EXPECT_EQ(manager.FindView(NetworkViewID::Scene(5, 3)), scene);
            EXPECT_EQ(manager.FindView(NetworkViewID::Allocated(7)), dynamic);
            DestroyObjectImmediate(&scene->GetGameObject(), true);
            DestroyObjectImmediate(&dynamic->GetGameObject(), true);
        });
}
