#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "PropertyIndex.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/Parser/ParseShader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureTestFixture.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
using namespace ShaderScript;

// Passes of shader texts converted for the GLES2 renderer on a recorded device with fixed function.
class ShaderPasses : public TextureObjectTest
{
protected:
    // These capabilities have to be set before Convert, as the tests convert and apply passes
    // against them.
    ShaderPasses()
    {
        InitShaderScript();
        caps().hasFixedFunction = true;
        caps().hasRenderToTexture = true;
        caps().maxVertexAttribs = 16;
        caps().npotRTSupport = 1;
    }

    // The first pass of the text's first subshader.
    Pass& Convert(const std::string& text)
    {
        ShaderDependencyList dependencies;
        ParserOwned<ParserShader> tree;
        ShaderErrors errors;
        shader = ParseShader(text.data(), text.size(), dependencies, false, tree, errors, 8);
        EXPECT_NE(shader, nullptr) << (errors.IsEmpty() ? "" : errors.GetErrors().begin()->message.c_str());
        // The reference leads into the shader member, so it is good only until the next Convert
        // replaces that shader.
        return *shader->GetSubShader(0).GetPass(0);
    }

    // The subshader's channel mask has one bit for each source channel.
    static int Bit(int channel) { return 1 << channel; }

    OwnedPtr<RuntimeShader, kMemShader> shader;
};

TEST_F(ShaderPasses, ChannelsFollowWhatAFixedFunctionPassReads)
{
    // Lighting reads normals, colour material colours, and each stage texture coordinates 0,
    // except where its texture generates them from normals (sphere map) or from object positions.
    Pass& pass = Convert("Shader \"C\" { Properties { _Sphere (\"S\", 2D) = \"white\" { TexGen SphereMap } "
                         "_Object (\"O\", 2D) = \"white\" { TexGen ObjectLinear } "
                         "_Eye (\"E\", 2D) = \"white\" { TexGen EyeLinear } } SubShader { Pass { Lighting On "
                         "ColorMaterial AmbientAndDiffuse SetTexture [_Plain] { } SetTexture [_Sphere] { } "
                         "SetTexture [_Object] { } SetTexture [_Eye] { } } } }");
    const VertexChannelBindings& bindings = pass.GetChannelBindings();
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompVertex], kShaderChannelVertex);
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompNormal], kShaderChannelNormal);
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompColor], kShaderChannelColor);
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompTexCoord0], kShaderChannelTexCoord0);
    // 255 marks a target without a source. Stages 1 and 2 generate their coordinates from normals
    // and object positions, so they read no texture coordinates.
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompTexCoord0 + 1], 255);
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompTexCoord0 + 2], 255);
    // Eye-linear generation doesn't free the stage from its binding: it keeps texture coordinates
    // 0, like the plain stage 0.
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompTexCoord0 + 3], kShaderChannelTexCoord0);
    // The mask joins the sources, not the targets, so texture coordinates 0 count once although
    // two stages read them.
    EXPECT_EQ(shader->GetSubShader(0).GetChannelMask(), Bit(kShaderChannelVertex) | Bit(kShaderChannelNormal) |
                                                            Bit(kShaderChannelColor) | Bit(kShaderChannelTexCoord0));
}

TEST_F(ShaderPasses, AGenericBindingFeedsTheStagesWhoseTexturesDoNotGenerateCoordinates)
{
    Pass& pass = Convert("Shader \"C\" { Properties { _A (\"A\", 2D) = \"white\" { } "
                         "_B (\"B\", 2D) = \"white\" { TexGen SphereMap } } SubShader { Pass { "
                         "BindChannels { Bind \"texcoord1\", texcoord } SetTexture [_A] { } SetTexture [_B] { } } } }");
    const VertexChannelBindings& bindings = pass.GetChannelBindings();
    // The generic target itself ends up unbound, because its source has been handed on to the
    // stages: stage 0 gets texcoord1, and stage 1 gets nothing since its sphere map generates
    // coordinates.
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompTexCoord], 255);
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompTexCoord0], kShaderChannelTexCoord1);
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompTexCoord0 + 1], 255);
    // Positions are always bound.
    EXPECT_EQ(bindings.sourceOfTarget[kVertexCompVertex], kShaderChannelVertex);
}

TEST_F(ShaderPasses, AFixedFunctionPassAppliesItsStagesAndItsOwnBindings)
{
    Pass& pass = Convert("Shader \"F\" { SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }");
    ASSERT_NE(pass.GetDeviceState(), nullptr);
    EXPECT_EQ(pass.GetDeviceState()->texCoordCount, 1);
    EXPECT_EQ(pass.GetDeviceState()->stages[0].propertyName, PropertyIndex("_MainTex"));
    // Without a program the pass returns the address of its own bindings, not a copy, and leaves
    // no shader active on the device.
    EXPECT_EQ(pass.ApplyPass(0, nullptr), &pass.GetChannelBindings());
    EXPECT_FALSE(device->IsShaderActive());
}

// The cameras and the texture pool as a grab pass sees them: textures made on demand, every grab
// and hand-back noted.
class GrabStandIn : public GrabPassServices
{
public:
    // The texture maker is passed in because MakeTexture belongs to the fixture.
    explicit GrabStandIn(std::function<Texture2D*()> makeTexture) : m_MakeTexture(std::move(makeTexture)) {}

    bool GetCurrentCamera(GrabCamera& out) const override
    {
        // The camera is written even when the answer is false, so a caller has to go by the return
        // value.
        out = camera;
        return hasCamera;
    }
    bool GetActiveRenderTextureSize(int& width, int& height) const override
    {
        width = targetWidth;
        height = targetHeight;
        // A width of 0 stands for no active render texture, which is the default here.
        return targetWidth != 0;
    }
    Texture* GetTemporaryTexture(int width, int height, int format) override
    {
        requests.push_back({width, height, format});
        made.push_back(m_MakeTexture());
        return made.back();
    }
    void ReleaseTemporaryTexture(Texture* texture) override { released.push_back(texture); }
    void GrabPixels(Texture* texture, int x, int y, int width, int height) override
    {
        grabs.push_back(texture);
        grabRect = {x, y, width, height};
    }

    bool hasCamera = true;
    GrabCamera camera;
    int targetWidth = 0;
    int targetHeight = 0;
    // One entry for each texture asked for, in this order:
    std::vector<std::vector<int>> requests;  // width, height, format
    std::vector<Texture*> grabs;
    std::vector<Texture*> released;
    // Only the latest grab's rectangle is kept, as x, y, width, height.
    std::vector<int> grabRect;
    // Lists the textures in the order they were handed out, so made[1] belongs to the second
    // request.
    std::vector<Texture2D*> made;

private:
    std::function<Texture2D*()> m_MakeTexture;
};

class GrabPasses : public ShaderPasses
{
protected:
    // Each texture is 4 by 4 whatever size is requested, so the tests check sizes in requests and
    // not on the texture. The lambda runs only when a pass asks for a texture, after the fixture
    // has been built.
    GrabPasses() : services([this] { return MakeTexture(4, 4); })
    {
        // The fractions let the tests tell rounding from cutting off.
        services.camera.pixelX = 2.4f;
        services.camera.pixelY = 1.0f;
        services.camera.pixelWidth = 63.6f;
        services.camera.pixelHeight = 32.0f;
        services.camera.projection.SetIdentity();
        // The seam keeps a plain pointer to this member, so the destructor has to clear it.
        Seams::Set<ShaderScript::GrabPassServices>(&services);
    }
    ~GrabPasses() override
    {
        ResetGrabTextures();
        Seams::Set<ShaderScript::GrabPassServices>(nullptr);
    }

    GrabStandIn services;
};

TEST_F(ShaderPasses, AGrabPassRunsOnlyWithRenderTexturesTheirNpotSupportAndTheGrabFlag)
{
    Pass& pass = Convert("Shader \"G\" { SubShader { GrabPass { } } }");
    EXPECT_TRUE(pass.IsSupported(nullptr));
    // Each condition is switched off alone and restored before the next, so every refusal has a
    // single cause.
    caps().hasGrabPass = false;
    EXPECT_FALSE(pass.IsSupported(nullptr));
    caps().hasGrabPass = true;
    caps().npotRTSupport = 0;
    EXPECT_FALSE(pass.IsSupported(nullptr));
    caps().npotRTSupport = 1;
    RenderTexture::SetEnabled(false);
    EXPECT_FALSE(pass.IsSupported(nullptr)) << "render textures switched off";
    // This switch is static, so left off it would carry over into later tests.
    RenderTexture::SetEnabled(true);
    EXPECT_TRUE(pass.IsSupported(nullptr));
}

TEST_F(GrabPasses, NamedGrabPassesOfOneNameGrabOncePerFrame)
{
    const std::string text = "Shader \"G\" { SubShader { GrabPass { \"_Behind\" } GrabPass { \"_Behind\" } } }";
    Convert(text);
    const SubShader& subShader = shader->GetSubShader(0);
    // A grab pass has nothing to draw, so it returns no channel bindings.
    EXPECT_EQ(subShader.GetPass(0)->ApplyPass(0, nullptr), nullptr);
    EXPECT_EQ(subShader.GetPass(1)->ApplyPass(0, nullptr), nullptr);
    // The second pass finds the texture already grabbed under its name and doesn't grab again.
    ASSERT_EQ(services.grabs.size(), 1u);
    EXPECT_EQ(services.requests, (std::vector<std::vector<int>>{{64, 32, kGrabTextureFormat}}));
    // 2.4 becomes 2 and 63.6 becomes 64, where cutting off would give 63.
    EXPECT_EQ(services.grabRect, (std::vector<int>{2, 1, 64, 32}));
    const TexEnv* const texEnv = GetGlobalProperties()->GetTexEnv(PropertyIndex("_Behind"));
    ASSERT_NE(texEnv, nullptr);
    EXPECT_EQ(texEnv->GetAssignedTextureID(), services.made[0]->GetTextureID());
    EXPECT_EQ(texEnv->GetTexGenMode(), 3);
    // Clip space to texture space under the identity projection.
    EXPECT_EQ(texEnv->GetMatrix().m_Data[0], 0.5f);
    // Elements 12 and 13 are the x and y offsets. With the scale of 0.5, a clip x of -1 lands on 0
    // * 1 = 0 and a clip x of 1 on 0.5 + 0.5 = 1.
    EXPECT_EQ(texEnv->GetMatrix().m_Data[12], 0.5f);
    EXPECT_EQ(texEnv->GetMatrix().m_Data[13], 0.5f);

    // The camera's render hands the frame's textures back; the next frame grabs again.
    ReleaseGrabTextures();
    EXPECT_EQ(services.released, services.grabs);
    // This time the second pass does the grabbing: whichever pass of that name comes first in a
    // frame fills the texture.
    subShader.GetPass(1)->ApplyPass(0, nullptr);
    EXPECT_EQ(services.grabs.size(), 2u);
}

TEST_F(GrabPasses, TheUnnamedGrabTextureIsGrabbedAnewEachTime)
{
    // An HDR camera and an active target of 128 by 16 replace both defaults, so the request should
    // follow the target's size instead of the camera's 64 by 32 and use the HDR format.
    services.camera.hdr = true;
    services.targetWidth = 128;
    services.targetHeight = 16;
    Convert("Shader \"G\" { SubShader { GrabPass { } } }");
    Pass& pass = *shader->GetSubShader(0).GetPass(0);
    pass.ApplyPass(0, nullptr);
    pass.ApplyPass(0, nullptr);
    ASSERT_EQ(services.grabs.size(), 2u);
    // Each grab hands the previous texture back first.
    EXPECT_EQ(services.released, std::vector<Texture*>{services.made[0]});
    EXPECT_EQ(services.requests[1], (std::vector<int>{128, 16, kGrabTextureFormatHDR}));
    const TexEnv* const texEnv = GetGlobalProperties()->GetTexEnv(PropertyIndex("_GrabTexture"));
    ASSERT_NE(texEnv, nullptr);
    // The global property has moved on to the second texture, as the first was handed back.
    EXPECT_EQ(texEnv->GetAssignedTextureID(), services.made[1]->GetTextureID());
}

TEST_F(GrabPasses, WithoutACurrentCameraAGrabPassDoesNothing)
{
    services.hasCamera = false;
    Convert("Shader \"G\" { SubShader { GrabPass { } } }");
    // The global sheet is shared and may already hold textures, so the test compares counts
    // instead of expecting none.
    const size_t globalTextures = GetGlobalProperties()->GetTextures().size();
    shader->GetSubShader(0).GetPass(0)->ApplyPass(0, nullptr);
    EXPECT_TRUE(services.requests.empty());
    EXPECT_EQ(GetGlobalProperties()->GetTextures().size(), globalTextures);

    // With no services installed at all, applying the pass is still allowed and does nothing.
    Seams::Set<ShaderScript::GrabPassServices>(nullptr);
    shader->GetSubShader(0).GetPass(0)->ApplyPass(0, nullptr);
    EXPECT_TRUE(services.requests.empty());
}
}
