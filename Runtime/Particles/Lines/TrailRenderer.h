#pragma once

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Geometry/StripVertices.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// The five colours of a trail from the object (key 0) to its oldest point (key 4).
struct TrailGradient
{
    static constexpr int kKeyCount = 5;
    ColorRGBA32 keys[kKeyCount] = {};

    static const char* GetTypeString() { return "Gradient"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kKeyNames[kKeyCount] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]",
                                                         "m_Color[4]"};
        for (int i = 0; i < kKeyCount; ++i)
            transfer.Transfer(keys[i], kKeyNames[i]);
    }
};

// A fading ribbon behind a moving game object. Once per frame the object's world position is
// sampled into a history stamped with the game time, points older than the lifetime are dropped,
// and the history is drawn as one camera-facing strip from the object (start width, key 0) to
// the oldest point (end width, key 4). Optionally destroys its game object once the trail has
// died out. Main thread only.
class TrailRenderer : public Renderer
{
    TAMSO_OBJECT_CLASS(TrailRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

public:
    TrailRenderer(MemLabelId label, ObjectCreationMode mode);

    // Adds the moved flag to the renderer's transform-change handling.
    static void InitializeClass();

    // Lifetime 5 s, keys 0 to 3 opaque white and key 4 transparent white, a minimum vertex
    // distance of 0.1; the histories emptied and the position sampled at the next update.
    void Reset() override;
    void UpdateTransformInfo() override;
    // Expires, samples the position when the object moved, grows the bounds, maybe destroys the
    // game object, and queues itself for the next frame.
    void UpdateRenderer() override;
    // Nothing with fewer than two points or without a current camera.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    // Full widths and distances, world units.
    float GetStartWidth() const { return m_Parameters.startWidth; }
    void SetStartWidth(float width) { m_Parameters.startWidth = width; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetEndWidth(float width) { m_Parameters.endWidth = width; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    const TrailGradient& GetColors() const { return m_Colors; }
    void SetColors(const TrailGradient& colors) { m_Colors = colors; }

    // The sampled history, newest first.
    int GetPointCount() const { return static_cast<int>(m_Points.size()); }
    const Vector3f& GetPoint(int index) const { return m_Points[static_cast<size_t>(index)]; }
    float GetPointTime(int index) const { return m_Times[static_cast<size_t>(index)]; }

private:
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);
    float GetLargerHalfWidth() const;

    float m_Time = 0.0f;               // seconds a point lasts
    float m_MinVertexDistance = 0.0f;  // world units
    TrailGradient m_Colors;
    bool m_Autodestruct = false;
    // Newest first, one time stamp per point.
    dynamic_array<Vector3f> m_Points{kMemRenderer};
    dynamic_array<float> m_Times{kMemRenderer};
    bool m_Moved = false;
    bool m_HadTrail = false;
    MinMaxAABB m_Bounds{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    // The widths are the trail's stored start and end width.
    LineParameters m_Parameters;
};

void RegisterTrailRendererClass();
