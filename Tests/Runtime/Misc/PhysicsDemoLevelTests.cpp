// The physics levels of the demo content, stepped as the headless player steps them with their poses logged:
// boxes and a ball fall onto the ground and settle; balls roll in a mesh terrain and a swinging hinge breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/EngineLevelLoader.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Utilities/Format.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
// Removes the object's (and its children's) scripts and the components that name one of the dropped assets or
// generated content (the playing-field level's sounds).
void RemoveScripts(nlohmann::json& gameObject, const std::vector<std::string>& droppedAssets)
{
    auto namesDropped = [&droppedAssets](const nlohmann::json& component)
    {
        std::string text = component.dump();
        if (text.find("\"@gen:") != std::string::npos)
            return true;
        for (const std::string& key : droppedAssets)
            if (text.find("\"@" + key + "\"") != std::string::npos)
                return true;
        return false;
    };
    if (nlohmann::json* components = gameObject.contains("components") ? &gameObject["components"] : nullptr)
        for (size_t i = components->size(); i-- > 0;)
            if ((*components)[i].contains("script") || namesDropped((*components)[i]))
                components->erase(i);
    if (gameObject.contains("children"))
        for (nlohmann::json& child : gameObject["children"])
            RemoveScripts(child, droppedAssets);
}

class PhysicsDemoLevelTest : public LevelDataTest
{
protected:
    void SetUp() override
    {
        LevelDataTest::SetUp();
        std::ifstream input(OXBEL_CONTENT_FILE);
        m_Project = nlohmann::json::parse(input, nullptr, false, true);
        ASSERT_FALSE(m_Project.is_discarded());
        // The generated game content and the game's prefabs play no part in the physics levels, nor do the
        // assets made from generated content.
        m_Project.erase("game");
        m_Project.erase("prefabs");
        std::vector<std::string> droppedAssets;
        // The game's own assets (its atlases' materials) come only with the game content.
        for (const nlohmann::json& asset : m_Project["gameAssets"])
            droppedAssets.push_back(asset["key"].get<std::string>());
        nlohmann::json& assets = m_Project["sharedAssets"];
        for (size_t i = assets.size(); i-- > 0;)
            if (assets[i].dump().find("\"@gen:") != std::string::npos)
            {
                droppedAssets.push_back(assets[i]["key"].get<std::string>());
                assets.erase(i);
            }
        // The scripts of the demo need the scripting runtime to be laid out; the physics needs none of them.
        for (nlohmann::json& scene : m_Project["scenes"])
            for (nlohmann::json& gameObject : scene["gameObjects"])
                RemoveScripts(gameObject, droppedAssets);
        DataBuilder builder;
        ContentBuilder content(builder);
        std::string error;
        ASSERT_TRUE(content.Build(m_Project, error)) << error;
        ASSERT_TRUE(builder.WriteFiles(m_Folder)) << builder.GetError();
        Open();
        SetLevelLoaderHooks(&m_Loader);
    }
    void TearDown() override
    {
        ResetLevelState(0);
        SetLevelLoaderHooks(nullptr);
        LevelDataTest::TearDown();
    }

    // Starts the player on the data folder and loads the level of the scene.
    void LoadLevel(const std::string& sceneName)
    {
        long level = -1;
        for (const nlohmann::json& scene : m_Project["scenes"])
            if (scene["name"] == sceneName)
                level = &scene - &m_Project["scenes"][0];
        ASSERT_GT(level, 0) << sceneName;
        ASSERT_EQ(m_Loader.PreloadGlobalManagers("mainData"), "");
        ASSERT_EQ(m_Loader.LoadGlobalManagers("mainData"), "");
        ResetLevelState(0);
        m_Loader.LoadFirstLevel();
        PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(
            "level" + std::to_string(level - 1), "sharedassets" + std::to_string(level) + ".assets",
            static_cast<int>(level), PreloadLevelOperation::kLoadLevel, true);
        m_Loader.UpdatePreloadingForFrame();
        ASSERT_TRUE(operation->IsDone());
        operation->Release();
    }

    // The bodies of the level, by their game object's name.
    std::vector<Rigidbody*> Bodies()
    {
        std::vector<Object*> found;
        FindObjectsOfType(ClassID(Rigidbody), &found);
        std::vector<Rigidbody*> bodies;
        for (Object* object : found)
            bodies.push_back(static_cast<Rigidbody*>(object));
        std::sort(bodies.begin(), bodies.end(),
                  [](Rigidbody* a, Rigidbody* b)
                  { return strcmp(a->GetGameObject().GetName(), b->GetGameObject().GetName()) < 0; });
        return bodies;
    }

    // Fixed steps, each followed by afterStep (when given); every hundredth logs each body's position (and
    // rest) as "step N Name (x, y, z)".
    std::string StepAndLog(const std::vector<Rigidbody*>& bodies, int steps,
                           const std::function<void(int)>& afterStep = nullptr)
    {
        std::string log;
        for (int step = 1; step <= steps; ++step)
        {
            GetPhysicsManager().FixedStep();
            if (afterStep)
                afterStep(step);
            if (step % 100 != 0)
                continue;
            for (Rigidbody* body : bodies)
            {
                Vector3f position = body->GetTransform().GetPosition();
                log += Format("step %d %s (%.2f, %.2f, %.2f)%s\n", step, body->GetGameObject().GetName(), position.x,
                              position.y, position.z, body->IsSleeping() ? " asleep" : "");
            }
        }
        printf("%s", log.c_str());
        return log;
    }

    nlohmann::json m_Project;
    EngineLevelLoader m_Loader;
};
} // namespace

TEST_F(PhysicsDemoLevelTest, BoxesAndBallFallAndSettleOnTheGround)
{
    ASSERT_NO_FATAL_FAILURE(LoadLevel("Assets/Scenes/Boxes.scene"));
    std::vector<Rigidbody*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 19u);
    StepAndLog(bodies, 400);
    for (Rigidbody* body : bodies)
    {
        std::string name = body->GetGameObject().GetName();
        Vector3f position = body->GetTransform().GetPosition();
        // Boxes 1 to 9 land on the ground, 10 to 18 on them; the ball comes to rest beside them.
        int number = name == "Ball" ? 0 : std::stoi(name.substr(4));
        float expectedHeight = number > 9 ? 1.5F : 0.5F;
        EXPECT_NEAR(position.y, expectedHeight, 0.05F) << name;
        if (number > 0)
        {
            EXPECT_NEAR(position.x, -1.2F + 1.2F * static_cast<float>((number - 1) % 3), 0.1F) << name;
        }
        EXPECT_TRUE(body->IsSleeping()) << name;
    }
}

namespace
{
// Where the centre of a sphere resting on the demo's bowl terrain (height 0.04 (x² + z²)) lies above (x, z): the
// surface's height plus the radius along its normal.
float RestingHeight(const Vector3f& position, float radius)
{
    const float steepness = 0.04F;
    const float slopeX = 2.0F * steepness * position.x, slopeZ = 2.0F * steepness * position.z;
    return steepness * (position.x * position.x + position.z * position.z) +
           radius * std::sqrt(1.0F + slopeX * slopeX + slopeZ * slopeZ);
}
} // namespace

TEST_F(PhysicsDemoLevelTest, BallsRollInTheMeshTerrainAndTheSwingBreaksLoose)
{
    ASSERT_NO_FATAL_FAILURE(LoadLevel("Assets/Scenes/MeshTerrain.scene"));
    std::vector<Object*> found;
    FindObjectsOfType(ClassID(MeshCollider), &found);
    ASSERT_EQ(found.size(), 1u);
    MeshCollider& terrain = *static_cast<MeshCollider*>(found[0]);
    ASSERT_NE(terrain.GetShape(), nullptr);
    EXPECT_TRUE(terrain.UsesSharedKitMesh()) << "cooked while loading, shared by the unscaled collider";
    found.clear();
    FindObjectsOfType(ClassID(HingeJoint), &found);
    ASSERT_EQ(found.size(), 1u);
    const int hingeID = found[0]->GetInstanceID();

    std::vector<Rigidbody*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 5u); // Ball 1 to 4, Swing
    std::map<Rigidbody*, float> lowest;
    int brokenAt = 0;
    StepAndLog(bodies, 300,
               [&](int step)
               {
                   for (Rigidbody* body : bodies)
                   {
                       const float y = body->GetTransform().GetPosition().y;
                       lowest[body] = lowest.count(body) ? std::min(lowest[body], y) : y;
                   }
                   if (!brokenAt && !InstanceIDToObject(hingeID))
                       brokenAt = step;
               });

    printf("The swing broke loose at step %d\n", brokenAt);
    // Released level, the swing pulls hardest on its hinge as it nears the bottom: it breaks on the way down.
    EXPECT_GT(brokenAt, 10);
    EXPECT_LT(brokenAt, 60);
    for (Rigidbody* body : bodies)
    {
        const std::string name = body->GetGameObject().GetName();
        const Transform& transform = body->GetTransform();
        const Vector3f position = transform.GetPosition();
        EXPECT_NEAR(position.y, RestingHeight(position, 0.5F), 0.06F) << name << " lies on the terrain";
        EXPECT_LT(lowest[body], 0.9F) << name << " reached the bottom of the bowl";
        EXPECT_LT(std::fabs(transform.GetRotation().w), 0.999F) << name << " rolled";
    }
}
