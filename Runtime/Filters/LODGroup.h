#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Renderer;

struct LODRenderer
{
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer");
    }
};

// One level of detail: drawn while the object's size relative to the view height at its
// distance is above screenRelativeHeight (and below the level before's).
struct LOD
{
    typedef std::vector<LODRenderer, stl_allocator<LODRenderer, kMemRenderer>> Renderers;

    float screenRelativeHeight = 0.0f;
    Renderers renderers;

    static const char* GetTypeString() { return "LOD"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
        transfer.Transfer(renderers, "renderers");
    }
};

// Groups the renderers that draw one object at up to 8 levels of detail. While it is enabled
// and active it has a record in the LOD group manager; each renderer it claims carries the
// record's index and its own level mask in its scene node, and is drawn only when the camera's
// mask for the group shares a bit with it. A disabled group keeps its renderers with index 0,
// whose mask is always 0: they are not drawn. Main thread only.
class LODGroup : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(LODGroup, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::vector<LOD, stl_allocator<LOD, kMemRenderer>> LODs;

    LODGroup(MemLabelId label, ObjectCreationMode mode);
    ~LODGroup() override;

    // Creates the manager and registers "OnTransformChanged"; clean-up destroys the manager.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Cuts the levels to 8.
    void CheckConsistency() override;
    void Reset() override;
    // Three levels at 0.6, 0.3 and 0.1 without renderers.
    void ResetFromContext() override;
    void Deactivate(DeactivateOperation operation) override;

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    const LODs& GetLODs() const { return m_LODs; }
    void SetLODs(const LODs& lods);
    int GetLODCount() const { return int(m_LODs.size()); }
    const LOD& GetLOD(int index) const { return m_LODs[size_t(index)]; }
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height) { m_ScreenRelativeTransitionHeight = height; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // The largest absolute component of the lossy world scale.
    float GetWorldSpaceScale() const;
    // The reference point and size from the bounds of the groups' renderers in the group's
    // space; without any, the point (0, 0, 0) and size 1 (both over the world scale).
    void RecalculateBounds();
    // Draws only that level from now on; a negative index ends forcing. An index past the last
    // level, or a group without a record, is refused with a warning.
    void ForceLOD(int index);

    // The renderer's level mask in this group and the group's manager index.
    void GetLODInfo(const Renderer& renderer, int& groupIndex, uint8_t& mask) const;
    void RemoveRenderer(Renderer& renderer);
    // -1 unregistered, 0 registered while disabled, else the manager record.
    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    void SetLODGroupIndex(int index);
    const dynamic_array<Renderer*>& GetRegisteredRenderers() const { return m_Renderers; }

    void Register();
    void Unregister();
    void ReRegister();

private:
    void RegisterRenderers();
    void ClearRenderers();
    void OnTransformChanged(int flags);
    static void OnTransformChangedMessage(Object* receiver, int messageID, MessageData& data);

    Vector3f m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Size = 1.0f;
    LODs m_LODs;
    int m_LODGroupIndex = -1;
    bool m_Enabled = true;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    dynamic_array<Renderer*> m_Renderers{kMemDynamicArray};
};

void RegisterLODGroupClass();
