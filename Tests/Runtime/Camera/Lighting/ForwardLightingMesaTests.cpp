/*
 * Draws two faces of a cube with a forward-lit shader and reads back one pixel of each, to see
 * that lights reach the shader through the whole chain. A test places its lights first and then
 * calls Draw, which culls them, picks those that matter for the node, uploads the constants and
 * renders. The fixture keeps one node and one parsed shader for this, and the shader lives on the
 * device made in SetUp.
 */
#include <cstring>
#include <memory>
#include <string>

#include "LightFixture.h"
#include "Runtime/Camera/Lighting/ForwardLights.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/Parser/ParseShader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
using namespace ShaderScript;

// Per-vertex lighting from the forward base constants: the linear SH bands, the main directional
// light and the four vertex lights, halved as the device's colour range.
const char kForwardLitShader[] =
    "Shader \"Test/ForwardLit\" { SubShader { Pass { Cull Off Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "uniform highp vec4 _LightColor0;\n"
    "uniform highp vec4 tamso_SHAr;\n"
    "uniform highp vec4 tamso_SHAg;\n"
    "uniform highp vec4 tamso_SHAb;\n"
    "uniform highp vec4 tamso_4LightPosX0;\n"
    "uniform highp vec4 tamso_4LightPosY0;\n"
    "uniform highp vec4 tamso_4LightPosZ0;\n"
    "uniform highp vec4 tamso_4LightAtten0;\n"
    "uniform highp vec4 tamso_LightColor0;\n"
    "uniform highp vec4 tamso_LightColor1;\n"
    "uniform highp vec4 tamso_LightColor2;\n"
    "uniform highp vec4 tamso_LightColor3;\n"
    "varying lowp vec3 xlv_LIGHT;\n"
    "void main ()\n"
    "{\n"
    "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "    highp vec3 n = normalize(mat3(_Object2World) * _glesNormal);\n"
    "    highp vec3 p = (_Object2World * _glesVertex).xyz;\n"
    "    highp vec4 n1 = vec4(n, 1.0);\n"
    "    highp vec3 light = vec3(dot(tamso_SHAr, n1), dot(tamso_SHAg, n1), dot(tamso_SHAb, n1));\n"
    "    light += _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz));\n"
    "    highp vec4 dx = tamso_4LightPosX0 - p.x;\n"
    "    highp vec4 dy = tamso_4LightPosY0 - p.y;\n"
    "    highp vec4 dz = tamso_4LightPosZ0 - p.z;\n"
    "    highp vec4 d2 = max(dx * dx + dy * dy + dz * dz, vec4(0.000001));\n"
    "    highp vec4 ndl = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(d2));\n"
    "    highp vec4 diffuse = ndl / (1.0 + d2 * tamso_4LightAtten0);\n"
    "    light += tamso_LightColor0.rgb * diffuse.x + tamso_LightColor1.rgb * diffuse.y;\n"
    "    light += tamso_LightColor2.rgb * diffuse.z + tamso_LightColor3.rgb * diffuse.w;\n"
    "    xlv_LIGHT = light * 0.5;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec3 xlv_LIGHT;\n"
    "void main () { gl_FragColor = vec4(xlv_LIGHT, 1.0); }\n"
    "#endif\n"
    "\" } } } } }";

// Copied byte for byte into the vertex chunk, so the order and the tight packing must match the
// channels in Draw's mask: position, then normal.
struct LitVertex
{
    Vector3f position;
    Vector3f normal;
};

// Two faces of a white cube seen along its edge, in clip space: the left one turned towards -x,
// the right one towards +x. A camera at (0, 0, -10) culls the lights.
class ForwardLightingMesa : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        // The device has to exist before the shader is parsed, because its renderer is an argument
        // of ParseShader.
        device = std::make_unique<ScopedMesaDevice>();
        InitShaderScript();
        ShaderDependencyList dependencies;
        ParserOwned<ParserShader> tree;
        ShaderErrors errors;
        // The length leaves out the literal's terminating null.
        shader = ParseShader(kForwardLitShader, sizeof(kForwardLitShader) - 1, dependencies, false, tree, errors, (*device)->GetRenderer());
        // A fatal failure here also keeps the test body from running, so Draw can rely on the
        // shader.
        ASSERT_NE(shader, nullptr) << (errors.IsEmpty() ? "" : errors.GetErrors().begin()->message.c_str());
        camera = &MakeCamera(Vector3f(0.0f, 0.0f, -10.0f));
        node.worldMatrix.SetIdentity();
        node.worldAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
        // With an identity world matrix the box is the same in both spaces.
        node.localAABB = node.worldAABB;
    }
    void TearDown() override
    {
        // The shader goes before the device it was parsed for.
        shader.reset();
        device.reset();
        LightFixture::TearDown();
    }

    // Culls the scene's lights, selects them for the faces and draws them; pixels of the left
    // and right face.
    void Draw(int maxPixelLights, const ColorRGBAf& ambient, Pixel& left, Pixel& right)
    {
        GfxDevice& gfx = **device;
        const ActiveLights lights = Cull(*camera);
        RendererLightCullInput input;
        input.worldAABB = node.worldAABB;
        input.localAABB = node.localAABB;
        dynamic_array<int> indices(kMemTempAlloc);
        // The indices refer to entries of lights, which is why the same lights object is handed to
        // the selection and the setup below.
        CullPerRendererLights(lights, input, indices);
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        ForwardLightsInput forward;
        // With 0 no light may be a pixel light, so a light can reach the shader only through the
        // vertex lights or the SH constants.
        forward.maxPixelLights = maxPixelLights;
        forward.ambient = ambient;
        SelectForwardLights(buffer, indices.data(), static_cast<int>(indices.size()), lights, node, forward);
        // The selection writes its result as raw bytes with a ForwardLightsBlock at the front, so
        // the buffer must stay alive and unchanged until this call is done.
        SetupForwardBaseLights(gfx, *reinterpret_cast<const ForwardLightsBlock*>(buffer.data()), lights);

        const Matrix4x4f identity = Matrix4x4f().SetIdentity();
        // With all three matrices identity, the vertex positions below serve as world and clip
        // positions at once. The camera only takes part in culling the lights.
        gfx.SetWorldMatrix(identity.GetPtr());
        gfx.SetViewMatrix(identity.GetPtr());
        gfx.SetProjectionMatrix(identity);
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        gfx.Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        SubShader& subShader = shader->GetSubShader(0);
        // Binds the pass's program and returns the channel bindings that DrawChunk needs to feed
        // the vertices to it.
        const VertexChannelBindings* const channels = subShader.GetPass(0)->ApplyPass(0, nullptr);
        ASSERT_NE(channels, nullptr);
        DynamicVBO& vbo = gfx.GetDynamicVBO();
        void* memory = nullptr;
        const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
        // Room for eight vertices and no indices: two quads of four vertices each.
        ASSERT_TRUE(vbo.GetChunk(mask, 8, 0, kDrawQuads, &memory, nullptr));
        const float k = 0.70710678f;
        // The normals have unit length and point 45 degrees between the x axis and -z, towards the
        // camera. They are constant over each face, and the two faces share the edge at x = 0
        // without sharing vertices, so no shading blends across it.
        const LitVertex quads[8] = {
            {Vector3f(-1, -1, 0), Vector3f(-k, 0, -k)}, {Vector3f(0, -1, 0), Vector3f(-k, 0, -k)},
            {Vector3f(0, 1, 0), Vector3f(-k, 0, -k)},   {Vector3f(-1, 1, 0), Vector3f(-k, 0, -k)},
            {Vector3f(0, -1, 0), Vector3f(k, 0, -k)},   {Vector3f(1, -1, 0), Vector3f(k, 0, -k)},
            {Vector3f(1, 1, 0), Vector3f(k, 0, -k)},    {Vector3f(0, 1, 0), Vector3f(k, 0, -k)},
        };
        std::memcpy(memory, quads, sizeof(quads));
        // The chunk has to be filled before it is released and released before it is drawn; the
        // counts are those really written.
        vbo.ReleaseChunk(8, 0);
        vbo.DrawChunk(*channels);
        left = ReadBoundPixel(4, 8);
        right = ReadBoundPixel(12, 8);
    }

    std::unique_ptr<ScopedMesaDevice> device;
    OwnedPtr<RuntimeShader, kMemShader> shader;
    Camera* camera = nullptr;
    VisibleNode node;
};

TEST_F(ForwardLightingMesa, TheFaceTowardsADirectionalLightIsBrighter)
{
    // Light travelling towards +x: it shines on the face turned towards -x.
    MakeLight(kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), LookRotation(Vector3f(1.0f, 0.0f, 0.0f)));
    Pixel left, right;
    // The direction to the light is (-1, 0, 0). The left normal gives 0.707, so (0.2 + 0.707) ×
    // 0.5 × 255 is about 116; the right one gives -0.707, which the shader's max turns into 0.
    Draw(4, ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f), left, right);
    // Ambient 0.2 everywhere, 0.707 more towards the light, halved: about 116 and 26.
    EXPECT_TRUE(Near(left, 116, 116, 116, 4)) << testing::PrintToString(left);
    EXPECT_TRUE(Near(right, 26, 26, 26, 4)) << testing::PrintToString(right);
}

TEST_F(ForwardLightingMesa, APointLightNearOneFaceBrightensOnlyThatFace)
{
    // Seen from the right face's vertices at x = 0, the offset to the light is -2 in x and -1 in
    // z, so the dot product with (k, 0, -k) is -2k + k = -k. At x = 1 it is -2k, so the whole face
    // gets nothing.
    MakeLight(kLightPoint, Vector3f(-2.0f, 0.0f, -1.0f)).SetRange(20.0f);
    Pixel left, right;
    // No pixel lights and no ambient: whatever brightness shows comes from the point light through
    // the base constants.
    Draw(0, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), left, right);
    // Only a lower bound, since the exact value depends on the attenuation. Before it, the cosine
    // is about 0.82 at the outer vertices and 0.87 at the shared edge.
    EXPECT_GT(left.r, 60) << testing::PrintToString(left);
    EXPECT_EQ(left.r, left.g);
    EXPECT_TRUE(Near(right, 0, 0, 0, 1)) << testing::PrintToString(right);
}
}
