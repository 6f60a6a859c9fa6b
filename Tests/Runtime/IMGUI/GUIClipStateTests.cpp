/*
 * Exercises the stack of clip rectangles that turns absolute mouse positions and points into the
 * coordinates of the innermost clip and back. BeginOnGUI puts a base entry on the stack, Push and
 * Pop nest further ones and rewrite the mouse position of the event passed to them, and EndOnGUI
 * checks the balance. Most tests need no drawing and read the event and the clip state directly.
 * The last one renders through the clip material and reads pixels, to show that drawing follows
 * the same mapping.
 */
#include <gtest/gtest.h>

#include "GUIScriptFixture.h"
#include "GUITestFixture.h"
#include "LogCapture.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
constexpr const char* kPushingMore =
    "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)";
constexpr const char* kPoppingMore =
    "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)";

void ExpectRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// Starts each test inside a pass, with the mouse at the absolute point (130, 140) and only the
// base entry on the stack.
class GUIClipStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The event has to be filled before BeginOnGUI, which takes it as the start of the pass.
        event = MakeEvent(kGUIMouseDown, Vector2f(130.0F, 140.0F));
        clip.BeginOnGUI(event);
    }
    // With the parent at (100, 100) and no scroll, the fixture's mouse becomes (30, 40) in local
    // coordinates.
    void PushParent() { clip.Push(event, Rectf(100.0F, 100.0F, 200.0F, 200.0F), Vector2f(0.0F, 0.0F), Vector2f(0.0F, 0.0F), false); }

    InputEvent event;
    GUIClipState clip;
};
}

TEST_F(GUIClipStateTest, TheBaseEntryMakesLocalAndAbsoluteCoordinatesCoincide)
{
    // The base rectangle reaches from -10000 to 30000 on both axes, so ordinary points lie well
    // inside it, and its own offset does not shift local coordinates.
    ExpectRect(clip.GetTopRect(), Rectf(-10000.0F, -10000.0F, 40000.0F, 40000.0F));
    ExpectRect(clip.GetVisibleRect(), Rectf(-10000.0F, -10000.0F, 40000.0F, 40000.0F));
    EXPECT_EQ(clip.Unclip(Vector2f(5.0F, 7.0F)).x, 5.0F);
    EXPECT_EQ(clip.Unclip(Vector2f(5.0F, 7.0F)).y, 7.0F);
    EXPECT_EQ(event.mousePosition.x, 130.0F);
    EXPECT_TRUE(clip.GetEnabled());
}

TEST_F(GUIClipStateTest, APushedRectangleCutOnTheLeftShiftsItsScrollAndOneOutsideHasNoSize)
{
    PushParent();
    EXPECT_EQ(event.mousePosition.x, 30.0F);
    EXPECT_EQ(event.mousePosition.y, 40.0F);
    // In absolute terms the child spans x 80 to 140. The parent starts at 100, which leaves 100 to
    // 140, a width of 40; in y nothing is cut.
    clip.Push(event, Rectf(-20.0F, 10.0F, 60.0F, 50.0F), Vector2f(0.0F, 0.0F), Vector2f(0.0F, 0.0F), false);
    ExpectRect(clip.GetTopmostRect(), Rectf(100.0F, 110.0F, 40.0F, 50.0F));
    // GetTopRect returns the rectangle as it was pushed, in the parent's coordinates, while
    // GetTopmostRect above returns the cut one in absolute coordinates.
    ExpectRect(clip.GetTopRect(), Rectf(-20.0F, 10.0F, 60.0F, 50.0F));
    // Content keeps its place: its x 20 lies at the parent's left edge.
    EXPECT_EQ(clip.Unclip(Vector2f(20.0F, 0.0F)).x, 100.0F);
    EXPECT_EQ(clip.Unclip(Vector2f(20.0F, 0.0F)).y, 110.0F);
    // In the child's own coordinates the first 20 units are hidden, so the visible part starts at
    // 20.
    ExpectRect(clip.GetVisibleRect(), Rectf(20.0F, 0.0F, 40.0F, 50.0F));
    // The mouse is measured from the uncut left edge: 130 - 80 = 50.
    EXPECT_EQ(event.mousePosition.x, 50.0F);
    EXPECT_TRUE(clip.GetEnabled());
    clip.Pop(event);

    // The parent is 200 wide, so a child starting at 500 has nothing left after the cut; the clip
    // is then disabled.
    clip.Push(event, Rectf(500.0F, 0.0F, 10.0F, 10.0F), Vector2f(0.0F, 0.0F), Vector2f(0.0F, 0.0F), false);
    EXPECT_EQ(clip.GetTopmostRect().width, 0.0F);
    EXPECT_FALSE(clip.GetEnabled());
}

TEST_F(GUIClipStateTest, MisusedStacksAreLoggedAndLeftAsTheyWere)
{
    GUILogEntries entries;
    PushParent();
    clip.Pop(event);
    EXPECT_TRUE(entries.Empty());
    // Only the base entry is left here. It may not be popped: the call logs and the count stays 1.
    clip.Pop(event);
    ASSERT_EQ(entries.Count("Invalid GUIClip stack popping"), 1);
    EXPECT_EQ(entries.Matching("Invalid GUIClip stack popping")[0].mode, 1);
    EXPECT_EQ(entries.Matching("Invalid GUIClip stack popping")[0].file, "");
    EXPECT_EQ(clip.GetCount(), 1);

    // This empties the stack, base entry included, so the Push that follows has no parent and is
    // refused.
    clip.EndThroughException();
    PushParent();
    EXPECT_EQ(entries.Count("GUIClip pushing empty stack not allowed."), 1);
    EXPECT_EQ(clip.GetCount(), 0);
}

TEST_F(GUIClipStateTest, AnUnbalancedPassIsReportedUnlessTheEventWasUsedOrIgnored)
{
    struct Case
    {
        int type;
        int pushes;
        const char* message;
    };
    // A surplus entry is an error for a mouse event but passes in silence once the event is used
    // or ignored. A negative count stands for a stack that has lost even its base entry.
    const Case cases[] = {
        {kGUIMouseDown, 1, kPushingMore}, {kGUIUsed, 1, nullptr}, {kGUIIgnore, 1, nullptr},
        {kGUIRepaint, 0, nullptr},        {kGUIKeyDown, -1, kPoppingMore},
    };
    for (const Case& c : cases)
    {
        event = MakeEvent(kGUIMouseDown);
        clip.BeginOnGUI(event);
        for (int i = 0; i < c.pushes; ++i)
            PushParent();
        if (c.pushes < 0)
            clip.EndThroughException();
        // The type changes only after the pushes, since EndOnGUI judges the pass by the type the
        // event has at its end. The log capture also starts here, so it counts only what EndOnGUI
        // writes.
        event.type = c.type;
        GUILogEntries entries;
        clip.EndOnGUI(event);
        if (c.message == nullptr)
            EXPECT_TRUE(entries.Empty()) << c.type << " " << c.pushes;
        else
            EXPECT_EQ(entries.Count(c.message), 1) << c.type << " " << c.pushes;
    }
}

TEST_F(GUIClipStateTest, ASingularMatrixIsRefusedAndThePreviousOneStays)
{
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0F, 2.0F, 1.0F));
    // A valid matrix comes first, so that keeping the previous one can be told apart from falling
    // back to the identity.
    clip.SetMatrix(event, scale);
    Matrix4x4f flat;
    // A zero scale on z makes the determinant 0, so the matrix has no inverse, and the mouse
    // position could not be brought into GUI space.
    flat.SetScale(Vector3f(1.0F, 1.0F, 0.0F));
    GUILogEntries entries;
    clip.SetMatrix(event, flat);
    EXPECT_EQ(entries.Count("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                            "scale by 0 on Z-axis?"),
              1);
    EXPECT_EQ(clip.GetMatrix().Get(0, 0), 2.0F);
    // 130 / 2 = 65: the mouse still follows the first scale.
    EXPECT_EQ(event.mousePosition.x, 65.0F);
}

TEST_F(GUIClipStateTest, ClipAndUnclipOfAPointAreInverseOnlyWithTheIdentityMatrix)
{
    PushParent();
    clip.Push(event, Rectf(10.0F, 20.0F, 50.0F, 50.0F), Vector2f(3.0F, 4.0F), Vector2f(0.0F, 0.0F), false);
    const Vector2f point(7.0F, 9.0F);
    // Unclip adds the offsets and the scroll, so x goes from 7 to 7 + 110 + 3 = 120, and Clip
    // takes them off again.
    const Vector2f back = clip.Clip(clip.Unclip(point));
    EXPECT_FLOAT_EQ(back.x, point.x);
    EXPECT_FLOAT_EQ(back.y, point.y);

    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0F, 2.0F, 1.0F));
    clip.SetMatrix(event, scale);
    // With a scale of 2 the round trip no longer gives back 7, so callers must not treat the two
    // as inverses under a matrix.
    EXPECT_NE(clip.Clip(clip.Unclip(point)).x, point.x);
}

TEST_F(GUIClipStateTest, EndingThePassRestoresTheAbsoluteMousePositionAndDelta)
{
    event = MakeEvent(kGUIMouseDrag, Vector2f(130.0F, 140.0F));
    event.delta = Vector2f(3.0F, -2.0F);
    clip.BeginOnGUI(event);
    PushParent();
    EXPECT_EQ(event.mousePosition.x, 30.0F);
    // A push moves the origin, which changes the position but leaves a difference of positions
    // alone.
    EXPECT_EQ(event.delta.x, 3.0F);
    clip.Pop(event);
    clip.EndOnGUI(event);
    EXPECT_EQ(event.mousePosition.x, 130.0F);
    EXPECT_EQ(event.delta.y, -2.0F);
}

// On repaint a GUI point q drawn in the top clip lands on target pixel M (q + o + scroll),
// counted from the top left; the clip texture masks what lies outside the clip.
class GUIClipPixelTest : public GUITestFixture
{
protected:
    // Read counts rows from the bottom and GUI space from the top, so y is flipped. The threshold
    // leaves room for small rounding in the colour.
    bool WhiteAt(int x, int y) const { return Read(x, kTargetSize - 1 - y).r > 200; }
};

TEST_F(GUIClipPixelTest, AGUIPointLandsOnTheMatrixTimesItsOffsetPosition)
{
    Texture2D& white = MakeTexture(4, 4, ColorRGBA32(255, 255, 255, 255));
    ClearTo(0.0F, 0.0F, 0.0F);
    InputEvent event = MakeEvent(kGUIRepaint);
    GUIClipState clip;
    clip.BeginOnGUI(event);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(5.0F, 3.0F, 0.0F));
    // The scale acts on a point before the translation: x 10 becomes 2 * 10 + 5 = 25. The other
    // order would give 2 * (10 + 5) = 30.
    matrix.Scale(Vector3f(2.0F, 2.0F, 1.0F));
    clip.SetMatrix(event, matrix);
    clip.Push(event, Rectf(10.0F, 20.0F, 20.0F, 20.0F), Vector2f(0.0F, 0.0F), Vector2f(0.0F, 0.0F), false);
    // (0, 0) of the clip is M (10, 20) = (25, 43); the square covers 8 target pixels per side.
    DrawGUITexture({.screenRect = Rectf(0.0F, 0.0F, 4.0F, 4.0F),
                    .texture = &white,
                    .color = ColorRGBA32(255, 255, 255, 255),
                    .material = GetGUIClipMaterial()});
    // Left of the clip: masked.
    DrawGUITexture({.screenRect = Rectf(-6.0F, 0.0F, 4.0F, 4.0F),
                    .texture = &white,
                    .color = ColorRGBA32(255, 255, 255, 255),
                    .material = GetGUIClipMaterial()});
    clip.Pop(event);
    clip.EndOnGUI(event);

    // The square covers x 25 to 32 and y 43 to 50. These two points are its first and last pixels;
    // the next three lie just past its right, left and top edges.
    EXPECT_TRUE(WhiteAt(25, 43));
    EXPECT_TRUE(WhiteAt(32, 50));
    EXPECT_FALSE(WhiteAt(33, 47));
    EXPECT_FALSE(WhiteAt(24, 47));
    EXPECT_FALSE(WhiteAt(29, 42));
    // The second square would cover x 13 to 20, so this point is black only because the clip masks
    // it.
    EXPECT_FALSE(WhiteAt(15, 47));
}
