/*
 * Checks how a GUI style picks its state, measures content and draws. State tests compare the
 * index of the chosen entry; drawing tests go through Repaint, which clears the target, opens a
 * repaint pass, runs the given action and closes the pass, after which At reads pixels with y
 * counted from the top. Measuring tests need no pass. The style is a member, so each test starts
 * from a new one and adds only what it needs.
 */
#include <gtest/gtest.h>

#include "GUIScriptFixture.h"
#include "GUITestFixture.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// Styles measured and drawn in a repaint pass of the GUI state, on Mesa.
class GUIStyleTest : public GUITestFixture
{
protected:
    void SetUp() override
    {
        GUITestFixture::SetUp();
        if (HasFatalFailure())
            return;
        InitGUIManager();
        // Gives each state its own shade of red, 0.1 times its index, so no two states share a
        // text colour.
        for (int i = 0; i < GUIStyle::kStateCount; ++i)
            style.states[i].textColor = ColorRGBAf(0.1F * static_cast<float>(i), 0.0F, 0.0F, 1.0F);
    }
    void TearDown() override
    {
        // The GUI manager goes first, while the base fixture's set-up is still in place.
        CleanupGUIManager();
        GUITestFixture::TearDown();
    }

    int Background(const ColorRGBA32& color) { return MakeTexture(8, 8, color).GetInstanceID(); }
    // The state picked, as its index.
    int Picked(bool hover, bool active, bool on, bool focus) const
    {
        // The subtraction is valid only because GetStyleState returns a reference into
        // style.states and not to a copy.
        return static_cast<int>(&style.GetStyleState(GetGUIState(), hover, active, on, focus) - style.states);
    }
    // Draws in a repaint pass over black.
    template<class Action>
    void Repaint(Action action)
    {
        ClearTo(0.0F, 0.0F, 0.0F);
        GUIState& state = GetGUIState();
        InputEvent event = MakeEvent(kGUIRepaint);
        state.SetEvent(event);
        // The clip state opens before the GUI state and closes after it, so the two nest.
        state.GetClipState().BeginOnGUI(state.GetEvent());
        state.BeginOnGUI(objectState);
        action(state);
        state.EndOnGUI();
        state.GetClipState().EndOnGUI(state.GetEvent());
    }
    Pixel At(int x, int y) const { return Read(x, kTargetSize - 1 - y); }

    GUIStyle style;
    ObjectGUIState objectState;
};

GUIContent Text(const char* text)
{
    GUIContent content;
    content.text = UTF16String(text);
    return content;
}
}

// Backgrounds are added step by step and stay, so the order of the checks matters: each line
// relies on the states that have a background by then.
TEST_F(GUIStyleTest, OnlyStatesWithABackgroundArePicked)
{
    const int white = Background(ColorRGBA32(255, 255, 255, 255));
    // Hover without a background: the normal state, text colour included.
    EXPECT_EQ(Picked(true, false, false, false), GUIStyle::kNormal);
    style.states[GUIStyle::kHover].background = white;
    EXPECT_EQ(Picked(true, false, false, false), GUIStyle::kHover);
    // Keyboard focus without a focused background shows the hover background, mouse or not.
    EXPECT_EQ(Picked(false, false, false, true), GUIStyle::kHover);
    style.states[GUIStyle::kFocused].background = white;
    EXPECT_EQ(Picked(false, false, false, true), GUIStyle::kFocused);
    style.states[GUIStyle::kActive].background = white;
    EXPECT_EQ(Picked(true, true, false, false), GUIStyle::kActive);
    // Active without hover gives the normal state, even though an active background exists by now.
    EXPECT_EQ(Picked(false, true, false, false), GUIStyle::kNormal);
    // On without an on-normal background: the normal state.
    EXPECT_EQ(Picked(false, false, true, false), GUIStyle::kNormal);
    style.states[GUIStyle::kOnNormal].background = white;
    EXPECT_EQ(Picked(false, false, true, false), GUIStyle::kOnNormal);
    style.states[GUIStyle::kOnHover].background = white;
    EXPECT_EQ(Picked(true, false, true, false), GUIStyle::kOnHover);
    GetGUIState().enabled = 0;
    // While disabled, hover, active and focus are ignored, but "on" still counts: the last check
    // gets kOnNormal although an on-hover background is set.
    EXPECT_EQ(Picked(true, true, false, true), GUIStyle::kNormal);
    EXPECT_EQ(Picked(true, false, true, false), GUIStyle::kOnNormal);
}

TEST_F(GUIStyleTest, CalcSizeMeasuresThenTakesTheFixedSizes)
{
    style.padding = RectOffset{2, 3, 4, 5};
    const GUIContent empty;
    const Vector2f emptySize = style.CalcSize(empty);
    // Padding adds 4 + 5 = 9 to the height and 2 + 3 = 5 to the width. Empty content is still one
    // line high but has no width of its own.
    EXPECT_FLOAT_EQ(emptySize.y, style.GetLineHeight() + 9.0F);
    EXPECT_FLOAT_EQ(emptySize.x, 5.0F);
    EXPECT_GT(style.GetLineHeight(), 0.0F);

    const Vector2f measured = style.CalcSize(Text("Hello"));
    EXPECT_GT(measured.x, 5.0F);
    style.fixedWidth = 77.0F;
    const Vector2f fixedWidth = style.CalcSize(Text("Hello"));
    EXPECT_EQ(fixedWidth.x, 77.0F);
    // A fixed width replaces only the width; the height is still the measured one.
    EXPECT_EQ(fixedWidth.y, measured.y);
    style.fixedHeight = 33.0F;
    EXPECT_EQ(style.CalcSize(Text("Hello")).y, 33.0F);
    // The fixed height wins here whatever width is passed in.
    EXPECT_EQ(style.CalcHeight(Text("Hello"), 10.0F), 33.0F);
}

// The rectangle is 50 by 20 and the text 30 by 12. The 100 by 100 image shrinks to 20 by 20, which
// fits the height and the 50 - 30 = 20 left beside the text. The 10 by 10 image keeps its size and
// sits at y = 1, which is (12 - 10) / 2 next to the taller text. Text starts one unit after the
// image, at 21 and 11.
TEST_F(GUIStyleTest, AnImageBesideTheTextIsScaledDownToFitAndNeverUp)
{
    struct Case
    {
        Vector2f image;
        Rectf expected;
    };
    const Case cases[] = {
        {Vector2f(100.0F, 100.0F), Rectf(0.0F, 0.0F, 20.0F, 20.0F)},
        {Vector2f(10.0F, 10.0F), Rectf(0.0F, 1.0F, 10.0F, 10.0F)},
    };
    for (const Case& c : cases)
    {
        const GUIContentRects rects = CalcGUIContentRects(Rectf(0.0F, 0.0F, 50.0F, 20.0F), c.image, Vector2f(30.0F, 12.0F),
                                                          kImageLeft, kUpperLeft, Vector2f(0.0F, 0.0F));
        EXPECT_EQ(rects.image.x, c.expected.x);
        EXPECT_EQ(rects.image.y, c.expected.y);
        EXPECT_EQ(rects.image.width, c.expected.width);
        EXPECT_EQ(rects.image.height, c.expected.height);
        EXPECT_EQ(rects.text.x, c.expected.width + 1.0F);
    }
}

TEST_F(GUIStyleTest, ANullManagedContentIsLoggedAndEmpty)
{
    GUILogEntries entries;
    // Null is reported but still yields a usable content with no text and no image.
    const GUIContent& content = GetTempGUIContentFromScripting(nullptr);
    const std::vector<GUILogEntry> logged = entries.Matching("GUIContent is null. Use GUIContent.none.");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].mode, 0x200);
    EXPECT_EQ(content.text.GetLength(), 0);
    EXPECT_EQ(content.image, 0);
}

TEST_F(GUIStyleTest, AMissingDefaultFontIsLoggedOnEveryFailedLoad)
{
    SetBuiltinResourcesAvailable(false);
    GUILogEntries entries;
    EXPECT_EQ(style.GetCurrentFont(), nullptr);
    // Measuring looks the font up again, so it logs a second entry: the failed load is not
    // remembered. That is also why the font is found as soon as the resources are back.
    style.CalcSize(Text("x"));
    const std::vector<GUILogEntry> logged = entries.Matching("Couldn't load default font or font material!");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].mode, 4);
    SetBuiltinResourcesAvailable(true);
    EXPECT_EQ(style.GetCurrentFont(), &BuiltinFont());
}

// Each edge is rounded by itself: 10.4 to 10, 10.6 to 11, 10.4 + 20.2 = 30.6 to 31, and 10.6 +
// 20.4 = 31. The fill is therefore columns 10 to 30 and rows 11 to 30, and each pair of reads
// straddles one edge.
TEST_F(GUIStyleTest, ANineSliceBackgroundAtAFractionalRectSnapsItsEdges)
{
    style.states[GUIStyle::kNormal].background = Background(ColorRGBA32(255, 255, 255, 255));
    style.border = RectOffset{2, 2, 2, 2};
    Repaint([this](GUIState& state) {
        style.Draw(state, Rectf(10.4F, 10.6F, 20.2F, 20.4F), GUIContent(), false, false, false, false);
    });
    // Left 10, top 11, right 31, bottom 31.
    EXPECT_GT(At(10, 20).r, 200);
    EXPECT_LT(At(9, 20).r, 50);
    EXPECT_GT(At(30, 20).r, 200);
    EXPECT_LT(At(31, 20).r, 50);
    EXPECT_GT(At(20, 11).r, 200);
    EXPECT_LT(At(20, 10).r, 50);
    EXPECT_GT(At(20, 30).r, 200);
    EXPECT_LT(At(20, 31).r, 50);
}

TEST_F(GUIStyleTest, DisabledGUIDrawsTheNormalStateAtHalfAlpha)
{
    style.states[GUIStyle::kNormal].background = Background(ColorRGBA32(255, 255, 255, 255));
    style.states[GUIStyle::kHover].background = Background(ColorRGBA32(255, 0, 0, 255));
    Repaint([this](GUIState& state) {
        state.enabled = 0;
        style.Draw(state, Rectf(10.0F, 10.0F, 20.0F, 20.0F), GUIContent(), true, false, false, false);
    });
    const Pixel drawn = At(20, 20);
    // White at half alpha over black gives about 128. The green channel tells the states apart, as
    // the red hover background would leave it at 0.
    EXPECT_NEAR(drawn.r, 128, 3);
    EXPECT_NEAR(drawn.g, 128, 3);
}

TEST_F(GUIStyleTest, ClippedContentThatFitsIsCutOnlyByTheVisibleRect)
{
    Texture2D& image = MakeTexture(8, 8, ColorRGBA32(255, 255, 255, 255));
    style.imagePosition = kImageOnly;
    style.textClipping = kTextClip;
    // The content starts at 20 - 15 = 5. The 8 by 8 image fits the 20 by 20 rectangle, so
    // kTextClip does not cut it there.
    style.contentOffset = Vector2f(-15.0F, 0.0F);
    GUIContent content;
    content.image = image.GetInstanceID();
    Repaint([&](GUIState& state) { style.Draw(state, Rectf(20.0F, 20.0F, 20.0F, 20.0F), content, false, false, false, false); });
    // The image sits at x 5..13, outside the content rectangle, and still shows.
    EXPECT_GT(At(8, 24).r, 200);
    // Without the offset the image would start at this column, so black here shows that it really
    // moved.
    EXPECT_LT(At(20, 24).r, 50);
}

TEST_F(GUIStyleTest, TextIsDrawnInTheStateTextColour)
{
    style.states[GUIStyle::kNormal].textColor = ColorRGBAf(0.0F, 1.0F, 0.0F, 1.0F);
    style.fontSize = 0;
    Repaint([this](GUIState& state) {
        style.Draw(state, Rectf(0.0F, 0.0F, 128.0F, 40.0F), Text("MMMM"), false, false, false, false);
    });
    int green = 0;
    // Glyph shapes depend on the font, so strongly green pixels are counted in the top left area
    // instead of testing fixed positions. No other state can pass the filter, because their
    // colours have no green.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 30; ++y)
            if (At(x, y).g > 128 && At(x, y).r < 64)
                ++green;
    EXPECT_GT(green, 20);
}
