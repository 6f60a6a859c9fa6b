/*
 * Draws a cube around a camera as its sky, and implements the component that stores a material for
 * it. RenderSkybox is a free function that works from the material and camera it is given and does
 * not consult the component. It replaces the device's world, view and projection matrices, picks
 * one of two drawing routines by the material's pass count, and puts the matrices back at the end.
 */
#include "Runtime/Camera/Effects/Skybox.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr int kFacePassCount = 6;

// Copied straight into the vertex chunk, so the field order has to follow the channels requested
// there: position, then the first texture coordinates.
struct SkyVertex
{
    float x, y, z, u, v;
};

// The cube's faces (+Z, -Z, +X, -X, +Y, -Y), four vertices each.
const SkyVertex kSkyCube[24] = {
    {-1, 1, 1, 0, 1},   {1, 1, 1, 1, 1},    {1, -1, 1, 1, 0},   {-1, -1, 1, 0, 0},
    {1, 1, -1, 0, 1},   {-1, 1, -1, 1, 1},  {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0},
    {1, 1, 1, 0, 1},    {1, 1, -1, 1, 1},   {1, -1, -1, 1, 0},  {1, -1, 1, 0, 0},
    {-1, 1, -1, 0, 1},  {-1, 1, 1, 1, 1},   {-1, -1, 1, 1, 0},  {-1, -1, -1, 0, 0},
    {-1, 1, -1, 0, 1},  {1, 1, -1, 1, 1},   {1, 1, 1, 1, 0},    {-1, 1, 1, 0, 0},
    {-1, -1, 1, 0, 1},  {1, -1, 1, 1, 1},   {1, -1, -1, 1, 0},  {-1, -1, -1, 0, 0}};

// The camera's projection with the depth pinned just inside the far end of the range.
Matrix4x4f SkyProjection(const Camera& camera, float nearPlane)
{
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        projection = camera.GetProjectionMatrixWithNear(nearPlane);
    // For a point d in front of a perspective camera, depth becomes 0.999999 * d - 1.999999 *
    // nearPlane and w becomes d. With nearPlane 0.003 and d 10000 the quotient is about 0.9999984,
    // still below 1, so the cube is not cut off although it lies beyond far. Starting from the
    // identity, w is d + 1, so an orthographic camera also sees the sky in perspective.
    projection.Get(2, 2) = -0.999999f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = -1.999999f * nearPlane;
    return projection;
}

void DrawFacePerPass(GfxDevice& device, Tamso::Material& material, int subShader)
{
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    for (int face = 0; face < kFacePassCount; ++face)
    {
        void* vertices = nullptr;
        if (!vbo.GetChunk(channels, 4, 0, kDrawQuads, &vertices, nullptr))
            continue;
        SkyVertex* const out = static_cast<SkyVertex*>(vertices);
        for (int corner = 0; corner < 4; ++corner)
            out[corner] = kSkyCube[face * 4 + corner];
        // The four vertices are handed back before the draw, which uses the released chunk.
        vbo.ReleaseChunk(4, 0);
        // Face and pass share an index, so the shader's pass order has to match the cube's: pass 2
        // draws +X, vertices 8 to 11. Without bindings the face is left out.
        if (const VertexChannelBindings* const bindings = material.SetPass(face, subShader))
            vbo.DrawChunk(*bindings);
    }
}

void DrawCubePerPass(GfxDevice& device, Tamso::Material& material, int subShader, int passCount)
{
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (material.SetPass(pass, subShader) == nullptr)
            continue;
        device.ImmediateBegin(kPrimitiveQuads);
        for (const SkyVertex& vertex : kSkyCube)
        {
            // The unscaled corner doubles as the direction from the cube's centre; the world
            // matrix enlarges just the position below.
            device.ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
            device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
        }
        device.ImmediateEnd();
    }
}
}

Skybox::Skybox(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

template<class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", kMetaFlagEditableSetting);
}

IMPLEMENT_OBJECT_SERIALIZE(Skybox)

void Skybox::SetMaterial(Tamso::Material* material)
{
    m_CustomSkybox = PPtr<Tamso::Material>(material);
}

Tamso::Material* Skybox::GetMaterial() const
{
    return m_CustomSkybox;
}

void RenderSkybox(Tamso::Material* material, const Camera& camera)
{
    if (material == nullptr)
        return;
    const Shader* const shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();

    const float nearPlane = camera.GetNear() * 0.01f;
    // The corners lie at 1 and -1, so this is half the cube's edge: far 1000 puts the faces 10000
    // away.
    const float size = camera.GetFar() * 10.0f;
    Matrix4x4f world;
    world.SetTranslate(camera.GetPosition()).Scale(Vector3f(size, size, size));
    device.SetViewMatrix(camera.GetWorldToCameraMatrix().GetPtr());
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(SkyProjection(camera, nearPlane));

    // A material with no passes falls through both branches, and the matrices are still restored.
    const int passCount = material->GetPassCount();
    if (passCount == kFacePassCount)
        DrawFacePerPass(device, *material, subShader);
    else if (passCount > 0)
        DrawCubePerPass(device, *material, subShader, passCount);

    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

void RegisterSkyboxClass()
{
    RegisterClassImplementation<Skybox>();
}
