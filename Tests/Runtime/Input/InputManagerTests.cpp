/*
 * Exercises InputManager's default axis table, its per-frame key state, its reset paths and the
 * serialized form of its axes. Key and mouse state is set directly through SetKeyState and the
 * mouse setters, and ResetFrameInput ends a frame. The serialization tests go through WriteObject
 * and ReadObject from ManagerStream.h and compare the results against names from the key table.
 */
#include <gtest/gtest.h>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Input/InputManager.h"
#include "Tests/Runtime/Input/ManagerStream.h"

namespace
{
// Allocates the manager on the heap with the default allocator; the caller must delete it.
InputManager* MakeInputManager()
{
    return new InputManager(&GetDefaultAllocator(), kCreateObjectDefault);
}
} // namespace

TEST(InputManager, SeventeenDefaultAxesInOrder)
{
    InputManager input(&GetDefaultAllocator(), kCreateObjectDefault);
    // Class ID 13 identifies the input manager.
    EXPECT_EQ(input.GetClassID(), 13);
    const std::vector<InputAxis>& axes = input.GetAxes();
    // The 17 defaults hold two runs of Horizontal through Jump, with the mouse and window shake
    // axes between them; names repeat, so the test checks them by position.
    ASSERT_EQ(axes.size(), 17u);
    const char* kNames[] = {"Horizontal",
                            "Vertical",
                            "Fire1",
                            "Fire2",
                            "Fire3",
                            "Jump",
                            "Mouse X",
                            "Mouse Y",
                            "Mouse ScrollWheel",
                            "Window Shake X",
                            "Window Shake Y",
                            "Horizontal",
                            "Vertical",
                            "Fire1",
                            "Fire2",
                            "Fire3",
                            "Jump"};
    for (size_t i = 0; i < axes.size(); ++i)
        EXPECT_EQ(axes[i].m_Name, kNames[i]) << i;

    // Axis 0 uses 275 as its positive button, the code the serialization test below matches
    // against StringToKey("right").
    EXPECT_EQ(axes[0].m_PositiveButton, 275);
    EXPECT_EQ(axes[0].m_NegativeButton, 276);
    EXPECT_EQ(axes[0].m_AltPositiveButton, 100);
    EXPECT_EQ(axes[0].m_AltNegativeButton, 97);
    EXPECT_TRUE(axes[0].m_Snap);
    // 323 is the code the key table names "mouse 0".
    EXPECT_EQ(axes[2].m_AltPositiveButton, 323);
    EXPECT_EQ(axes[2].m_NegativeButton, 0);
    EXPECT_EQ(axes[4].m_PositiveButton, 310);
    EXPECT_EQ(axes[8].m_Axis, 2);
    EXPECT_EQ(axes[8].m_Dead, 0.0f);
    // The second Horizontal is a joystick axis with a 0.19 dead zone, while the scroll wheel axis
    // has a dead zone of 0.
    EXPECT_EQ(axes[11].m_Type, InputAxis::kJoystickAxis);
    EXPECT_FLOAT_EQ(axes[11].m_Dead, 0.19f);
    EXPECT_TRUE(axes[12].m_Invert);
    EXPECT_EQ(axes[16].m_PositiveButton, 333);
    // Only axis 12, the second Vertical, is inverted.
    for (size_t i = 0; i < axes.size(); ++i)
        EXPECT_EQ(axes[i].m_Invert, i == 12) << i;
}

TEST(InputManager, KeyPressedAndReleasedInOneFrameReadsHeld)
{
    InputManager input(&GetDefaultAllocator(), kCreateObjectDefault);
    const int key = StringToKey("space");
    // The key is pressed and released within one frame, so it still reads held and reports both
    // the down and up edges until ResetFrameInput.
    input.SetKeyState(key, true);
    input.SetKeyState(key, false);
    EXPECT_TRUE(input.GetKey(key));
    EXPECT_TRUE(input.GetKeyDown(key));
    EXPECT_TRUE(input.GetKeyUp(key));
    input.ResetFrameInput();
    EXPECT_FALSE(input.GetKey(key));

    // A press carried across ResetFrameInput counts as already held, so setting it again raises no
    // new down edge.
    input.SetKeyState(key, true);
    input.ResetFrameInput();
    input.SetKeyState(key, true); // already held: no second press
    EXPECT_TRUE(input.GetKey(key));
    EXPECT_FALSE(input.GetKeyDown(key));

    // Codes outside the key table on either side are dropped, so setting them leaves GetKey false.
    const int kBadCodes[] = {-1, 530, 100000};
    for (int code : kBadCodes)
    {
        input.SetKeyState(code, true);
        EXPECT_FALSE(input.GetKey(code)) << code;
    }
}

TEST(InputManager, MouseButtonsAreKeys)
{
    InputManager input(&GetDefaultAllocator(), kCreateObjectDefault);
    // Mouse buttons live in the key array starting at kKeyMouse0, so this presses mouse button 1.
    input.SetKeyState(kKeyMouse0 + 1, true);
    input.SetMousePosition(12.0f, 34.0f);
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButtonUp(1));
    input.ResetFrameInput();
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButtonDown(1));
    EXPECT_EQ(input.GetMousePosition()[0], 12.0f) << "the position outlives the frame";
    // A release after the frame reset reports its up edge in the new frame.
    input.SetKeyState(kKeyMouse0 + 1, false);
    EXPECT_TRUE(input.GetMouseButtonUp(1));
}

TEST(InputManager, ResetInputClearsStateButKeepsPositionAndFlags)
{
    InputManager input(&GetDefaultAllocator(), kCreateObjectDefault);
    input.SetKeyState(StringToKey("right"), true);
    input.UpdateAxes(0.1f);
    input.SetJoystickPosition(2, 3, 0.5f);
    input.SetMouseDelta(1.0f, 2.0f, 3.0f);
    input.SetMousePosition(5.0f, 6.0f);
    input.SetTextFieldInput(true);
    input.QuitApplication();

    // CheckConsistency is the call under test. It clears keys, axis values, joystick positions and
    // the mouse delta, but it keeps the mouse position, the text-field flag and the quit request.
    input.CheckConsistency();
    EXPECT_FALSE(input.GetKey(StringToKey("right")));
    EXPECT_EQ(input.GetAxes()[0].GetValue(), 0.0f);
    EXPECT_EQ(input.GetJoystickPosition(2, 3), 0.0f);
    EXPECT_EQ(input.GetMouseDelta()[2], 0.0f);
    EXPECT_EQ(input.GetMousePosition()[1], 6.0f);
    EXPECT_TRUE(input.GetTextFieldInput());
    EXPECT_TRUE(input.ShouldQuit());
    // The quit request survives the reset and is cleared only here.
    input.CancelQuitApplication();
    EXPECT_FALSE(input.ShouldQuit());
}

TEST(InputManager, ResetRestoresTheDefaultAxes)
{
    InputManager* input = MakeInputManager();
    // After the axes are replaced by one custom axis, Reset must bring back all 17 defaults.
    input->GetAxes().clear();
    input->GetAxes().push_back(InputAxis("Custom"));
    input->Reset();
    EXPECT_EQ(input->GetAxes().size(), 17u);
    EXPECT_EQ(input->GetAxes()[0].m_Name, "Horizontal");
    delete input;
}

TEST(InputManagerSerialization, AxesTravelWithKeyNamesAndReplaceTheDefaults)
{
    InputManager source(&GetDefaultAllocator(), kCreateObjectDefault);
    // Resizing to 2 keeps default axis 0 and drops the rest; axis 1 is then overwritten with a
    // custom axis.
    source.GetAxes().resize(2);
    InputAxis& custom = source.GetAxes()[1];
    custom = InputAxis("Boost");
    // The key table gives this name the code 397, which is checked after reading.
    custom.m_PositiveButton = StringToKey("joystick 3 button 7");
    custom.m_NegativeButton = 37; // no name: stored empty, read back as no key
    custom.m_Gravity = 2.5f;
    custom.m_Snap = true;
    custom.m_Type = InputAxis::kJoystickAxis;
    custom.m_Axis = 4;
    custom.m_JoyNum = 3;
    // Keys are written as their names, so the name can be found as plain text in the bytes.
    std::vector<unsigned char> bytes = WriteObject(source);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("joystick 3 button 7"), std::string::npos) << "keys are stored by name";

    InputManager target(&GetDefaultAllocator(), kCreateObjectDefault);
    // ReadObject returns the number of bytes it consumed, which must be the whole stream.
    EXPECT_EQ(ReadObject(target, bytes), static_cast<int>(bytes.size()));
    // The loaded list replaces the target's 17 defaults instead of merging with them.
    ASSERT_EQ(target.GetAxes().size(), 2u);
    const InputAxis& read = target.GetAxes()[1];
    EXPECT_EQ(read.m_Name, "Boost");
    EXPECT_EQ(read.m_PositiveButton, 397);
    EXPECT_EQ(read.m_NegativeButton, 0);
    EXPECT_EQ(read.m_Gravity, 2.5f);
    EXPECT_TRUE(read.m_Snap);
    EXPECT_EQ(read.m_Type, InputAxis::kJoystickAxis);
    EXPECT_EQ(read.m_Axis, 4);
    EXPECT_EQ(read.m_JoyNum, 3);
    EXPECT_EQ(target.GetAxes()[0].m_PositiveButton, StringToKey("right"));

    std::string tree = TypeTreeListing(target);
    EXPECT_NE(tree.find("InputAxis"), std::string::npos);
    // The type tree fixes the field order: negativeButton comes before positiveButton, and invert
    // comes before type.
    EXPECT_LT(tree.find("negativeButton"), tree.find("positiveButton"));
    EXPECT_LT(tree.find("invert"), tree.find("type"));
}

TEST(InputManagerSerialization, UnknownKeyNamesReadAsNoKey)
{
    InputManager source(&GetDefaultAllocator(), kCreateObjectDefault);
    source.GetAxes().resize(1);
    std::vector<unsigned char> bytes = WriteObject(source);
    std::string text(bytes.begin(), bytes.end());
    // The first occurrence of "right" in the stream is axis 0's positive button name; capitalizing
    // its first letter makes it an unknown name.
    size_t at = text.find("right");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'R'; // "Right" is no key name

    InputManager target(&GetDefaultAllocator(), kCreateObjectDefault);
    ReadObject(target, bytes);
    ASSERT_EQ(target.GetAxes().size(), 1u);
    // The unknown name reads back as 0, while the untouched "left" still resolves.
    EXPECT_EQ(target.GetAxes()[0].m_PositiveButton, 0);
    EXPECT_EQ(target.GetAxes()[0].m_NegativeButton, StringToKey("left"));
}
