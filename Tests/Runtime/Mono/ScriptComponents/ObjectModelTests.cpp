/*
 * Runs static methods of the managed class "ObjectModelProbe", each of which exercises part of the
 * engine's object model through the scripting API and returns its observations as text. The tests
 * only compare that text with expected strings. A captured console log is printed when a
 * comparison fails.
 */
#include <string>

#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
std::string CallProbe(const char* method)
{
    // A probe takes no parameters. If it is missing, the expectation fails and an empty string is
    // returned, so the comparison that follows fails too instead of calling through a null method.
    MonoMethod* probe = mono_class_get_method_from_name(GetScriptTestClass("ObjectModelProbe"), method, 0);
    EXPECT_NE(probe, nullptr) << method;
    if (!probe)
        return std::string();
    return MonoStringToStdString(reinterpret_cast<MonoString*>(CallStaticMonoMethod(probe, nullptr)));
}

class ObjectModelTest : public ScriptTest
{
};
} // namespace

TEST_F(ObjectModelTest, ScriptsDriveTheObjectModel)
{
    struct Case
    {
        const char* probe;
        const char* expected;
    };
    // Each expected string lists one probe's results in order, separated by "|". A caught
    // exception shows up as its type name, a colon and its message.
    const Case kCases[] = {
        {"ChildrenByIndexAndEnumerator",
         "abc|3|c|OxbelException:Transform child out of bounds|OxbelException:Transform child out of bounds|b|True|"
         "True|False|False"},
        {"TagsAndLayers", "Untagged|OxbelException:Tag: NoSuchTag is not defined!|Untagged|Player|True|True|1|"
                          "OxbelException:Tag: Nope is not defined!|5|False"},
        {"DestroyedObjectsCompareEqualToNull", "True|False|False|True|True|True|null|False|NullReferenceException:"},
        {"NamesAndDescriptions", "Named|Named|Named (OxbelEngine.Transform)|True|True|True|True|True|True|Renamed"},
        {"SpacesAndMatrices", "12,0,0|2,2,2|14,0,0|0,0,0|0,0,1|12,0,0|0,0,0|True|True|12,0,0|2,2,2"},
        {"DetachChildrenKeepsWorldPlacement", "0|0,5,0|True"},
        {"InstantiateClonesHierarchies",
         "Prefab(Clone)|1,2,3|1|Prefab(Clone)|True|Leaf(Clone)|ArgumentException:The thing you want to instantiate "
         "is null.|ArgumentException:The prefab you want to instantiate is null."},
        {"ComponentsInChildren", "1|3|leaf|1|True|3|2"},
        {"DestroyedTransformRaises", "NullReferenceException:|NullReferenceException:"},
        {"AddComponentByName", "True|True|True"},
    };
    for (const Case& c : kCases)
    {
        // The capture gathers the console output of this probe alone, so that output can be shown
        // next to a mismatch.
        LogCapture capture;
        EXPECT_EQ(CallProbe(c.probe), c.expected) << c.probe << "\n" << capture.Console();
    }
}

TEST_F(ObjectModelTest, TransformMovesThroughTheManagedApi)
{
    EXPECT_EQ(CallProbe("TranslateRotateAndLookAt"),
              "1,0,0|1,0,1|1,0,0|1,0,0|0,1,0|0,0,-1|1,0,0|0,0,-1|0,0,-1|0,0,-1|True|0,45,0|0,45,0");
}

// A local turn by Euler angles is one engine call; it gives the same floats, to the bit, as the script's own
// product of its rotation and the turn's quaternion, for turns about one axis and all three, signed zeros,
// subnormal, straight and huge angles.
TEST_F(ObjectModelTest, ALocalTurnGivesTheFloatsOfTheScriptsOwnProduct)
{
    // An empty result is the pass value, so any text returned means at least one turn did not
    // match.
    EXPECT_EQ(CallProbe("LocalTurnsMatchTheirThreeSteps"), "");
}
