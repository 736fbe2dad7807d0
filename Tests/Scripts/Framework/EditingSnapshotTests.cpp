#include <string>

#include <gtest/gtest.h>

#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"

// The snapshots through which objects notice edits made while a scene is edited, driven directly.
namespace
{
class EditingSnapshotTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("AnimationProbe", "Cleanup");
        ScriptTest::TearDown();
    }
};

TEST_F(EditingSnapshotTest, TextEntryMarginsReLayTheAreaWithoutAChange)
{
    // Margins alone: the area is laid out again at once and recorded, with no change reported. The multi-line
    // flag, the text and the width report one; a new width lays the area out again too. Playing, the field's
    // own editor update leaves the edited margins alone.
    EXPECT_EQ(Probe("EditingSnapshotProbe", "TextEntry"),
              "same False margins False (-1.5,0.75)(1.5,-0.75) recorded (0.5,0.25) False multiline True text True "
              "typed width True (-2.5,0.75)(2.5,-0.75) playing (-2.5,0.75)(2.5,-0.75)");
}

TEST_F(EditingSnapshotTest, GridSpriteSnapshotTellsAnEditedRectangle)
{
    EXPECT_EQ(Probe("EditingSnapshotProbe", "GridSprite"),
              "same False dimensions True corner True again False root True");
}

TEST_F(EditingSnapshotTest, SpriteTextSnapshotSeesEachSettingAndAppliesTheHiddenFlag)
{
    // Text, depth, character size, line spacing, anchor, alignment, tab size, green, an alpha change below float
    // precision (not seen), wrap width, screen-pixel matching, camera. A hidden flag changed alone is applied to
    // the text through SetHidden; the snapshot keeps the old value until it captures again.
    EXPECT_EQ(Probe("EditingSnapshotProbe", "Label"),
              "valid True same False edits TTTTTTTTFTTT then False hidden True SetHidden True kept False");
}
} // namespace
