// The physics level of the demo content: boxes and a ball fall onto the ground and settle, with their poses
// logged as the headless player would step them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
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
void RemoveScripts(nlohmann::json& gameObject)
{
    if (nlohmann::json* components = gameObject.contains("components") ? &gameObject["components"] : nullptr)
        for (size_t i = components->size(); i-- > 0;)
            if ((*components)[i].contains("script"))
                components->erase(i);
    if (gameObject.contains("children"))
        for (nlohmann::json& child : gameObject["children"])
            RemoveScripts(child);
}

class PhysicsDemoLevelTest : public LevelDataTest
{
protected:
    void SetUp() override
    {
        LevelDataTest::SetUp();
        std::ifstream input(OXBEL_CONTENT_FILE);
        nlohmann::json project = nlohmann::json::parse(input, nullptr, false, true);
        ASSERT_FALSE(project.is_discarded());
        // The scripts of the demo need the scripting runtime to be laid out; the physics needs none of them.
        for (nlohmann::json& scene : project["scenes"])
        {
            if (scene["name"] == "Assets/Scenes/Boxes.scene")
                m_Level = &scene - &project["scenes"][0];
            for (nlohmann::json& gameObject : scene["gameObjects"])
                RemoveScripts(gameObject);
        }
        ASSERT_GT(m_Level, 0);
        project.erase("game"); // the generated game content plays no part in the physics level
        DataBuilder builder;
        ContentBuilder content(builder);
        std::string error;
        ASSERT_TRUE(content.Build(project, error)) << error;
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

    // The bodies of the level, in instance-ID order, with their game object's name.
    std::vector<Rigidbody*> Bodies()
    {
        std::vector<Object*> found;
        FindObjectsOfType(ClassID(Rigidbody), &found);
        std::vector<Rigidbody*> bodies;
        for (Object* object : found)
            bodies.push_back(static_cast<Rigidbody*>(object));
        std::sort(bodies.begin(), bodies.end(), [](Rigidbody* a, Rigidbody* b) {
            return strcmp(a->GetGameObject().GetName(), b->GetGameObject().GetName()) < 0;
        });
        return bodies;
    }

    EngineLevelLoader m_Loader;
    long m_Level = 0;
};
} // namespace

TEST_F(PhysicsDemoLevelTest, BoxesAndBallFallAndSettleOnTheGround)
{
    ASSERT_EQ(m_Loader.PreloadGlobalManagers("mainData"), "");
    ASSERT_EQ(m_Loader.LoadGlobalManagers("mainData"), "");
    ResetLevelState(0);
    m_Loader.LoadFirstLevel();
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(
        "level" + std::to_string(m_Level - 1), "sharedassets" + std::to_string(m_Level) + ".assets",
        static_cast<int>(m_Level), PreloadLevelOperation::kLoadLevel, true);
    m_Loader.UpdatePreloadingForFrame();
    ASSERT_TRUE(operation->IsDone());
    operation->Release();

    std::vector<Rigidbody*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 19u);
    PhysicsManager& physics = GetPhysicsManager();
    std::string log;
    for (int step = 1; step <= 400; ++step)
    {
        physics.FixedStep();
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
