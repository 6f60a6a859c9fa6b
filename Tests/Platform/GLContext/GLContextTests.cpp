/*
 * Checks the matching of extension names, then drawing and context switching on GL contexts that
 * need no window. The drawing tests clear a small offscreen target and read its pixels back; the
 * others create contexts on a display themselves to see which is current and how a closed display
 * is refused.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Platform/GLContext/ExtensionList.h"
#include "Platform/GLContext/HeadlessGLContext.h"

TEST(ExtensionListTests, MatchesWholeWordsOnly)
{
    EXPECT_TRUE(ExtensionListContains("GL_A GL_AB", "GL_A"));
    EXPECT_TRUE(ExtensionListContains("GL_A GL_AB", "GL_AB"));
    // A name must be bounded by spaces or the ends of the list: a longer word that starts or ends
    // with it does not match.
    EXPECT_FALSE(ExtensionListContains("GL_AB", "GL_A"));
    EXPECT_FALSE(ExtensionListContains("XGL_A", "GL_A"));
    EXPECT_FALSE(ExtensionListContains(nullptr, "GL_A"));
    EXPECT_FALSE(ExtensionListContains("GL_A", ""));
}

TEST(HeadlessGLContextTests, ClearsAndReadsBackItsOwnColourBuffer)
{
    HeadlessGLContext gl;
    ASSERT_TRUE(gl.Create(16, 8));
    EXPECT_TRUE(gl.Context().IsCurrent());
    EXPECT_EQ(16, gl.Target().Width());

    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t pixels[16 * 8 * 4] = {};
    gl.Target().ReadPixels(0, 0, 16, 8, pixels);
    // Our own RGBA8 renderbuffer, not the 10-10-10-2 configs of the platform.
    EXPECT_EQ(255, pixels[0]);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128.
    EXPECT_NEAR(128, pixels[1], 1);
    EXPECT_EQ(0, pixels[2]);
    EXPECT_EQ(255, pixels[3]);
    // Compares the last pixel, at byte 508 of 512, with the first, so the clear reached the far
    // corner too.
    EXPECT_EQ(0, memcmp(pixels, pixels + sizeof(pixels) - 4, 4));
}

TEST(HeadlessGLContextTests, ScissoredClearTouchesOnlyTheRectangle)
{
    HeadlessGLContext gl;
    ASSERT_TRUE(gl.Create(8, 8));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear honours the scissor box, so the green clear changes only x and y from 0 to 1; pixel
    // (1, 1) is inside and (5, 5) keeps the black of the first clear.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 2, 2);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    uint8_t inside[4], outside[4];
    gl.Target().ReadPixels(1, 1, 1, 1, inside);
    gl.Target().ReadPixels(5, 5, 1, 1, outside);
    EXPECT_EQ(255, inside[1]);
    EXPECT_EQ(0, outside[1]);
}

TEST(HeadlessGLContextTests, TwoContextsTakeTurnsBeingCurrent)
{
    GLDisplay display;
    ASSERT_TRUE(display.OpenSurfaceless());
    GLContext first, second;
    ASSERT_TRUE(first.Create(display));
    ASSERT_TRUE(second.Create(display, &first));
    ASSERT_TRUE(first.MakeCurrent());
    EXPECT_TRUE(first.IsCurrent());
    // A thread has one current context per API, so this displaces the first without releasing it
    // explicitly.
    ASSERT_TRUE(second.MakeCurrent());
    EXPECT_FALSE(first.IsCurrent());
    second.ReleaseCurrent();
    EXPECT_FALSE(second.IsCurrent());
}

TEST(HeadlessGLContextTests, ContextWithoutDisplayIsRefusedWithAnError)
{
    LogCapture capture;
    // Never opened, so Create fails, and MakeCurrent then has no context to work with.
    GLDisplay closed;
    GLContext context;
    EXPECT_FALSE(context.Create(closed));
    EXPECT_FALSE(context.MakeCurrent());
    EXPECT_TRUE(capture.Contains("without an open display"));
}
