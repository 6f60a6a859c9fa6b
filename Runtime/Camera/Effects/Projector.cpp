/*
 * Redraws visible renderers with one more material, mapped through a frustum placed at the
 * component's game object. AddToManager lists the projector with the render manager at a queue
 * derived from its material. Render then gets the world-to-projector matrices from
 * SetupRenderData, tests renderer bounds against the frustum and draws what is left, pass by pass.
 * CheckConsistency keeps the clip planes apart, because the matrices divide by their range. Both
 * RemoveFromManager and the destructor take the projector off the manager's list, so no pointer to
 * a dead projector stays there.
 */
#include "Runtime/Camera/Effects/Projector.h"

#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/BuiltinParamsByName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr int kOpaqueQueue = 2000;
constexpr int kAfterOpaqueQueue = 2501;
constexpr float kMinimumProjectorClipRange = 0.01f;
constexpr float kMinimumMagnitude = 1e-8f;

Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

Matrix4x4f Translate(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// The identity with its first row (0, 0, 1, 0): the first output component is z.
Matrix4x4f DepthToFirstComponent()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 0.0f;
    m.Get(0, 2) = 1.0f;
    return m;
}

// Pushes a value out of the open interval from -1e-8 to 1e-8 and keeps its sign, so that it can be
// divided by: -1e-9 becomes -1e-8 and 0 becomes 1e-8. NaN fails both comparisons and also ends as
// 1e-8.
float KeepAwayFromZero(float value)
{
    if (std::fabs(value) >= kMinimumMagnitude)
        return value;
    return value < 0.0f ? -kMinimumMagnitude : kMinimumMagnitude;
}

// A slot without a material, or one whose shader has no runtime shader, counts as accepting
// projectors; opting out takes the flag in the shader.
bool IgnoresProjector(const Tamso::Material* material)
{
    if (material == nullptr)
        return false;
    const Shader* const shader = material->GetShader();
    const ShaderScript::RuntimeShader* const runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && runtime->GetIgnoreProjector();
}
}

Projector::Projector(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

Projector::~Projector()
{
    // The manager holds a plain pointer to this renderable, so it has to be taken out before the
    // memory goes.
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
}

void Projector::InitializeClass()
{
    // Data that carries the spellings with the capital G is mapped to the names that Transfer
    // uses.
    RegisterFieldRenaming("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterFieldRenaming("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

void Projector::CleanupClass()
{
}

template<class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The order of these calls is the order of the data, so moving a field changes the layout.
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", kMetaFlagEditableSetting);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", kMetaFlagEditableSetting);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", kMetaFlagEditableSetting);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    // Pads after the bool so that the next float starts on an aligned position.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", kMetaFlagEditableSetting);
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}

IMPLEMENT_OBJECT_SERIALIZE(Projector)

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Orthographic)
    {
        // An orthographic range may run backwards or start below zero; just its width is enforced,
        // with the direction kept. Near 5 and far 4.995 give a range of -0.005, so far becomes
        // 4.99; near 5 and far 5 give 5.01.
        const float range = m_FarClipPlane - m_NearClipPlane;
        if (std::fabs(range) < kMinimumProjectorClipRange)
            m_FarClipPlane = range < 0.0f ? m_NearClipPlane - kMinimumProjectorClipRange : m_NearClipPlane + kMinimumProjectorClipRange;
    }
    else
    {
        // A perspective projection needs its near plane in front of the apex. Near is corrected
        // first because far is measured from it: 0 and 0 become 0.01 and 0.02.
        if (m_NearClipPlane < kMinimumProjectorClipRange)
            m_NearClipPlane = kMinimumProjectorClipRange;
        if (m_FarClipPlane < m_NearClipPlane + kMinimumProjectorClipRange)
            m_FarClipPlane = m_NearClipPlane + kMinimumProjectorClipRange;
    }
    m_FieldOfView = KeepAwayFromZero(m_FieldOfView);
    m_AspectRatio = KeepAwayFromZero(m_AspectRatio);
    m_OrthographicSize = KeepAwayFromZero(m_OrthographicSize);
}

void Projector::Reset()
{
    Super::Reset();
    // The material is not among the fields reset, so the projector keeps the one it had.
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers = BitField(0);
}

Tamso::Material* Projector::GetMaterial() const
{
    return m_Material;
}

void Projector::SetMaterial(Tamso::Material* material)
{
    m_Material = PPtr<Tamso::Material>(material);
}

int Projector::GetRenderQueue() const
{
    const Tamso::Material* const material = m_Material;
    if (material == nullptr)
        return kAfterOpaqueQueue;
    const int queue = material->GetRenderQueue();
    // Queue 2000 would mix the projection with the opaque surfaces it has to land on, so it moves
    // to 2501, behind them. Other values pass through: 3000 stays 3000.
    return queue == kOpaqueQueue ? kAfterOpaqueQueue : queue;
}

void Projector::AddToManager()
{
    RenderManager* const manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    // Removing first keeps a repeated call from listing the projector twice. The queue is read at
    // this moment, so a material set later affects the order from the next call on.
    manager->RemoveCameraRenderable(this);
    manager->AddCameraRenderable(this, GetRenderQueue());
}

void Projector::RemoveFromManager()
{
    if (RenderManager* const manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
}

// The projection looks down negative z. In the orthographic case the size is half the height: size
// 10 with aspect 2 maps x of 20 and y of 10 to 1. With near 10 and far 110, z of -10 goes to -1
// and z of -110 to 1.
void Projector::GetProjectionMatrix(Matrix4x4f& out) const
{
    if (!m_Orthographic)
    {
        out.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
        return;
    }
    const float height = m_OrthographicSize;
    const float width = height * m_AspectRatio;
    out.SetZero();
    out.Get(0, 0) = 1.0f / width;
    out.Get(1, 1) = 1.0f / height;
    out.Get(2, 2) = -2.0f / (m_FarClipPlane - m_NearClipPlane);
    out.Get(2, 3) = -(m_FarClipPlane + m_NearClipPlane) / (m_FarClipPlane - m_NearClipPlane);
    out.Get(3, 3) = 1.0f;
}

void Projector::SetupRenderData(Tamso::Material* material, ProjectorRenderData& out) const
{
    Matrix4x4f projection;
    GetProjectionMatrix(projection);
    Matrix4x4f worldToLocal;
    worldToLocal.SetIdentity();
    // Without a game object the identity stands, which puts the projector at the world origin.
    if (const Tamso::GameObject* const gameObject = GetGameObject())
        gameObject->GetTransform()->GetWorldToLocalMatrixNoScale(worldToLocal);
    // The projector throws along its local +z while the projection looks down -z, so z is negated
    // in between.
    const Matrix4x4f flip = Scale(1.0f, 1.0f, -1.0f);
    const Matrix4x4f frustum = MultiplyMatrices4x4(projection, MultiplyMatrices4x4(flip, worldToLocal));
    // Read from the right: x and y are halved before the projection and moved by 0.5 after it,
    // which turns -1..1 into 0..1. With orthographic size 10 and aspect 1, a local x of 10 becomes
    // 5, then 0.5, then 1. The 0.5 is multiplied by w here, so it still holds after the
    // perspective divide.
    out.projectorMatrix = MultiplyMatrices4x4(Translate(0.5f, 0.5f, 0.0f),
                                   MultiplyMatrices4x4(projection, MultiplyMatrices4x4(flip, MultiplyMatrices4x4(Scale(0.5f, 0.5f, 1.0f), worldToLocal))));
    const Matrix4x4f depth = DepthToFirstComponent();
    const float inverseFar = 1.0f / m_FarClipPlane;
    // Local z as a fraction of far, moved to the first component: z 25 with far 100 gives 0.25.
    out.distanceMatrix = MultiplyMatrices4x4(depth, MultiplyMatrices4x4(Scale(inverseFar, inverseFar, inverseFar), worldToLocal));
    // Yields (z - near) / (far - near), so the translation has to act before the scale. With near
    // 10 and far 110, z 60 gives 0.5.
    const float inverseRange = 1.0f / (m_FarClipPlane - m_NearClipPlane);
    out.clipMatrix = MultiplyMatrices4x4(depth, MultiplyMatrices4x4(Scale(inverseRange, inverseRange, inverseRange),
                                              MultiplyMatrices4x4(Translate(-m_NearClipPlane, -m_NearClipPlane, -m_NearClipPlane),
                                                       worldToLocal)));
    out.frustumMatrix = frustum;
    out.material = material;
    out.shader = material != nullptr ? material->GetShader() : nullptr;
    out.reserved = 0;
    const ShaderScript::RuntimeShader* const runtime = out.shader != nullptr ? out.shader->GetRuntimeShader() : nullptr;
    // Counted in subshader 0, the one Render hands to SetPass. Zero, as without a shader, leaves
    // its pass loop empty.
    out.passCount = runtime != nullptr && runtime->GetSubShaderCount() > 0 ? runtime->GetSubShader(0).GetPassCount() : 0;
}

void Projector::Render(const CullResults& results)
{
    Tamso::Material* const material = m_Material;
    if (material == nullptr || results.replacementShader != nullptr)
        return;
    const RenderManager* const manager = GetRenderManagerPtr();
    const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    const Tamso::GameObject* const gameObject = GetGameObject();
    // The projector's own layer has to be in the camera's culling mask. Layers from 32 up are
    // refused first, because shifting a 32-bit value that far is undefined.
    if (camera == nullptr || gameObject == nullptr || gameObject->GetLayer() >= 32 ||
        (camera->GetCullingMask() & (1u << gameObject->GetLayer())) == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    ProjectorRenderData data;
    SetupRenderData(material, data);
    Plane planes[kPlaneFrustumNum];
    // The frustum matrix starts from world space, so its planes can be tested against world bounds
    // directly.
    ExtractProjectionPlanes(data.frustumMatrix, planes);

    for (const VisibleNode& node : results.nodes)
    {
        BaseRenderer* const renderer = node.renderer;
        if (renderer == nullptr || !IntersectAABBFrustum(node.worldAABB, planes))
            continue;
        const int layer = renderer->GetLayer();
        // A set bit excludes its layer: mask 5 skips layers 0 and 2. A layer outside 0..31 has no
        // bit and is not skipped.
        if (layer >= 0 && layer < 32 && (m_IgnoreLayers.m_Bits & (1u << layer)) != 0)
            continue;
        const TransformInfo& info = renderer->GetTransformInfo();
        // Appending the renderer's world matrix takes the shader straight from object-space
        // vertices to projector space, which is why these three are set again per renderer.
        SetBuiltinMatrixByName(device, "_Projector", MultiplyMatrices4x4(data.projectorMatrix, info.worldMatrix));
        SetBuiltinMatrixByName(device, "_ProjectorDistance", MultiplyMatrices4x4(data.distanceMatrix, info.worldMatrix));
        SetBuiltinMatrixByName(device, "_ProjectorClip", MultiplyMatrices4x4(data.clipMatrix, info.worldMatrix));
        SetupObjectMatrix(info.worldMatrix, info.transformType);
        for (int pass = 0; pass < data.passCount; ++pass)
        {
            const VertexChannelBindings* const channels = material->SetPass(pass, 0);
            if (channels == nullptr)
                continue;
            // The projector's pass stays bound while the renderer's subsets are drawn; a slot's
            // own material is consulted just for its opt-out.
            for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            {
                if (IgnoresProjector(renderer->GetMaterial(slot)))
                    continue;
                renderer->Render(renderer->GetSubsetIndex(slot), *channels);
            }
        }
    }
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

void RegisterProjectorClass()
{
    RegisterClassImplementation<Projector>(&Projector::InitializeClass, nullptr, &Projector::CleanupClass);
}
