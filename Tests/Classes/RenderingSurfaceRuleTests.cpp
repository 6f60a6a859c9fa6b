#include <gtest/gtest.h>

#include "FakeAppServices.h"
#include "LogCapture.h"
#include "Runtime/GfxDevice/RecordingGLES2.h"
#include "Classes/Display/GLESHelper.h"
#include "Platform/Display/GLView.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

namespace
{
// A surface on the recording GL: which GL objects each parameter change makes anew.
class RenderingSurfaceRuleTest : public testing::Test
{
protected:
    RenderingSurfaceRuleTest()
    {
        {
            LogCapture quiet;
            device = TAMSO_NEW_OWNED(GfxDeviceGLES20, kMemGfxDevice)();
        }
        // The device that was current is remembered so that the destructor can put it back for
        // tests that run later in the same program.
        m_Previous = GetUncheckedGfxDevice();
        SetGfxDevice(device.get());
        surface.layer = view.GetGLLayer();
    }
    ~RenderingSurfaceRuleTest() override
    {
        // The order matters: the surface's engine buffers are destroyed while the test device is
        // still current, then the old device is restored, and only then is the test device freed.
        DestroyEngineRenderBuffers(&surface);
        SetGfxDevice(m_Previous);
        device.reset();
    }
    // Call this before Update: the probed extensions decide which depth formats and multisample
    // buffers the surface can have.
    void Extensions(const char* list)
    {
        gl.strings[GL_EXTENSIONS] = list;
        SetGLES2Api(&GetGLES2Api());  // the extension string is fetched anew
        ProbeGLESExtensions();
    }
    void Update(const RenderingSurfaceParams& params, unsigned width = 320, unsigned height = 480)
    {
        // Clearing first means that counts taken after an Update cover that update alone.
        gl.ClearCalls();
        UpdateRenderingSurface(&surface, params, width, height);
    }
    // Counts recorded calls whose text starts with the given name. One call that generated several
    // GL names would count once.
    size_t Made(const char* kind) const { return gl.CallsStartingWith(kind).size(); }

    RecordingGLES2 gl;
    FakeAppServices services;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> device;
    GLView view{Rectf(0, 0, 320, 480)};
    TamsoRenderingSurface surface;
    RenderingSurfaceParams params;

private:
    GfxDevice* m_Previous = nullptr;
};

TEST_F(RenderingSurfaceRuleTest, EqualParametersRebuildNothing)
{
    Extensions("GL_OES_packed_depth_stencil");
    Update(params);
    EXPECT_NE(0u, surface.systemFB);
    // The render size equals the system size here, so drawing goes straight to the system
    // framebuffer and no separate target is made.
    EXPECT_EQ(0u, surface.targetFB);
    EXPECT_NE(0u, surface.depthRB);
    Update(params);
    // The second update with the same parameters must not issue a single GL call, not even a bind.
    EXPECT_TRUE(gl.Calls().empty());
}

TEST_F(RenderingSurfaceRuleTest, AntiAliasingAloneLeavesTheSystemFramebuffer)
{
    Extensions("GL_APPLE_framebuffer_multisample");
    Update(params);
    const GLuint system = surface.systemFB;
    const RenderSurfaceHandle color = surface.tamsoColorBuffer;
    params.msaaSampleCount = 4;
    Update(params);
    EXPECT_EQ(system, surface.systemFB);
    EXPECT_NE(0u, surface.msaaFB);
    EXPECT_EQ(4, surface.msaaSamples);
    EXPECT_EQ(2u, Made("glGenRenderbuffers"));  // multisample colour and depth
    // The engine's colour handle stays the same object while the renderbuffer behind it becomes
    // the multisample one, so code that kept the handle remains valid.
    EXPECT_EQ(color, surface.tamsoColorBuffer);
    EXPECT_EQ(surface.msaaColorRB, ToSurfaceGLES(surface.tamsoColorBuffer)->renderbuffer);
}

TEST_F(RenderingSurfaceRuleTest, DepthAloneRebuildsTheDepthBufferAndHandles)
{
    Extensions("");
    // A render size other than 320 x 480 forces a separate target framebuffer, so the test can
    // show that both framebuffers survive a depth change.
    params.renderW = 160;
    params.renderH = 240;
    Update(params);
    const GLuint system = surface.systemFB, target = surface.targetFB, depth = surface.depthRB;
    params.use24bitDepth = false;
    Update(params);
    EXPECT_EQ(system, surface.systemFB);
    EXPECT_EQ(target, surface.targetFB);
    EXPECT_NE(depth, surface.depthRB);
    // The one renderbuffer made is the depth buffer. Its storage has the render size of 160 x 240,
    // not the size of the system surface.
    EXPECT_EQ(1u, Made("glGenRenderbuffers"));
    EXPECT_EQ(0u, Made("glGenFramebuffers"));
    EXPECT_EQ(1, gl.Count(RecordingGLES2::Call("glRenderbufferStorage", GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 160, 240)));
    EXPECT_EQ(kDepthFormat16, ToSurfaceGLES(surface.tamsoDepthBuffer)->depthFormat);
}

TEST_F(RenderingSurfaceRuleTest, SixteenBitColourUsesRGB565Everywhere)
{
    Extensions("");
    params.use32bitColor = false;
    params.renderW = 160;
    params.renderH = 240;
    Update(params);
    EXPECT_EQ(static_cast<GLenum>(0x8D62), surface.colorFormat);
    // The system colour buffer is a renderbuffer of 320 x 480, while the smaller render target is
    // a texture of 160 x 240. The 16-bit choice has to reach both, and the layer's own colour
    // format too.
    EXPECT_EQ(1, gl.Count(RecordingGLES2::Call("glRenderbufferStorage", GL_RENDERBUFFER, 0x8D62u, 320, 480)));
    EXPECT_EQ(1, gl.Count(RecordingGLES2::Call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 160, 240, 0, GL_RGB,
                                               GL_UNSIGNED_SHORT_5_6_5, nullptr)));
    EXPECT_EQ(kDrawableColorRGB565, view.GetGLLayer()->GetColorFormat());
}

TEST_F(RenderingSurfaceRuleTest, DepthFormatFollowsThePackedExtension)
{
    // Stencil comes only with the packed format, which needs both the extension and the wish for
    // 24-bit depth. The third case has the extension but asks for 16 bits and so gets no stencil.
    const struct
    {
        const char* extensions;
        bool depth24;
        GLenum format;
        int stencilAttachments;
    } cases[] = {{"", true, 0x81A6, 0},
                 {"GL_OES_packed_depth_stencil", true, GL_DEPTH24_STENCIL8_OES, 1},
                 {"GL_OES_packed_depth_stencil", false, GL_DEPTH_COMPONENT16, 0}};
    for (const auto& c : cases)
    {
        // A new surface for each case makes the update build everything, with nothing left from
        // the case before.
        TamsoRenderingSurface fresh;
        fresh.layer = view.GetGLLayer();
        Extensions(c.extensions);
        params.use24bitDepth = c.depth24;
        gl.ClearCalls();
        UpdateRenderingSurface(&fresh, params, 320, 480);
        EXPECT_EQ(c.format, fresh.depthFormat) << c.extensions;
        // In the packed format depth and stencil share one renderbuffer, so the stencil attachment
        // is expected to name depthRB.
        EXPECT_EQ(c.stencilAttachments, gl.Count(RecordingGLES2::Call("glFramebufferRenderbuffer", GL_FRAMEBUFFER,
                                                                       GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                                                       fresh.depthRB)));
        // The fixture's destructor only cleans up its own surface, so the local one is destroyed
        // here, while the device is current.
        DestroyEngineRenderBuffers(&fresh);
    }
}

TEST_F(RenderingSurfaceRuleTest, ColourChangeKeepsADepthBufferOnTheNewFramebuffer)
{
    Extensions("");
    Update(params);
    params.use32bitColor = false;
    Update(params);
    ASSERT_NE(0u, surface.depthRB);
    // The colour change replaces the framebuffer, and a new framebuffer has no attachments. The
    // depth buffer must therefore be attached exactly once during the second update.
    const std::string attach = RecordingGLES2::Call("glFramebufferRenderbuffer", GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                    GL_RENDERBUFFER, surface.depthRB);
    EXPECT_EQ(1, gl.Count(attach));
    EXPECT_EQ(surface.depthRB, ToSurfaceGLES(surface.tamsoDepthBuffer)->renderbuffer);
}

TEST_F(RenderingSurfaceRuleTest, ZeroOrNegativeRenderingSizesMeanTheSystemSize)
{
    Extensions("");
    params.renderW = 0;
    // The target sizes are unsigned, so a -5 taken over unchecked would become a huge width or
    // height instead of falling back to 480.
    params.renderH = -5;
    Update(params);
    EXPECT_EQ(320u, surface.targetW);
    EXPECT_EQ(480u, surface.targetH);
    EXPECT_EQ(0u, surface.targetFB);
    EXPECT_EQ(surface.systemColorRB, ToSurfaceGLES(surface.tamsoColorBuffer)->renderbuffer);
}
}
