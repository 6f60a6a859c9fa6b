#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Flare;
namespace Tamso
{
class Material;
}

// One flare source: a lens flare or a light with a flare.
struct FlareEntry
{
    ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    // World position, or a directional source's forward direction.
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    int flareID = 0;
    uint32_t layerMask = 0xFFFFFFFFu;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

// One vertex of a flare quad, in view space.
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};

// Every flare source of the process, with each flare camera's own brightness per source. After a
// flare camera has rendered, the sources fade towards visible or hidden and the visible ones are
// drawn over the image. Main thread only.
class FlareManager
{
public:
    // The manager, made with the flare material on first use.
    static FlareManager& Get();

    // The first unused entry, or a new one; its brightness starts at 0 for every camera.
    int AddFlare();
    void UpdateFlare(int handle, const Flare* flare, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask, uint32_t ignoreLayers);
    // Marks the entry unused; handles stay valid.
    void DeleteFlare(int handle);
    const dynamic_array<FlareEntry>& GetFlares() const { return m_Flares; }

    // The camera's brightness list: one 0 per entry.
    void AddCamera(const Camera& camera);
    void RemoveCamera(const Camera& camera);
    // The camera's brightness of the entry, -1 when the camera keeps none.
    float GetCameraBrightness(const Camera& camera, int handle) const;

    // Moves the camera's brightness of every entry towards visible (by fade speed x delta time) or
    // hidden (by half that).
    void Update(const Camera& camera, float deltaTime);
    // Fades with the frame's delta time and draws the current camera's flares.
    void RenderFlares();

    // The material from "Hidden/Internal-Flare", or null while the shader is missing.
    static Tamso::Material* GetMaterial();

private:
    FlareManager() = default;
    bool IsVisible(const Camera& camera, const FlareEntry& entry) const;

    typedef std::map<int, dynamic_array<float>, std::less<int>, stl_allocator<std::pair<const int, dynamic_array<float>>, kMemRenderer>>
        CameraBrightness;
    CameraBrightness m_Brightness;
    dynamic_array<FlareEntry> m_Flares{kMemRenderer};
};

// The quads of a flare seen at the view position (z negative in front of the camera) with the
// brightness and source colour: four vertices per element; returns the number of elements.
int BuildFlareVertices(Flare& flare, const Vector3f& viewPosition, float brightness, const ColorRGBAf& sourceColor, FlareVertex* out);
