/*
 * Feeds made-up key, mouse and joystick states to an InputManager and checks the axes, buttons,
 * resets and stored form that come out. Tests set raw state, ProcessJoystickAxes turns it into
 * axis values, the getters read them, and EndFrame drops what belongs to a single frame. The
 * fixture replaces the game clock through a seam, so the time step, and with it each expected axis
 * value, is fixed. The last tests pass the axes through their serialized bytes and their type
 * tree.
 */
#include <gtest/gtest.h>

#include "Runtime/Input/InputManager.h"
#include "Runtime/BaseClasses/GameClock.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/Seam.h"
#include "SettingsTestHelpers.h"

namespace
{
float s_DeltaTime = 1.0f / 60.0f;
bool s_ModalWindow = false;

// A clock with a settable time step; the absolute time and the frame count stay at zero because
// the axis steps are worked out from the delta alone.
class TestFrameTime final : public IGameClock
{
public:
    double GetCurTime() override { return 0.0; }
    int GetFrameCount() override { return 0; }
    float GetDeltaTime() override { return s_DeltaTime; }
};
TestFrameTime s_FrameTime;

class TestModalWindow final : public IGUIModalWindow
{
public:
    bool HasModalWindow() override { return s_ModalWindow; }
};
TestModalWindow s_TestModalWindow;

// A fresh input manager in its slot, stepped at a steady 60 frames per second.
class InputManagerTest : public testing::Test
{
protected:
    InputManagerTest() : m_Input(kInputManagerSlot)
    {
        // Static state outlives a test, so the step is set again for each one.
        s_DeltaTime = 1.0f / 60.0f;
        Seams::Set<IGameClock>(&s_FrameTime);
    }
    ~InputManagerTest() override
    {
        Seams::Set<IGameClock>(nullptr);
        Seams::Set<IGUIModalWindow>(nullptr);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Axes must be processed before EndFrame, which zeroes the mouse delta and forgets the
            // presses and releases of the frame.
            m_Input->ProcessJoystickAxes();
            m_Input->EndFrame();
        }
    }

    // The value after one frame of the joystick reading on joystick 1.
    float JoystickFrame(const char* axisName, int axisIndex, float reading)
    {
        // The frame is left open: without EndFrame the caller can go on to set another axis and
        // process again.
        m_Input->SetJoystickPosition(1, axisIndex, reading);
        m_Input->ProcessJoystickAxes();
        return m_Input->GetAxis(axisName);
    }

    static int Key(const char* name) { return StringToKey(name); }

    ManagerInSlot<InputManager> m_Input;
};

// The value moves by 0.05 a frame, a rate of 3 per second at 60 frames. Twelve frames give 0.6,
// and six frames after the release take 0.3 off again. Seven more would take off 0.35, past zero,
// but the fall stops exactly at 0. The raw value skips the ramp and jumps between 1 and 0.
TEST_F(InputManagerTest, HoldingRightMovesHorizontalAtItsSensitivityAndGravityBringsItBack)
{
    m_Input->SetKeyState(Key("right"), true);
    Frames(12);
    EXPECT_NEAR(m_Input->GetAxis("Horizontal"), 0.6f, 1e-5f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 1.0f);

    m_Input->SetKeyState(Key("right"), false);
    Frames(6);
    EXPECT_NEAR(m_Input->GetAxis("Horizontal"), 0.3f, 1e-5f);
    Frames(7);
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputManagerTest, AxesReadTheManagerTheyBelongTo)
{
    // Empties the global slot while m_Input still holds the manager. If axis processing looked the
    // manager up through the slot, it would find no key state here and the value would not reach
    // 0.6.
    SetManagerPtrInContext(kInputManagerSlot, nullptr);
    m_Input->SetKeyState(Key("right"), true);
    Frames(12);
    EXPECT_NEAR(m_Input->GetAxis("Horizontal"), 0.6f, 1e-5f);
}

TEST_F(InputManagerTest, TheValueIsCappedAtOne)
{
    m_Input->SetKeyState(Key("d"), true);
    // Forty steps of 0.05 would add up to 2, so the cap has to act halfway through. "d" drives the
    // same axis as "right".
    Frames(40);
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 1.0f);
}

// The axis stands at 0.6 when the direction flips. Without the snap the next frame would give
// 0.55; instead that frame gives exactly 0, and the one after it makes the first step to -0.05.
// The raw value already shows -1 in the first of these frames.
TEST_F(InputManagerTest, PressingTheOppositeDirectionSnapsToZeroFirst)
{
    m_Input->SetKeyState(Key("right"), true);
    Frames(12);
    m_Input->SetKeyState(Key("right"), false);
    m_Input->SetKeyState(Key("left"), true);
    Frames(1);
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), -1.0f);
    Frames(1);
    EXPECT_NEAR(m_Input->GetAxis("Horizontal"), -0.05f, 1e-6f);
}

// Opposite keys cancel to a raw value of 0, yet this differs from holding no key: gravity does not
// pull the value back. The 0.3 from six frames of "up" survives ten frames with both keys down.
TEST_F(InputManagerTest, BothDirectionsHeldKeepTheValue)
{
    m_Input->SetKeyState(Key("up"), true);
    Frames(6);
    m_Input->SetKeyState(Key("s"), true);
    Frames(10);
    EXPECT_NEAR(m_Input->GetAxis("Vertical"), 0.3f, 1e-5f);
    EXPECT_EQ(m_Input->GetAxisRaw("Vertical"), 0.0f);
}

// The step per frame is large enough to cover the full range from 0 to 1 at once, in both
// directions, so the axis acts as a switch instead of a ramp.
TEST_F(InputManagerTest, AButtonAxisFollowsItsKeyWithinOneFrame)
{
    m_Input->SetKeyState(Key("mouse 0"), true);
    Frames(1);
    EXPECT_EQ(m_Input->GetAxis("Fire1"), 1.0f);
    m_Input->SetKeyState(Key("mouse 0"), false);
    Frames(1);
    EXPECT_EQ(m_Input->GetAxis("Fire1"), 0.0f);
}

struct JoystickCase
{
    float reading;
    float horizontal;
};

class JoystickDeadZone : public InputManagerTest, public testing::WithParamInterface<JoystickCase> {};

TEST_P(JoystickDeadZone, RescalesOutsideTheDeadZoneAndClampsToOne)
{
    EXPECT_NEAR(JoystickFrame("Horizontal", 0, GetParam().reading), GetParam().horizontal, 1e-6f);
    // "Vertical" reads axis 1 inverted.
    EXPECT_NEAR(JoystickFrame("Vertical", 1, GetParam().reading), -GetParam().horizontal, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, JoystickDeadZone,
                         testing::Values(JoystickCase{0.19f, 0.0f}, JoystickCase{-0.19f, 0.0f},
                                         JoystickCase{0.1f, 0.0f}, JoystickCase{0.595f, 0.5f},
                                         JoystickCase{-0.595f, -0.5f}, JoystickCase{1.0f, 1.0f},
                                         JoystickCase{1.2f, 1.0f}, JoystickCase{-1.2f, -1.0f}));

// Row 0 is the merge of the numbered joysticks. For each axis it takes the reading with the
// largest magnitude, sign included, so -0.7 beats 0.4. On a tie, as between 0.5 and -0.5, the
// lower joystick number wins.
TEST_F(InputManagerTest, TheLargestJoystickDeflectionWinsTheMergedRow)
{
    m_Input->SetJoystickPosition(1, 0, 0.4f);
    m_Input->SetJoystickPosition(2, 0, -0.7f);
    m_Input->SetJoystickPosition(3, 5, 0.5f);
    m_Input->SetJoystickPosition(4, 5, -0.5f);
    m_Input->ProcessJoystickAxes();
    EXPECT_EQ(m_Input->GetJoystickPosition(0, 0), -0.7f);
    EXPECT_EQ(m_Input->GetJoystickPosition(0, 5), 0.5f);

    // The merge is rebuilt on each processing and is no running maximum: once joystick 2 returns
    // to 0, joystick 1's 0.4 takes over.
    m_Input->SetJoystickPosition(2, 0, 0.0f);
    m_Input->ProcessJoystickAxes();
    EXPECT_EQ(m_Input->GetJoystickPosition(0, 0), 0.4f);
}

// The table has 12 rows, the merged row 0 and joysticks 1 to 11, with 20 axes each. Index 12 or 20
// is the first one outside, and (11, 19) is the last valid cell. Reads outside give 0.
TEST_F(InputManagerTest, JoystickPositionsOutsideTheTableAreNeitherStoredNorRead)
{
    m_Input->SetJoystickPosition(12, 0, 1.0f);
    m_Input->SetJoystickPosition(1, 20, 1.0f);
    m_Input->SetJoystickPosition(-1, 0, 1.0f);
    EXPECT_EQ(m_Input->GetJoystickPosition(12, 0), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickPosition(1, 20), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickPosition(-1, 0), 0.0f);
    m_Input->SetJoystickPosition(11, 19, 0.25f);
    EXPECT_EQ(m_Input->GetJoystickPosition(11, 19), 0.25f);
}

// Two axes carry the name "Horizontal", one driven by keys and one by a joystick, and GetAxis
// returns the value with the larger magnitude. Here they stand at 1 and -1, so the key axis, which
// comes first in the list, decides. Thirty frames after the release the key axis is back at 0 and
// the joystick's -1 shows.
TEST_F(InputManagerTest, TheFirstAxisOfEqualMagnitudeWins)
{
    m_Input->SetKeyState(Key("right"), true);
    m_Input->SetJoystickPosition(1, 0, -1.2f);
    Frames(30);
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 1.0f);
    m_Input->SetKeyState(Key("right"), false);
    Frames(30);
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(m_Input->GetAxis("No such axis"), 0.0f);
}

// Mouse axes multiply the frame's delta by 0.1, so 12 gives 1.2 and a wheel delta of 40 gives 4,
// well past the limit of 1 that key and joystick axes have. Neither smoothing nor the frame time
// plays a part, hence the equal raw value.
TEST_F(InputManagerTest, MouseAxesScaleTheDeltaWithoutClamping)
{
    m_Input->m_MouseDelta = Vector3f(12.0f, -3.0f, 40.0f);
    m_Input->ProcessJoystickAxes();
    EXPECT_NEAR(m_Input->GetAxis("Mouse X"), 1.2f, 1e-6f);
    EXPECT_NEAR(m_Input->GetAxisRaw("Mouse X"), 1.2f, 1e-6f);
    EXPECT_NEAR(m_Input->GetAxis("Mouse Y"), -0.3f, 1e-6f);
    EXPECT_NEAR(m_Input->GetAxis("Mouse ScrollWheel"), 4.0f, 1e-6f);
    // EndFrame zeroes the delta, so a mouse that stops moving reads 0 in the next frame.
    m_Input->EndFrame();
    m_Input->ProcessJoystickAxes();
    EXPECT_EQ(m_Input->GetAxis("Mouse X"), 0.0f);
}

// A quick tap can begin and end between two frames. The button must still read as held for that
// frame, or code that polls GetButton would miss the tap altogether.
TEST_F(InputManagerTest, APressAndReleaseWithinOneFrameCountsForThatFrame)
{
    m_Input->SetKeyState(Key("space"), true);
    m_Input->SetKeyState(Key("space"), false);
    EXPECT_TRUE(m_Input->GetButtonDown("Jump"));
    EXPECT_TRUE(m_Input->GetButtonUp("Jump"));
    EXPECT_TRUE(m_Input->GetButton("Jump"));
    EXPECT_TRUE(m_Input->GetAnyKey());
    EXPECT_TRUE(m_Input->GetAnyKeyDown());
    m_Input->EndFrame();
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    EXPECT_FALSE(m_Input->GetButtonUp("Jump"));
    EXPECT_FALSE(m_Input->GetButton("Jump"));
    EXPECT_FALSE(m_Input->GetAnyKey());
}

TEST_F(InputManagerTest, AHeldKeyIsPressedOnlyOnce)
{
    m_Input->SetKeyState(Key("joystick button 3"), true);
    EXPECT_TRUE(m_Input->GetButtonDown("Jump"));
    m_Input->EndFrame();
    // Reporting a held key as down once more, as key repeat does, must not count as a new press.
    m_Input->SetKeyState(Key("joystick button 3"), true);
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    EXPECT_TRUE(m_Input->GetButton("Jump"));
    EXPECT_TRUE(m_Input->GetAnyKey());
    EXPECT_FALSE(m_Input->GetAnyKeyDown());
    m_Input->SetKeyState(Key("joystick button 3"), false);
    EXPECT_TRUE(m_Input->GetButtonUp("Jump"));
    // The press came in an earlier frame, so the key reads as up straight after its release,
    // unlike a tap within one frame.
    EXPECT_FALSE(m_Input->GetKey(Key("joystick button 3")));
}

TEST_F(InputManagerTest, ButtonDownAndUpLookOnlyAtKeyAxes)
{
    // Gives a mouse movement axis a button. GetButton looks at the key whatever the axis type,
    // while the down and up queries skip axes that are not of the key type.
    m_Input->m_Axes[6].positiveButton = Key("x");  // "Mouse X"
    m_Input->SetKeyState(Key("x"), true);
    EXPECT_TRUE(m_Input->GetButton("Mouse X"));
    EXPECT_FALSE(m_Input->GetButtonDown("Mouse X"));
    m_Input->SetKeyState(Key("x"), false);
    EXPECT_FALSE(m_Input->GetButtonUp("Mouse X"));
}

// Valid codes run from 1 to 569. Code 0 stands for "no key" in an axis's button fields, so if it
// could be held down, axes with an unset button would start to move; the "Jump" check covers that.
TEST_F(InputManagerTest, KeyCodesOutsideTheRangeAreIgnored)
{
    for (int key : {0, -1, 570, 100000})
    {
        m_Input->SetKeyState(key, true);
        EXPECT_FALSE(m_Input->GetKey(key));
    }
    EXPECT_FALSE(m_Input->GetAnyKey());
    Frames(1);
    EXPECT_EQ(m_Input->GetAxis("Jump"), 0.0f);
    m_Input->SetKeyState(569, true);
    EXPECT_TRUE(m_Input->GetKeyDown(569));
}

// EndFrame separates state from events: held keys, the pointer position and joystick readings last
// until they change, while presses, the mouse delta and the typed text belong to one frame.
TEST_F(InputManagerTest, EndOfFrameKeepsHeldKeysPointerAndJoysticks)
{
    m_Input->SetKeyState(Key("a"), true);
    m_Input->m_MousePosition = Vector2f(10.0f, 20.0f);
    m_Input->m_MouseDelta = Vector3f(1.0f, 2.0f, 3.0f);
    m_Input->m_InputString = "typed";
    m_Input->SetJoystickPosition(2, 3, 0.5f);
    m_Input->EndFrame();
    EXPECT_TRUE(m_Input->GetKey(Key("a")));
    EXPECT_FALSE(m_Input->GetKeyDown(Key("a")));
    EXPECT_EQ(m_Input->m_MousePosition, Vector2f(10.0f, 20.0f));
    EXPECT_EQ(m_Input->m_MouseDelta, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_Input->m_InputString.empty());
    EXPECT_EQ(m_Input->GetJoystickPosition(2, 3), 0.5f);
}

TEST_F(InputManagerTest, ResetInputAndCheckConsistencyZeroTheRunTimeState)
{
    // The unary plus turns each captureless lambda into a plain function pointer, so both fit the
    // loop variable's type. The second pass repeats the same steps on the manager the first one
    // has reset.
    for (void (*reset)(InputManager&) : {+[](InputManager& input) { input.ResetInput(); },
                                         +[](InputManager& input) { input.CheckConsistency(); }})
    {
        m_Input->SetKeyState(Key("right"), true);
        m_Input->SetJoystickPosition(1, 0, 0.9f);
        m_Input->m_MouseDelta = Vector3f(5.0f, 0.0f, 0.0f);
        Frames(3);
        // Pressed after the last EndFrame, so the reset meets a fresh press as well as a long-held
        // key. Neither may survive, and dropping a held key must not be reported as a release.
        m_Input->SetKeyState(Key("left"), true);
        reset(*m_Input);
        EXPECT_EQ(m_Input->GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 0.0f);
        EXPECT_FALSE(m_Input->GetAnyKey());
        EXPECT_FALSE(m_Input->GetKeyUp(Key("left")));
        EXPECT_EQ(m_Input->GetJoystickPosition(1, 0), 0.0f);
        EXPECT_EQ(m_Input->m_MouseDelta, Vector3f(0.0f, 0.0f, 0.0f));
    }
}

// Unlike ResetInput, Reset also replaces the axis list itself. Other tests reach into m_Axes by
// index, so the order of the defaults matters to them as well.
TEST_F(InputManagerTest, ResetRestoresTheFifteenDefaultAxes)
{
    m_Input->m_Axes.resize(2);
    m_Input->m_Axes[0].m_Name = "Custom";
    m_Input->m_CompositionString = "compose";
    m_Input->Reset();
    ASSERT_EQ(m_Input->m_Axes.size(), 15u);
    EXPECT_EQ(m_Input->m_Axes[0].m_Name, "Horizontal");
    EXPECT_TRUE(m_Input->m_CompositionString.empty());
    const InputAxis& vertical = m_Input->m_Axes[10];
    EXPECT_EQ(vertical.m_Name, "Vertical");
    EXPECT_EQ(vertical.type, InputAxis::kJoystickAxis);
    EXPECT_TRUE(vertical.invert);
    EXPECT_EQ(vertical.axis, 1);
    EXPECT_EQ(vertical.dead, 0.19f);
    const InputAxis& fire3 = m_Input->m_Axes[4];
    EXPECT_EQ(fire3.positiveButton, Key("left cmd"));
    EXPECT_EQ(fire3.altPositiveButton, Key("mouse 2"));
    EXPECT_EQ(fire3.negativeButton, 0);
    EXPECT_EQ(fire3.gravity, 1000.0f);
    EXPECT_FALSE(fire3.snap);
    EXPECT_EQ(m_Input->m_Axes[14].positiveButton, Key("joystick button 3"));
}

// The stored flag decides as long as no modal window is reported. An open window overrides it in
// the getter alone; the field itself is not what makes the result true.
TEST_F(InputManagerTest, EatKeyPressIsForcedWhileTheGUIShowsAModalWindow)
{
    m_Input->m_EatKeyPressOnTextFieldFocus = false;
    EXPECT_FALSE(m_Input->GetEatKeyPressOnTextFieldFocus());
    s_ModalWindow = true;
    Seams::Set<IGUIModalWindow>(&s_TestModalWindow);
    EXPECT_TRUE(m_Input->GetEatKeyPressOnTextFieldFocus());
}

// One stored axis, field by field, as the data files hold it.
std::vector<uint8_t> StoredAxes(const std::string& positiveButton, const std::string& altPositiveButton)
{
    ByteWriter bytes;
    // The number of axes comes first, then the fields in the order of the type tree's children.
    // The four buttons are stored as key names: negative, positive, alternate negative, alternate
    // positive.
    bytes.Int(1);
    bytes.String("Steer").String("right").String("left");
    bytes.String("").String(positiveButton).String("").String(altPositiveButton);
    // Gravity, dead zone and sensitivity, then the snap and invert flags. The padding after the
    // two flags puts the integers that follow, type, axis and joystick number, back on an aligned
    // offset.
    bytes.Float(2.0f).Float(0.25f).Float(4.0f).Bool(true).Bool(false).Align();
    bytes.Int(2).Int(3).Int(4);
    return bytes.Bytes();
}

// Reading must consume exactly the bytes given, or the fields have slipped. Key names become
// codes: "joystick 4 button 7" is 330 + 4 * 20 + 7 = 417, and a name that is not known becomes 0.
TEST_F(InputManagerTest, ReadsStoredAxesWithKeyNames)
{
    const std::vector<uint8_t> stored = StoredAxes("joystick 4 button 7", "no such key");
    EXPECT_EQ(ReadObject(*m_Input, stored), stored.size());
    ASSERT_EQ(m_Input->m_Axes.size(), 1u);
    const InputAxis& axis = m_Input->m_Axes[0];
    EXPECT_EQ(axis.m_Name, "Steer");
    EXPECT_EQ(axis.descriptiveName, "right");
    EXPECT_EQ(axis.descriptiveNegativeName, "left");
    EXPECT_EQ(axis.negativeButton, 0);
    EXPECT_EQ(axis.positiveButton, 417);
    EXPECT_EQ(axis.altPositiveButton, 0);
    EXPECT_EQ(axis.gravity, 2.0f);
    EXPECT_EQ(axis.dead, 0.25f);
    EXPECT_EQ(axis.sensitivity, 4.0f);
    EXPECT_TRUE(axis.snap);
    EXPECT_FALSE(axis.invert);
    EXPECT_EQ(axis.type, 2);
    EXPECT_EQ(axis.axis, 3);
    EXPECT_EQ(axis.joyNum, 4);

    // The unknown name is written back as no key.
    EXPECT_EQ(WriteObject(*m_Input), StoredAxes("joystick 4 button 7", ""));
}

TEST_F(InputManagerTest, WritingAndReadingKeepsEveryAxis)
{
    m_Input->m_Axes[3].descriptiveNegativeName = "back";
    // No key has the code 999, so it has no name to be stored under and comes back as 0. The loop
    // below leaves this field out for that reason.
    m_Input->m_Axes[3].altNegativeButton = 999;
    const std::vector<uint8_t> written = WriteObject(*m_Input);

    ManagerInSlot<InputManager> copy(kInputManagerSlot);
    // Drops the default axes first, so that matching values can only have come from the bytes.
    copy->m_Axes.clear();
    EXPECT_EQ(ReadObject(*copy, written), written.size());
    ASSERT_EQ(copy->m_Axes.size(), 15u);
    for (size_t i = 0; i < 15; ++i)
    {
        const InputAxis& a = m_Input->m_Axes[i];
        const InputAxis& b = copy->m_Axes[i];
        EXPECT_EQ(a.m_Name, b.m_Name);
        EXPECT_EQ(a.positiveButton, b.positiveButton);
        EXPECT_EQ(a.altPositiveButton, b.altPositiveButton);
        EXPECT_EQ(a.negativeButton, b.negativeButton);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.axis, b.axis);
        EXPECT_EQ(a.dead, b.dead);
        EXPECT_EQ(a.invert, b.invert);
    }
    EXPECT_EQ(copy->m_Axes[3].descriptiveNegativeName, "back");
    EXPECT_EQ(copy->m_Axes[3].altNegativeButton, 0);
}

TEST_F(InputManagerTest, TypeTreeDescribesTheAxes)
{
    TypeTree tree;
    BuildObjectTypeTree(*m_Input, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "InputManager");
    // An assertion, since the lookups below dereference the nodes found at these paths.
    ASSERT_TRUE(HasTypes(tree, {{"m_Axes", "vector"},
                                {"m_Axes.Array.data", "InputAxis"},
                                {"m_Axes.Array.data.positiveButton", "string"}}));
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Axes")->m_MetaFlags & 0x800u, 0x800u);
    const TypeTree* axis = TypeTree::FindByPath(tree, "m_Axes.Array.data");
    EXPECT_EQ(axis->m_Version, 3);
    // The order of the children is the order of the stored fields, so moving one changes the data
    // format that StoredAxes writes by hand.
    EXPECT_EQ(ChildNames(*axis),
              (std::vector<std::string>{"m_Name", "descriptiveName", "descriptiveNegativeName", "negativeButton",
                                        "positiveButton", "altNegativeButton", "altPositiveButton", "gravity", "dead",
                                        "sensitivity", "snap", "invert", "type", "axis", "joyNum"}));
}
}
