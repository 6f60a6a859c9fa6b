/*
 * Checks how an image is read back when the main display is multisampled. The fixture sets
 * capability flags, makes two resolve entry points available and puts a fake display into the
 * seam, so that ReadbackImage runs on the recording GL. The tests then search the recorded call
 * texts: with the resolve extension the rectangle goes through a texture copy, without it the
 * bound framebuffer is read as it is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceTestFixture.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
class MultisampledDisplay final : public IMainDisplaySurface
{
public:
    bool UsesMSAA() override { return true; }
    RenderSurfaceHandle GetColorBuffer() override { return RenderSurfaceHandle(); }
};
MultisampledDisplay s_Display;

// A device whose main display is multisampled, with the APPLE resolve extension present.
class MultisampledReadbackTests : public RecordedDeviceTest
{
protected:
    MultisampledReadbackTests()
    {
        caps().hasRenderToTexture = true;
        caps().supportsRenderTextureFormat[0] = true;
        caps().hasAppleMSAA = true;
        // AnswerGetProcAddress returns null for a name missing from this set, so it has to be
        // filled before the entry points are loaded.
        gl.resolvableProcs = {"glRenderbufferStorageMultisampleAPPLE", "glResolveMultisampleFramebufferAPPLE"};
        LoadGLExtensionEntryPoints();
        Seams::Set<IMainDisplaySurface>(&s_Display);
        gl.integers[GL_FRAMEBUFFER_BINDING] = 7;
        gl.integers[GL_IMPLEMENTATION_COLOR_READ_FORMAT] = GL_RGBA;
        gl.integers[GL_IMPLEMENTATION_COLOR_READ_TYPE] = GL_UNSIGNED_BYTE;
        // Drops the calls made during setup, so positions and counts in the tests concern the
        // readback alone.
        gl.ClearCalls();
    }
    ~MultisampledReadbackTests() override
    {
        // The seam and the loaded entry points outlive the fixture, so both are put back for the
        // tests that follow.
        Seams::Set<IMainDisplaySurface>(nullptr);
        gl.resolvableProcs.clear();
        LoadGLExtensionEntryPoints();
    }

    // Index of the first call with this text, or -1.
    int IndexOf(const std::string& call) const
    {
        const auto found = std::find(calls().begin(), calls().end(), call);
        return found != calls().end() ? static_cast<int>(found - calls().begin()) : -1;
    }
};

TEST_F(MultisampledReadbackTests, TheRectangleIsReadFromAResolvedCopyAndTheFramebufferRestored)
{
    std::vector<uint8_t> pixels(4 * 2 * 4);
    const ImageRef image(kTexFormatRGBA32, 4, 2, 16, pixels.data());
    ASSERT_TRUE(device->ReadbackImage(image, {.x = 3, .y = 5, .width = 4, .height = 2}));

    const int copy = IndexOf(Call("glCopyTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 3, 5, 4, 2));
    // The read starts at 0, 0 because the copy has already moved the corner 3, 5 to the origin of
    // the texture.
    const int read = IndexOf(Call("glReadPixels", 0, 0, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE, "ptr"));
    const int restore = IndexOf(Call("glBindFramebuffer", GL_FRAMEBUFFER, 7));
    // IndexOf gives -1 for a call that was not made, and a read at any position would pass as
    // later than -1, so the copy must be found first.
    ASSERT_GE(copy, 0);
    EXPECT_GT(read, copy);
    EXPECT_GT(restore, read);
    EXPECT_EQ(1u, gl.CallsStartingWith("glDeleteTextures").size());
}

TEST_F(MultisampledReadbackTests, WithoutTheExtensionTheFramebufferIsReadDirectly)
{
    // Only the flag changes while the entry points stay loaded, so the flag alone selects the
    // direct read.
    caps().hasAppleMSAA = false;
    std::vector<uint8_t> pixels(4 * 2 * 4);
    ASSERT_TRUE(device->ReadbackImage(ImageRef(kTexFormatRGBA32, 4, 2, 16, pixels.data()),
                                      {.x = 3, .y = 5, .width = 4, .height = 2}));
    EXPECT_EQ(1, gl.Count(Call("glReadPixels", 3, 5, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE, "ptr")));
    EXPECT_TRUE(gl.CallsStartingWith("glCopyTexSubImage2D").empty());
    EXPECT_TRUE(gl.CallsStartingWith("glBindFramebuffer").empty());
}
}
