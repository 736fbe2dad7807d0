// Levels built from level files: entries become clones of prefabs placed and sized by the entry, found in the
// world's folder before the common prefabs and as low-resolution variants first on small screens; the shot list
// goes to the launcher.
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
    std::string Load(const std::string& text, const char* world = "Meadow", bool lowResolution = false)
    {
        return Probe("LevelFileProbe", "Load", {ManagedString(text.c_str()), ManagedString(world),
                                                BoxBool(lowResolution)});
    }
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
                              R"({"name":"Wall","x":-14.5,"y":0,"sx":1,"sy":20,)" + place + "}," +
                              R"({"name":"Wall","x":"14.5","y":"0","sx":"1.25","sy":"20",)" + place + "}," +
                              R"({"name":""}, {"x":1}])";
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
    EXPECT_EQ(Load(level, "Meadow", true),
              "All@1 at 0;NoWorldLow@2 at 0;CommonOnly@3 at 0;BareOnly@4 at 0 shots []");
    EXPECT_EQ(Load(level, "Meadow", false),
              "All@1 at 0;NoWorldLow@2 at 0;CommonOnly@3 at 0;BareOnly@4 at 0;"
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
        {"[" + block + R"(,{"name":"Block","x":"1,5"},)" + block + "]", "Block@0 2x1 at 1;Block@0 1x1 at 0 shots [] FormatException",
         ""},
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
