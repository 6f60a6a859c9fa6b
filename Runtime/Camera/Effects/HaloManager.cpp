/*
 * Stores the scene's halos and draws those the current camera sees in a single triangle strip.
 * Halo components add, update and delete entries by handle, while the render manager calls
 * RenderRenderable once this object has joined its camera renderables. Drawing reserves a vertex
 * chunk, lets BuildHaloVertices cull, fade and write the halos in view space, and submits it with
 * identity transforms.
 */
#include "Runtime/Camera/Effects/HaloManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Share of the size by which a disc's centre is moved towards the camera, making it a shallow
// cone: size 3 at z = -10 puts the centre at -9.001.
constexpr float kCenterRaise = 0.333f;

// The halo material by instance ID: made once, kept for the process.
int s_HaloMaterialID = 0;

ColorRGBA32 FadeColor(ColorRGBA32 color, int fade)
{
    // Adding 1 makes a fade of 255 leave the channel unchanged (c * 256 >> 8), while 0 turns it to
    // 0. The fade must lie in 0 to 255.
    const auto scale = [fade](uint8_t c) { return static_cast<uint8_t>((c * (fade + 1)) >> 8); };
    return ColorRGBA32(scale(color.r), scale(color.g), scale(color.b), scale(color.a));
}
}

HaloManager::HaloManager(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
}

HaloManager::~HaloManager()
{
    // The render manager holds a pointer to this object, which must not outlive it.
    if (m_Registered)
        if (RenderManager* const manager = GetRenderManagerPtr())
            manager->RemoveCameraRenderable(this);
}

void HaloManager::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    RenderManager* const manager = GetRenderManagerPtr();
    // Awaking again must not join twice. Without a render manager the flag stays false, so a later
    // awake can still join.
    if (manager == nullptr || m_Registered)
        return;
    manager->AddCameraRenderable(this, kHaloRenderQueue);
    m_Registered = true;
}

int HaloManager::AddHalo()
{
    HaloEntry entry;
    // Handles rise along the array, so one more than the last is free: after 1, 2, 4 comes 5. They
    // are not indices, which is why update and delete search for them. The handle of a deleted
    // last entry is given out again.
    entry.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(entry);
    return entry.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask)
{
    for (HaloEntry& entry : m_Halos)
    {
        if (entry.handle != handle)
            continue;
        entry.position = position;
        entry.color = color;
        entry.size = size;
        entry.layerMask = layerMask;
        return;
    }
}

void HaloManager::DeleteHalo(int handle)
{
    const auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const HaloEntry& entry) { return entry.handle == handle; });
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

Tamso::Material* HaloManager::GetMaterial()
{
    if (Tamso::Material* const material = dynamic_cast<Tamso::Material*>(PPtrToObject(s_HaloMaterialID)))
        return material;
    const ScriptMapper* const mapper = GetScriptMapperPtr();
    Shader* const shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Halo") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Tamso::Material* const material = Tamso::Material::CreateMaterial(*shader, kHideFlagHideAndDontSave);
    s_HaloMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

int BuildHaloVertices(const HaloEntry* halos, int count, const Matrix4x4f& worldToCamera, uint32_t cullingMask, HaloVertex* out)
{
    const int n = std::min(count, static_cast<int>(kMaxHalosPerDraw));
    int written = 0;
    for (int i = 0; i < n; ++i)
    {
        const HaloEntry& halo = halos[i];
        const Vector3f view = worldToCamera.MultiplyPoint3(halo.position);
        const float s = halo.size;
        // Skips halos nearer than their own size or behind the camera; written as a negation, the
        // test also rejects a NaN depth.
        if (!(view.z <= -s) || (halo.layerMask & cullingMask) == 0)
            continue;
        ColorRGBA32 color = halo.color;
        if (view.z > -2.0f * s)
        {
            // Fades from full at twice the size to nothing at the size itself: size 5 at z = -7.5
            // gives 128, which turns a channel of 200 into 100. Size 0 doesn't get here, so the
            // division is by a nonzero size.
            const int fade = static_cast<int>(std::floor(255.0f * (-view.z / s - 1.0f) + 0.5f));
            color = FadeColor(color, fade);
        }
        const Vector3f c(view.x, view.y, view.z + kCenterRaise * s);
        const Vector2f mid(0.5f, 0.5f);
        const auto rim = [&](float dx, float dy, float u, float v) {
            return HaloVertex{Vector3f(view.x + dx, view.y + dy, view.z), color, Vector2f(u, v)};
        };
        const HaloVertex center{c, color, mid};
        // The centre between neighbouring rim points makes every second triangle empty and leaves
        // eight real ones around the disc. The doubled centre at both ends makes the triangles
        // that link one halo to the next empty too.
        const HaloVertex strip[kHaloVertexCount] = {
            center, center, rim(-s, 0, 0, 0.5f), center, rim(-s, -s, 0, 0),    center, rim(0, -s, 0.5f, 0),
            center, rim(s, -s, 1, 0),            center, rim(s, 0, 1, 0.5f),    center, rim(s, s, 1, 1),
            center, rim(0, s, 0.5f, 1),          center, rim(-s, s, 0, 1),      center, rim(-s, 0, 0, 0.5f),
            center, center};
        std::copy(strip, strip + kHaloVertexCount, out + written * kHaloVertexCount);
        ++written;
    }
    return written;
}

void HaloManager::RenderRenderable(const CullResults& results)
{
    if (m_Halos.empty() || results.replacementShader != nullptr || !IsGfxDeviceAvailable())
        return;
    Tamso::Material* const material = GetMaterial();
    const RenderManager* const renderManager = GetRenderManagerPtr();
    const Camera* const camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (material == nullptr || camera == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const int n = std::min(static_cast<int>(m_Halos.size()), static_cast<int>(kMaxHalosPerDraw));
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    void* vertices = nullptr;
    if (!vbo.GetChunk(channels, static_cast<uint32_t>(n * kHaloVertexCount), 0, kDrawTriangleStrip, &vertices, nullptr))
        return;
    const int written =
        BuildHaloVertices(m_Halos.data(), n, camera->GetWorldToCameraMatrix(), camera->GetCullingMask(), static_cast<HaloVertex*>(vertices));
    // The chunk was reserved for n halos but may hold fewer. It is released before the early
    // return, so an empty result gives it back as well.
    vbo.ReleaseChunk(static_cast<uint32_t>(written * kHaloVertexCount), 0);
    if (written == 0)
        return;

    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
    // A pass without bindings skips only the draw; the saved matrices are still restored.
    if (const VertexChannelBindings* const bindings = material->SetPass(0))
        vbo.DrawChunk(*bindings);
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

HaloManager* GetHaloManager()
{
    Object* const manager = GetManagerFromContext(kHaloManagerSlot);
    // The class is checked before the static cast, so another kind of object in the slot yields
    // null.
    return manager != nullptr && manager->GetClassID() == ClassID(HaloManager) ? static_cast<HaloManager*>(manager) : nullptr;
}

void RegisterHaloManagerClass()
{
    RegisterClassImplementation<HaloManager>();
}
