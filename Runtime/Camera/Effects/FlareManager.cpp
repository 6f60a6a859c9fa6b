/*
 * Fades flare sources in and out per camera and draws them as view-space quads. Components hold a
 * handle, an index into the entry list, and push their state through it; the list never shrinks,
 * so handles stay valid. Each flare camera has a brightness list indexed by the same handle, which
 * adding a source or a camera must keep as long as the entry list. Rendering first moves the
 * current camera's brightness towards 1 or 0 by a visibility test, then draws the sources above 0.
 */
#include "Runtime/Camera/Effects/FlareManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/Flare.h"
#include "Runtime/Camera/LightRenderSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// A directional source has no position to end the occlusion ray at, so the ray stops at this
// length.
constexpr float kDirectionalRayLength = 10000.0f;
constexpr int kFlareVerticesPerElement = 4;

// The flare material by instance ID: made once, kept for the process.
int s_FlareMaterialID = 0;

bool InsideViewport(const Vector3f& point)
{
    return point.x > 0.0f && point.x < 1.0f && point.y > 0.0f && point.y < 1.0f;
}

int FlareTextureProperty()
{
    static FastPropertyName s_Name;
    if (!s_Name.IsValid())
        s_Name.Init("_FlareTexture");
    return s_Name.index;
}
}

FlareManager& FlareManager::Get()
{
    static FlareManager s_Manager;
    // Runs on each call, not just the first, so a shader that was missing earlier gets another
    // try.
    GetMaterial();
    return s_Manager;
}

int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (m_Flares[i].used)
            continue;
        // A reused slot keeps the last owner's values until UpdateFlare overwrites them, but its
        // brightness is cleared here for each camera so that the new source fades in from nothing.
        m_Flares[i].used = true;
        for (auto& camera : m_Brightness)
            camera.second[i] = 0.0f;
        return static_cast<int>(i);
    }
    m_Flares.push_back(FlareEntry());
    for (auto& camera : m_Brightness)
        camera.second.push_back(0.0f);
    return static_cast<int>(m_Flares.size()) - 1;
}

void FlareManager::UpdateFlare(int handle, const Flare* flare, const Vector3f& position, bool directional, float brightness,
                               const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask, uint32_t ignoreLayers)
{
    if (handle < 0 || handle >= static_cast<int>(m_Flares.size()))
        return;
    FlareEntry& entry = m_Flares[handle];
    entry.flareID = flare != nullptr ? flare->GetInstanceID() : 0;
    entry.position = position;
    entry.directional = directional;
    entry.brightness = brightness;
    entry.color = color;
    entry.fadeSpeed = fadeSpeed;
    entry.layerMask = layerMask;
    entry.ignoreLayers = ignoreLayers;
}

void FlareManager::DeleteFlare(int handle)
{
    if (handle >= 0 && handle < static_cast<int>(m_Flares.size()))
        m_Flares[handle].used = false;
}

void FlareManager::AddCamera(const Camera& camera)
{
    dynamic_array<float>& brightness = m_Brightness[camera.GetInstanceID()];
    // Clearing first drops the old values of a camera that already had a list.
    brightness.clear();
    brightness.resize_initialized(m_Flares.size(), 0.0f);
}

void FlareManager::RemoveCamera(const Camera& camera)
{
    m_Brightness.erase(camera.GetInstanceID());
}

float FlareManager::GetCameraBrightness(const Camera& camera, int handle) const
{
    const auto found = m_Brightness.find(camera.GetInstanceID());
    if (found == m_Brightness.end() || handle < 0 || handle >= static_cast<int>(found->second.size()))
        return -1.0f;
    return found->second[handle];
}

bool FlareManager::IsVisible(const Camera& camera, const FlareEntry& entry) const
{
    const Vector3f cameraPosition = camera.GetPosition();
    Vector3f direction;
    float distance;
    if (entry.directional)
    {
        // The forward direction points away from the source, so a step against it from the camera
        // gives a point to test in the source's direction.
        const Vector3f point = camera.WorldToViewportPoint(cameraPosition - entry.position);
        if (point.z <= 0.0f || !InsideViewport(point))
            return false;
        direction = -entry.position;
        distance = kDirectionalRayLength;
    }
    else
    {
        const Vector3f point = camera.WorldToViewportPoint(entry.position);
        if (point.z <= 0.0f || point.z >= camera.GetFar() || !InsideViewport(point))
            return false;
        direction = entry.position - cameraPosition;
        distance = Magnitude(direction);
    }
    IRaycast* const raycast = Seams::Get<IRaycast>();
    // Without a raycast service nothing can hide a source, so being in the viewport is enough.
    if (raycast == nullptr)
        return true;
    const float length = Magnitude(direction);
    // With the camera exactly at the source there is no ray direction, and the division below
    // would be by zero.
    if (length <= 0.0f)
        return true;
    IRaycast::Hit hit;
    // Ignored layers don't block the ray: the value 6 (binary 110) lets it pass colliders on
    // layers 1 and 2.
    return !raycast->RaycastClosest(Ray(cameraPosition, direction / length), distance, ~entry.ignoreLayers, hit);
}

void FlareManager::Update(const Camera& camera, float deltaTime)
{
    const auto found = m_Brightness.find(camera.GetInstanceID());
    if (found == m_Brightness.end())
        return;
    dynamic_array<float>& brightness = found->second;
    for (size_t i = 0; i < m_Flares.size() && i < brightness.size(); ++i)
    {
        const FlareEntry& entry = m_Flares[i];
        // A source whose own layer is among its ignored ones keeps its brightness unchanged: layer
        // 1 has the mask 2, and 2 & ~6 is 0.
        if (!entry.used || (entry.layerMask & ~entry.ignoreLayers) == 0)
            continue;
        // Fade speed 3 and a frame of 0.02 s give a step of 0.06, so a source takes about a third
        // of a second to appear and twice that to vanish.
        const float step = entry.fadeSpeed * deltaTime;
        const float target = IsVisible(camera, entry) ? 1.0f : 0.0f;
        if (target > brightness[i])
            brightness[i] = std::min(1.0f, brightness[i] + step);
        else if (target < brightness[i])
            brightness[i] = std::max(0.0f, brightness[i] - step * 0.5f);
    }
}

Tamso::Material* FlareManager::GetMaterial()
{
    if (Tamso::Material* const material = dynamic_cast<Tamso::Material*>(PPtrToObject(s_FlareMaterialID)))
        return material;
    const ScriptMapper* const mapper = GetScriptMapperPtr();
    Shader* const shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Flare") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Tamso::Material* const material = Tamso::Material::CreateMaterial(*shader, kHideFlagHideAndDontSave);
    s_FlareMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

int BuildFlareVertices(Flare& flare, const Vector3f& viewPosition, float brightness, const ColorRGBAf& sourceColor, FlareVertex* out)
{
    float halfTexelU = 0.0f, halfTexelV = 0.0f;
    flare.GetHalfTexelSize(halfTexelU, halfTexelV);
    const float x = viewPosition.x, y = viewPosition.y, z = viewPosition.z;
    // Unit vector from the screen centre towards the source, for rotated elements. Close to the
    // centre a fixed direction avoids dividing by zero.
    const Vector2f direction = x * x + y * y > 1e-5f ? Vector2f(x, y) / std::sqrt(x * x + y * y) : Vector2f(1.0f, 0.0f);
    // Applied before the loop, so fog acts on the size of zooming elements as well as on the
    // colour.
    if (flare.GetUseFog())
        brightness *= 1.0f - GetLightFogFactor(z);

    int written = 0;
    for (const FlareElement& element : flare.GetElements())
    {
        const FlareImageRect cell = Flare::GetImageRect(flare.GetTextureLayout(), element.m_ImageIndex, halfTexelU, halfTexelV);
        // Scaling by depth keeps the size on a perspective screen the same at any distance. In
        // front of the camera z is negative, and so is s: size 0.5 at z = -10 with brightness 1
        // gives -0.05.
        const float s = element.m_Size * z * (element.m_Zoom ? brightness * 0.01f : 0.01f);
        // 1.4 is close to the square root of 2, so a rotated quad's corners lie about as far from
        // its middle as those of an upright one.
        const float a = element.m_Rotate ? direction.y * 1.4f * s : s;
        const float c = element.m_Rotate ? direction.x * 1.4f * s : s;
        // For x = 4, position 0 gives 4, position 1 gives 0 and position 2 gives -4.
        const float cx = x * (1.0f - element.m_Position);
        const float cy = y * (1.0f - element.m_Position);
        // m_Fade counts only together with the light colour; an element with just its own colour
        // is scaled by brightness regardless.
        ColorRGBAf color = element.m_Color * brightness;
        if (element.m_UseLightColor)
        {
            color = element.m_Color * sourceColor;
            if (element.m_Fade)
                color = color * brightness;
        }
        const ColorRGBA32 bytes = ColorToBytes(color);
        FlareVertex* const quad = out + written * kFlareVerticesPerElement;
        // Each corner is the one before it turned by 90 degrees about (cx, cy). As s is negative,
        // an upright quad starts at its upper right, hence u0, the right edge.
        quad[0] = FlareVertex{Vector3f(cx - c, cy - a, z), bytes, Vector2f(cell.u0, 1.0f - cell.va)};
        quad[1] = FlareVertex{Vector3f(cx + a, cy - c, z), bytes, Vector2f(cell.u1, 1.0f - cell.va)};
        quad[2] = FlareVertex{Vector3f(cx + c, cy + a, z), bytes, Vector2f(cell.u1, 1.0f - cell.vb)};
        quad[3] = FlareVertex{Vector3f(cx - a, cy + c, z), bytes, Vector2f(cell.u0, 1.0f - cell.vb)};
        ++written;
    }
    return written;
}

void FlareManager::RenderFlares()
{
    const RenderManager* const renderManager = GetRenderManagerPtr();
    const Camera* const camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    const TimeManager* const time = GetTimeManagerPtr();
    // Fading comes before the checks below, so it goes on even while the material or the device is
    // missing.
    Update(*camera, time != nullptr ? time->GetDeltaTime() : 0.0f);

    Tamso::Material* const material = GetMaterial();
    const auto found = m_Brightness.find(camera->GetInstanceID());
    if (material == nullptr || material->GetShader() == nullptr || found == m_Brightness.end() || !IsGfxDeviceAvailable())
        return;
    const dynamic_array<float>& brightness = found->second;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f identity = Matrix4x4f().SetIdentity();
    // The vertices are already in view space, so both transforms must be identity while drawing;
    // the saved ones return after the loop.
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());

    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const Texture* lastTexture = nullptr;
    const VertexChannelBindings* bindings = nullptr;
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    for (size_t i = 0; i < m_Flares.size() && i < brightness.size(); ++i)
    {
        const FlareEntry& entry = m_Flares[i];
        Flare* const flare = dynamic_cast<Flare*>(PPtrToObject(entry.flareID));
        const Texture* const texture = flare != nullptr ? flare->GetTexture() : nullptr;
        if (!entry.used || brightness[i] <= 0.0f || texture == nullptr)
            continue;
        // A directional source is placed against its forward direction at twice the near distance,
        // 0.6 for a near plane of 0.3. It is turned as a vector because the camera's position must
        // not shift it.
        const Vector3f view = entry.directional ? worldToCamera.MultiplyVector3(entry.position * (-2.0f * camera->GetNear()))
                                                : worldToCamera.MultiplyPoint3(entry.position);
        // Consecutive sources with the same texture share one SetPass. The global texture is set
        // before the pass, and if the pass gives no bindings, the sources using it are skipped
        // below.
        if (texture != lastTexture)
        {
            if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
                globals->SetTexture(FlareTextureProperty(), texture);
            bindings = material->SetPass(0);
            lastTexture = texture;
        }
        const uint32_t elements = static_cast<uint32_t>(flare->GetElements().size());
        void* vertices = nullptr;
        if (bindings == nullptr || elements == 0 ||
            !vbo.GetChunk(channels, elements * kFlareVerticesPerElement, 0, kDrawQuads, &vertices, nullptr))
            continue;
        const int written = BuildFlareVertices(*flare, view, brightness[i] * entry.brightness, entry.color, static_cast<FlareVertex*>(vertices));
        vbo.ReleaseChunk(static_cast<uint32_t>(written * kFlareVerticesPerElement), 0);
        vbo.DrawChunk(*bindings);
    }

    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}
