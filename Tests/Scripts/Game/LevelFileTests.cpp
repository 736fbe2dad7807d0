// Levels built from level files: entries become clones of prefabs placed and sized by the entry, found in the
// world's folder before the common prefabs and as low-resolution variants first on small screens; the shot list
// goes to the launcher.
#include <map>

#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class LevelFileTest : public GameScriptTest
{
protected:
    void Prefab(const char* path, int layer, bool box = false)
    {
        AddPrefab(path, ProbeObject("LevelFileProbe", "Prefab", {ManagedString(path), BoxInt(layer), BoxBool(box)}));
    }
    // A prefab drawn with a material of its own, or with the material of the prefab named.
    void TexturedPrefab(const char* path, const char* sharesWith = nullptr)
    {
        if (!m_Shader)
        {
            m_Shader = static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault));
            m_Shader->SetScript("Shader \"Test/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" }\n"
                                " SubShader { Pass { } } }");
            m_Made.push_back(m_Shader->GetInstanceID());
        }
        Material* material = sharesWith ? m_Materials[sharesWith] : Material::CreateMaterial(*m_Shader, 0);
        m_Materials[path] = material;
        m_Made.push_back(material->GetInstanceID());
        AddPrefab(path,
                  ProbeObject("LevelFileProbe", "TexturedPrefab", {ManagedString(path), GetManagedWrapper(material)}));
    }
    void TearDown() override
    {
        for (int instanceID : m_Made)
            if (Object* object = InstanceIDToObject(instanceID))
                DestroySingleObject(object);
        GameScriptTest::TearDown();
    }
    std::string Load(const std::string& text, const char* world = "Meadow", bool lowResolution = false)
    {
        return Probe("LevelFileProbe", "Load",
                     {ManagedString(text.c_str()), ManagedString(world), BoxBool(lowResolution)});
    }

private:
    Shader* m_Shader = nullptr;
    std::map<std::string, Material*> m_Materials;
    std::vector<int> m_Made;
};
} // namespace

// Numbers and texts holding numbers read alike; two entries of one prefab make two objects named after it.
TEST_F(LevelFileTest, EntriesBecomePlacedClones)
{
    Prefab("Wall", 0, true);
    AddPrefab("Shots/Plain", ProbeObject("LevelFileProbe", "ShotPrefab", {ManagedString("Shots/Plain")}));
    AddPrefab("Shots/Bomb", ProbeObject("LevelFileProbe", "ShotPrefab", {ManagedString("Shots/Bomb")}));
    Probe("LevelFileProbe", "MakeShotList");
    const std::string place = R"("z":0,"rx":0,"ry":0,"rz":0,"rw":1,"sz":2,"cx":0,"cy":0,"cz":0)";
    const std::string level = R"([{"name":"ShotList","count":"3","shot0":"Shots/Bomb","shot1":"Shots/Plain",)"
                              R"("shot2":"Shots/Bomb"},)"
                              R"({"name":"Wall","x":-14.5,"y":0,"sx":1,"sy":20,)" +
                              place + "}," + R"({"name":"Wall","x":"14.5","y":"0","sx":"1.25","sy":"20",)" + place +
                              "}," + R"({"name":""}, {"x":1}])";
    LogCapture capture;
    EXPECT_EQ(Load(level), "Wall@0 1x20 at -14.5;Wall@0 1.25x20 at 14.5 shots [Shots/Bomb,Shots/Plain,Shots/Bomb]")
        << capture.Console();
    EXPECT_EQ(capture.Count(), 0U) << capture.Console();
}

// World low-resolution folder, then world folder, then the common low-resolution prefix, then the bare name;
// a large screen skips both low-resolution paths.
TEST_F(LevelFileTest, PrefabsAreLookedUpInOrder)
{
    const char* paths[] = {"Meadow/Low/", "Meadow/", "Low/", ""};
    const char* names[] = {"All", "NoWorldLow", "CommonOnly", "BareOnly"};
    for (int name = 0; name < 4; ++name)
        for (int path = name; path < 4; ++path)
            Prefab((std::string(paths[path]) + names[name]).c_str(), path + 1);
    std::string level = "[";
    for (const char* name : names)
        level += std::string(R"({"name":")") + name + R"(","x":0,"y":0,"z":0,"rx":0,"ry":0,"rz":0,"rw":1},)";
    level += "]";
    EXPECT_EQ(Load(level, "Meadow", true), "All@1 at 0;NoWorldLow@2 at 0;CommonOnly@3 at 0;BareOnly@4 at 0 shots []");
    EXPECT_EQ(Load(level, "Meadow", false), "All@1 at 0;NoWorldLow@2 at 0;CommonOnly@3 at 0;BareOnly@4 at 0;"
                                            "All@2 at 0;NoWorldLow@2 at 0;CommonOnly@4 at 0;BareOnly@4 at 0 shots []");
}

// A malformed file stops the build with an error; what was built stays. A shot count of 0 empties the list.
TEST_F(LevelFileTest, MalformedLevelsStopWithAnError)
{
    Prefab("Block", 0, true);
    Probe("LevelFileProbe", "MakeShotList");
    const std::string block = R"({"name":"Block","x":1,"y":0,"z":0,"rx":0,"ry":0,"rz":0,"rw":1,"sx":2,"sy":1,)"
                              R"("sz":1,"cx":0,"cy":0,"cz":0})";
    struct Case
    {
        std::string text;
        const char* expected;
        const char* error;
    };
    const Case kCases[] = {
        {R"({"name":"Block"})", " shots []", "not a JSON array"},
        {"[" + block + R"(,{"name":"Block","x":"1,5"},)" + block + "]",
         "Block@0 2x1 at 1;Block@0 1x1 at 0 shots [] FormatException", ""},
        {"[" + block + R"(,{"name":"Missing"},)" + block + "]", "Block@0 2x1 at 1 shots []",
         "entry 1 names \"Missing\", which is no prefab"},
        {"[" + block + R"(,3,)" + block + "]", "Block@0 2x1 at 1 shots []", "entry 1 is not an object"},
        {R"([{"name":"ShotList","count":0}])", " shots []", ""},
        {R"([{"name":"ShotList","count":"-1"}])", " shots [] FormatException", ""},
    };
    for (const Case& c : kCases)
    {
        LogCapture capture;
        EXPECT_EQ(Load(c.text), c.expected) << c.text;
        if (*c.error)
            EXPECT_TRUE(capture.Contains(c.error)) << c.text << "\n" << capture.Console();
        else
            EXPECT_EQ(capture.Count(), 0U) << c.text << "\n" << capture.Console();
        RunFrame();
        Probe("FieldProbe", "DestroyAll", {ManagedString("Block")});
    }
}

// Before the scene change to a level the menu loads what the level will build from: the prefabs its entries and
// its shot list name, looked up as the build looks them up (the test's screen is small: low-resolution variants
// first), with their textures, a frame for each texture not asked for yet. It builds nothing and reports nothing:
// a level it cannot read is left to the level to report.
TEST_F(LevelFileTest, PreloadingALevelTakesAFramePerNewTextureAndBuildsNothing)
{
    TexturedPrefab("Meadow/Low/Tree");
    TexturedPrefab("Meadow/Tree");
    TexturedPrefab("Rock", "Meadow/Low/Tree");
    Prefab("Wall", 0, true);
    TexturedPrefab("Shots/Plain");
    TexturedPrefab("Shots/Bomb", "Shots/Plain");
    TexturedPrefab("Hut", "Shots/Plain");
    Probe("LevelFileProbe", "MakeShotList");
    const std::string place = R"(,"x":0,"y":0,"z":0,"rx":0,"ry":0,"rz":0,"rw":1})";
    struct Case
    {
        const char* level;
        std::string text;
        const char* expected;
    };
    const Case kCases[] = {
        // The shots' texture (which the hut shares), then the low-resolution tree's (which the rock shares).
        {"Full",
         R"([{"name":"ShotList","count":2,"shot0":"Shots/Plain","shot1":"Shots/Bomb"},{"name":"Tree")" + place +
             R"(,{"name":"Tree")" + place + R"(,{"name":"Rock")" + place + R"(,{"name":"Wall")" + place +
             R"(,{"name":"Missing")" + place + R"(,3,{"x":1},{"name":"Hut")" + place + "]",
         "2 frames; shots []"},
        {"Walls", R"([{"name":"Wall")" + place + "]", "0 frames; shots []"},
        {"NotALevel", R"({"name":"Tree"})", "0 frames; shots []"},
        {"Absent", "", "0 frames; shots []"},
    };
    for (const Case& c : kCases)
    {
        if (!c.text.empty())
            SetTextResource(c.level, c.text);
        LogCapture capture;
        EXPECT_EQ(Probe("LevelFileProbe", "Preload", {ManagedString(c.level), ManagedString("Meadow")}), c.expected)
            << c.level;
        EXPECT_EQ(capture.Count(), 0U) << c.level << "\n" << capture.Console();
    }
}
