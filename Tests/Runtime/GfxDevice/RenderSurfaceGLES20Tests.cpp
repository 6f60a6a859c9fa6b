/*
 * Tests creating, targeting, discarding, resolving and destroying render surfaces on the GLES2
 * device, along with its framebuffer cache. Tests usually make surfaces with Color and Depth,
 * switch to them with Target, and then compare the recorded GL calls or the surface records with
 * what they expect. The cache and the default framebuffer name are shared beyond one test, so the
 * fixture resets them. Color and Depth also register what they create for the destructor to
 * destroy, which is why a test that destroys such a surface itself calls Forget first.
 */
#include <algorithm>

#include "GfxDeviceTestFixture.h"
#include "Runtime/GfxDevice/GLES20/FramebufferCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

namespace
{
// Render textures supported in formats 0 and 4, on the recording GL.
class RenderSurfaceTest : public RecordedDeviceTest
{
protected:
    RenderSurfaceTest()
    {
        caps().hasRenderToTexture = true;
        caps().supportsRenderTextureFormat[0] = true;
        caps().supportsRenderTextureFormat[4] = true;
        caps().maxSamples = 4;
        // A framebuffer or default name kept from an earlier test would change which calls get
        // recorded. After setting 0, the default name is taken from GL_FRAMEBUFFER_BINDING when it
        // is needed.
        FramebufferCacheGLES20::Clear();
        SetDefaultFramebufferGLES(0);
    }
    ~RenderSurfaceTest() override
    {
        // Taken by reference because DestroyRenderSurface resets the handle it is given. The
        // surfaces go before the cache is cleared, while their framebuffers can still be looked
        // up.
        for (RenderSurfaceHandle& surface : m_Surfaces)
            device->DestroyRenderSurface(surface);
        FramebufferCacheGLES20::Clear();
        gl.resolvableProcs.clear();
        LoadGLExtensionEntryPoints();
    }

    static RenderColorSurfaceDesc ColorDesc(TextureID texture, int dimension = kTexDim2D, int flags = 0, int format = 0)
    {
        RenderColorSurfaceDesc desc;
        desc.texture = texture;
        desc.width = 8;
        desc.height = 8;
        desc.dimension = static_cast<TextureDimension>(dimension);
        desc.format = static_cast<RenderTextureFormat>(format);
        desc.createFlags = flags;
        return desc;
    }
    static RenderDepthSurfaceDesc DepthDesc(int depthFormat = kDepthFormat16)
    {
        RenderDepthSurfaceDesc desc;
        desc.width = 8;
        desc.height = 8;
        desc.depthFormat = static_cast<DepthBufferFormat>(depthFormat);
        return desc;
    }
    RenderSurfaceHandle Color(int dimension = kTexDim2D, int flags = 0, int format = 0)
    {
        // The new texture ID makes the surface a texture. A description with an empty ID gives a
        // renderbuffer instead.
        return Keep(device->CreateRenderColorSurface(ColorDesc(device->AllocateTextureID(), dimension, flags, format)));
    }
    RenderSurfaceHandle Depth(int depthFormat = kDepthFormat16)
    {
        return Keep(device->CreateRenderDepthSurface(DepthDesc(depthFormat)));
    }
    // The list holds its own copy of the handle, so destroying the test's copy does not reset the
    // one kept here.
    RenderSurfaceHandle Keep(RenderSurfaceHandle surface)
    {
        m_Surfaces.push_back(surface);
        return surface;
    }
    // Has to run before the surface is destroyed: destruction resets the caller's handle, which
    // would then no longer match the entry in the list.
    void Forget(RenderSurfaceHandle surface)
    {
        m_Surfaces.erase(std::remove(m_Surfaces.begin(), m_Surfaces.end(), surface), m_Surfaces.end());
    }
    void Target(RenderSurfaceHandle color, RenderSurfaceHandle depth, int mip = 0, int face = -1)
    {
        device->SetRenderTargets(1, &color, depth, mip, face);
    }
    void TargetBackBuffer()
    {
        Target(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface());
    }
    GLuint GLName(RenderSurfaceHandle surface) const
    {
        // The record holds the engine's texture ID, while the recorded calls contain the GL name,
        // so the device has to translate.
        return device->GetNativeTextureID(ToSurfaceGLES(surface)->textureID);
    }

private:
    std::vector<RenderSurfaceHandle> m_Surfaces;
};

TEST_F(RenderSurfaceTest, SettingTheActiveTargetsAgainReturnsZeroWithoutGLCalls)
{
    const RenderSurfaceHandle color = Color();
    const RenderSurfaceHandle depth = Depth();
    // Calls the function beneath the device to see its result: 1 when the targets changed, 0 when
    // they were already set.
    EXPECT_EQ(1, SetRenderTargetsGLES(1, &color, depth, 0, -1));
    gl.ClearCalls();
    EXPECT_EQ(0, SetRenderTargetsGLES(1, &color, depth, 0, -1));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(color, device->GetActiveRenderColorSurface());
    EXPECT_EQ(depth, device->GetActiveRenderDepthSurface());
}

TEST_F(RenderSurfaceTest, EachTargetChangeCountsOneSwitch)
{
    const RenderSurfaceHandle color = Color();
    const int before = device->GetFrameStats().counters.renderTargetChanges;
    Target(color, Depth());
    TargetBackBuffer();
    TargetBackBuffer();
    // Three calls set targets, but the last one names the pair that is already active, so only two
    // of them count.
    EXPECT_EQ(before + 2, device->GetFrameStats().counters.renderTargetChanges);
}

TEST_F(RenderSurfaceTest, BackBufferBindsTheDefaultFramebufferReadOnce)
{
    gl.integers[GL_FRAMEBUFFER_BINDING] = 42;
    gl.integers[GL_DEPTH_BITS] = 24;
    Target(Color(), Depth());
    TargetBackBuffer();
    EXPECT_EQ(1, gl.Count(Call("glBindFramebuffer", GL_FRAMEBUFFER, 42u)));
    EXPECT_EQ(kDepthFormat24, device->GetBackBufferDepthFormat());

    // A different answer shows that the name was kept: if it were read again, the binds after the
    // reset would carry 7 and not 42.
    gl.integers[GL_FRAMEBUFFER_BINDING] = 7;
    gl.ClearCalls();
    ResetRenderTargetsToBackBuffer();
    TargetBackBuffer();
    // The same surfaces, but the reset made the next call rebind; the name is not read again.
    EXPECT_EQ(2, gl.Count(Call("glBindFramebuffer", GL_FRAMEBUFFER, 42u)));
}

TEST_F(RenderSurfaceTest, CubeFacesOutsideTheRangeClampToTheEnds)
{
    const RenderSurfaceHandle cube = Color(kTexDimCUBE);
    const GLuint name = GLName(cube);
    // Face 2 lies in the range 0 to 5 and is used as it is, two after POSITIVE_X. The value -1 is
    // raised to 0 and 7 is lowered to 5, the last face.
    const struct
    {
        int face;
        GLenum target;
    } cases[] = {{-1, GL_TEXTURE_CUBE_MAP_POSITIVE_X},
                 {2, GL_TEXTURE_CUBE_MAP_POSITIVE_Y},
                 {7, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z}};
    for (const auto& c : cases)
    {
        gl.ClearCalls();
        // The new depth surface makes a pair of targets that was not set before, so the attachment
        // cannot be skipped as unchanged. The 1 is the mip level, which must reach the call too.
        Target(cube, Depth(), 1, c.face);
        EXPECT_EQ(1, gl.Count(Call("glFramebufferTexture2D", GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, c.target, name, 1)))
            << "face " << c.face;
    }
}

TEST_F(RenderSurfaceTest, CubeSurfacesDefineAllSixFaces)
{
    Color(kTexDimCUBE);
    // GL numbers the six face targets consecutively, which lets the loop count through them.
    for (GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X; face <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z; ++face)
        EXPECT_EQ(1, gl.Count(Call("glTexImage2D", face, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr)));
}

TEST_F(RenderSurfaceTest, DestroyingTheActiveTargetSwitchesToTheBackBufferWithAnError)
{
    gl.integers[GL_FRAMEBUFFER_BINDING] = 5;
    RenderSurfaceHandle color = Color();
    Target(color, Depth());
    gl.ClearCalls();
    LogCapture capture;
    Forget(color);
    device->DestroyRenderSurface(color);
    EXPECT_TRUE(capture.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_FALSE(color.IsValid());
    ASSERT_FALSE(gl.CallsStartingWith("glBindFramebuffer").empty());
    // Looks at the first bind, because the switch to the back buffer, here name 5, must come
    // before any other bind the destruction causes.
    EXPECT_EQ(Call("glBindFramebuffer", GL_FRAMEBUFFER, 5u), gl.CallsStartingWith("glBindFramebuffer").front());
    EXPECT_EQ(device->GetBackBufferColorSurface(), device->GetActiveRenderColorSurface());
    EXPECT_TRUE(device->GetActiveTarget().hasColor);
}

TEST_F(RenderSurfaceTest, DestroyingASurfaceRemovesEveryFramebufferThatUsedIt)
{
    RenderSurfaceHandle color = Color();
    const RenderSurfaceHandle other = Color();
    const RenderSurfaceHandle firstDepth = Depth();
    const RenderSurfaceHandle secondDepth = Depth();
    // Each pair of colour and depth gets a framebuffer of its own: two pairs contain color and one
    // contains other, which makes three.
    Target(color, firstDepth);
    Target(color, secondDepth);
    Target(other, firstDepth);
    // Leaving the surface first keeps this apart from the case where an active target is
    // destroyed. The back buffer adds no cache entry, so the count stays at three.
    TargetBackBuffer();
    EXPECT_EQ(3, FramebufferCacheGLES20::Count());
    Forget(color);
    device->DestroyRenderSurface(color);
    // The two framebuffers with color are gone and deleted in GL; the one pairing other with
    // firstDepth remains.
    EXPECT_EQ(1, FramebufferCacheGLES20::Count());
    EXPECT_EQ(2u, gl.CallsStartingWith("glDeleteFramebuffers").size());
}

TEST_F(RenderSurfaceTest, TextureAndRenderbufferKeysNeverShareAFramebuffer)
{
    // A colour texture and a colour renderbuffer whose numbers coincide.
    RenderSurfaceGLES20 texture;
    texture.textureID = TextureID(12);
    RenderSurfaceGLES20 renderbuffer;
    renderbuffer.renderbuffer = 12;
    // A default key stands for the absent depth surface.
    const FramebufferCacheGLES20::SurfaceKey none;
    FramebufferCacheGLES20::Insert(FramebufferCacheGLES20::KeyOf(&texture), none, 100);
    EXPECT_EQ(0u, FramebufferCacheGLES20::Find(FramebufferCacheGLES20::KeyOf(&renderbuffer), none));
    // Removal must tell the two kinds apart as well as lookup does, or the entry of the texture
    // would vanish here.
    FramebufferCacheGLES20::RemoveSurface(FramebufferCacheGLES20::KeyOf(&renderbuffer));
    EXPECT_EQ(100u, FramebufferCacheGLES20::Find(FramebufferCacheGLES20::KeyOf(&texture), none));
}

TEST_F(RenderSurfaceTest, AutoMipmapTargetsRegenerateWhenLeft)
{
    const RenderSurfaceHandle plain = Color(kTexDim2D, kSurfaceCreateMipmap);
    const RenderSurfaceHandle automatic = Color(kTexDim2D, kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips);
    Target(plain, Depth());
    gl.ClearCalls();
    Target(automatic, Depth());
    // Leaving plain generates nothing because it lacks the automatic flag. Entering automatic is
    // too early, since its contents have yet to be drawn.
    EXPECT_EQ(0, gl.Count(Call("glGenerateMipmap", GL_TEXTURE_2D)));
    TargetBackBuffer();
    EXPECT_EQ(1, gl.Count(Call("glGenerateMipmap", GL_TEXTURE_2D)));
}

TEST_F(RenderSurfaceTest, DiscardHintsBecomeClearsOnTileBasedGPUs)
{
    caps().isTileBasedGPU = true;
    const RenderSurfaceHandle active = Color();
    const RenderSurfaceHandle other = Color();
    Target(active, Depth());
    // The surface is not the active target, so the hint is turned into a clear that waits until
    // the surface is next used.
    device->DiscardContents(other);
    EXPECT_FALSE(ToSurfaceGLES(other)->discardPending);
    EXPECT_TRUE(ToSurfaceGLES(other)->clearPending);

    gl.ClearCalls();
    // Setting the target carries out the waiting clear and drops the flag, so the clear is not
    // repeated by later switches.
    Target(other, Depth());
    EXPECT_FALSE(ToSurfaceGLES(other)->clearPending);
    EXPECT_EQ(1, gl.Count(Call("glClearColor", 0.0f, 0.0f, 0.0f, 1.0f)));
}

TEST_F(RenderSurfaceTest, DiscardOfTheActiveTargetNeedsTheExtension)
{
    const RenderSurfaceHandle active = Color();
    Target(active, Depth());
    // Without the extension the hint is dropped and leaves no flag behind.
    device->DiscardContents(active);
    EXPECT_FALSE(ToSurfaceGLES(active)->discardPending);

    caps().hasDiscardFramebuffer = true;
    // The name must be resolvable before the reload, which fetches the function pointer; the
    // capability flag does not do that.
    gl.resolvableProcs.insert("glDiscardFramebufferEXT");
    LoadGLExtensionEntryPoints();
    device->DiscardContents(active);
    EXPECT_TRUE(ToSurfaceGLES(active)->discardPending);
    // The hint is used up when the target is left, so it cannot affect what is drawn into the
    // surface later.
    TargetBackBuffer();
    EXPECT_FALSE(ToSurfaceGLES(active)->discardPending);
}

TEST_F(RenderSurfaceTest, ColourStorageFollowsTheFormatTable)
{
    Color(kTexDim2D, 0, 4);
    EXPECT_EQ(1, gl.Count(Call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                               nullptr)));
    // The GL default minifying filter reads mipmaps, and a texture with a single level would be
    // incomplete under it.
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)));
    caps().hasSRGBReadWrite = true;
    Color(kTexDim2D, kSurfaceCreateSRGB, 0);
    EXPECT_EQ(1, gl.Count(Call("glTexImage2D", GL_TEXTURE_2D, 0, GL_SRGB_ALPHA_EXT, 8, 8, 0, GL_SRGB_ALPHA_EXT,
                               GL_UNSIGNED_BYTE, nullptr)));

    gl.ClearCalls();
    // The empty texture ID asks for a renderbuffer. Its storage needs the sized format GL_RGB565,
    // where the texture took GL_RGB with a separate type.
    Keep(device->CreateRenderColorSurface(ColorDesc(TextureID(), kTexDim2D, 0, 4)));
    EXPECT_EQ(1, gl.Count(Call("glRenderbufferStorage", GL_RENDERBUFFER, GL_RGB565, 8, 8)));
}

TEST_F(RenderSurfaceTest, ADescriptionWithoutASizeGivesNoSurfaceAndTouchesNoGL)
{
    struct Case
    {
        int width;
        int height;
    };
    // One zero or negative side is enough to make a description invalid, whatever the other side
    // is.
    for (const Case& c : {Case{0, 8}, Case{8, 0}, Case{-4, 8}})
    {
        gl.ClearCalls();
        RenderColorSurfaceDesc color = ColorDesc(device->AllocateTextureID());
        color.width = c.width;
        color.height = c.height;
        RenderDepthSurfaceDesc depth = DepthDesc();
        depth.width = c.width;
        depth.height = c.height;
        EXPECT_FALSE(color.IsValid());
        EXPECT_FALSE(device->CreateRenderColorSurface(color).IsValid()) << c.width << " x " << c.height;
        EXPECT_FALSE(device->CreateRenderDepthSurface(depth).IsValid()) << c.width << " x " << c.height;
        // Every recorded text begins with "gl", so this prefix catches any call at all.
        EXPECT_TRUE(gl.CallsStartingWith("gl").empty()) << c.width << " x " << c.height;
    }
}

TEST_F(RenderSurfaceTest, UnsupportedFormatsAndMissingRenderTexturesGiveNoSurface)
{
    // The fixture enables formats 0 and 4, so 11 is refused by the format check while render
    // textures as such are available.
    EXPECT_FALSE(device->CreateRenderColorSurface(ColorDesc(TextureID(50), kTexDim2D, 0, 11)).IsValid());
    // Without render textures even format 0 is refused, and depth surfaces along with it.
    caps().hasRenderToTexture = false;
    EXPECT_FALSE(device->CreateRenderColorSurface(ColorDesc(TextureID(51))).IsValid());
    EXPECT_FALSE(device->CreateRenderDepthSurface(DepthDesc()).IsValid());
}

TEST_F(RenderSurfaceTest, DepthRenderbufferFormatsFollowTheExtensions)
{
    // Each row gives the requested format, the two extension flags, and the storage and stencil
    // expected. For 24 bits the packed format is preferred, then plain 24-bit depth, then 16 bits.
    // A request for 16 bits stays at 16 although both extensions are present, and has no stencil.
    const struct
    {
        int depthFormat;
        bool packed;
        bool depth24;
        GLenum storage;
        bool stencil;
    } cases[] = {{kDepthFormat24, true, true, GL_DEPTH24_STENCIL8_OES, true},
                 {kDepthFormat24, false, true, GL_DEPTH_COMPONENT24_OES, false},
                 {kDepthFormat24, false, false, GL_DEPTH_COMPONENT16, false},
                 {kDepthFormat16, true, true, GL_DEPTH_COMPONENT16, false}};
    for (const auto& c : cases)
    {
        caps().hasPackedDepthStencil = c.packed;
        caps().hasDepth24 = c.depth24;
        gl.ClearCalls();
        const RenderSurfaceHandle depth = Depth(c.depthFormat);
        EXPECT_EQ(1, gl.Count(Call("glRenderbufferStorage", GL_RENDERBUFFER, c.storage, 8, 8)));
        EXPECT_EQ(c.stencil, ToSurfaceGLES(depth)->hasStencil);
    }
    gl.ClearCalls();
    // Without a depth format there is nothing to store, so no renderbuffer name is generated.
    Depth(kDepthFormatNone);
    EXPECT_TRUE(gl.CallsStartingWith("glGenRenderbuffers").empty());
}

TEST_F(RenderSurfaceTest, ADepthFormatColourSurfaceHasNoColour)
{
    caps().supportsRenderTextureFormat[1] = true;
    // Created through the colour path, yet format 1 is the depth format, so the active target must
    // report that it has no colour to write.
    const RenderSurfaceHandle shadow = Color(kTexDim2D, 0, 1);
    Target(shadow, Depth());
    EXPECT_FALSE(device->GetActiveTarget().hasColor);
    EXPECT_EQ(kRTFormatDepth, device->GetActiveTarget().colorFormat);
    TargetBackBuffer();
    EXPECT_TRUE(device->GetActiveTarget().hasColor);
}

TEST_F(RenderSurfaceTest, BackBufferFormatComesFromItsBitDepths)
{
    // The bit depths are matched as a set: 5, 6, 5, 0 gives format 4 and 4, 4, 4, 4 gives 5. The
    // last row, 10, 10, 10, 2, fits none of the small formats and ends up as 0.
    const struct
    {
        int r, g, b, a, format;
    } cases[] = {{8, 8, 8, 8, 0}, {4, 4, 4, 4, 5}, {5, 5, 5, 1, 6}, {5, 6, 5, 0, 4}, {10, 10, 10, 2, 0}};
    for (const auto& c : cases)
    {
        gl.integers[GL_RED_BITS] = c.r;
        gl.integers[GL_GREEN_BITS] = c.g;
        gl.integers[GL_BLUE_BITS] = c.b;
        gl.integers[GL_ALPHA_BITS] = c.a;
        // The rows change the answers without any reset between them, so the bit depths have to be
        // queried again on each call.
        EXPECT_EQ(c.format, GetActiveColorFormat());
    }
}

TEST_F(RenderSurfaceTest, ResolvesOfWrongKindsOnlyWarn)
{
    const RenderSurfaceHandle color = Color();
    const RenderSurfaceHandle depth = Depth();
    LogCapture capture;
    gl.ClearCalls();
    device->ResolveColorSurface(color, depth);
    EXPECT_TRUE(capture.Contains("RenderTexture: Resolving non-color surfaces."));
    // Both arguments are colour surfaces now, so the check on the kind passes and a different
    // warning stops the resolve.
    device->ResolveColorSurface(color, color);
    EXPECT_TRUE(capture.Contains("RenderTexture: Resolving NULL buffers."));
    EXPECT_TRUE(gl.CallsStartingWith("glBindFramebuffer").empty());
}

TEST_F(RenderSurfaceTest, DisplaySurfacesWrapTheApplicationsBuffers)
{
    // The arguments after the handle are the texture name and the renderbuffer name, here none and
    // 77. The last one selects a 32-bit format when true and RGB565 when false.
    RenderSurfaceHandle color = CreateDisplayColorSurface(RenderSurfaceHandle(), 0, 77, 640, 960, false);
    const TextureID id = ToSurfaceGLES(color)->textureID;
    EXPECT_EQ(kRTFormatRGB565, ToSurfaceGLES(color)->colorFormat);
    // Passing an existing handle updates its record in place: handle and texture ID stay, while
    // the ID now leads to GL name 33.
    EXPECT_EQ(color, CreateDisplayColorSurface(color, 33, 0, 320, 480, true));
    EXPECT_EQ(id, ToSurfaceGLES(color)->textureID);
    EXPECT_EQ(33u, device->GetNativeTextureID(id));
    EXPECT_EQ(kRTFormatARGB32, ToSurfaceGLES(color)->colorFormat);
    RenderSurfaceHandle depth = CreateDisplayDepthSurface(RenderSurfaceHandle(), 0, 78, 320, 480, true);
    EXPECT_EQ(kDepthFormat24, ToSurfaceGLES(depth)->depthFormat);
    // The GL names belong to the application, so wrapping them must not generate any.
    EXPECT_TRUE(gl.CallsStartingWith("glGen").empty());

    // Still active when freed: the back buffer takes over, nothing refers to the record.
    Target(color, depth);
    DestroyDisplayColorSurface(color);
    DestroyDisplayDepthSurface(depth);
    EXPECT_FALSE(color.IsValid());
    EXPECT_EQ(device->GetBackBufferColorSurface(), device->GetActiveRenderColorSurface());
}
}
