#pragma once

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class OcclusionData;
class OcclusionPortal;

// The renderer class as the occlusion references name it; the object is reached through its
// renderer interface.
struct SceneRendererClass
{
    static constexpr int kClassID = ClassID(Renderer);
};

// The per-level manager of baked occlusion data (manager-context slot 17): the loaded data and
// the level's renderers and portals the data's user IDs refer to. Its class initialize and
// cleanup callbacks create and destroy the renderer scene.
class SceneSettings : public LevelGameManager
{
    TAMSO_OBJECT_CLASS(SceneSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    SceneSettings(MemLabelId label, ObjectCreationMode mode);
    // Unbinds the renderer scene from the data first when it is bound to it.
    ~SceneSettings() override;

    static void InitializeClass();
    static void CleanupClass();

    // Schedules the renderer scene's rebuild of its occlusion binding.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    // Null when the level has none.
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData.get(); }
    // Takes the bytes through the kit: empty bytes leave no data, deprecated data is refused
    // with a warning.
    void SetOcclusionDataBytes(const uint8_t* bytes, size_t size);
    // The renderer of each occlusion object, by user ID.
    const dynamic_array<PPtr<SceneRendererClass>>& GetPVSObjects() const { return m_PVSObjectsArray; }
    void SetPVSObjects(const dynamic_array<PPtr<SceneRendererClass>>& objects) { m_PVSObjectsArray = objects; }
    // The occlusion portal of each portal, by user ID minus the number of PVS objects.
    const dynamic_array<PPtr<OcclusionPortal>>& GetPVSPortals() const { return m_PVSPortalsArray; }
    void SetPVSPortals(const dynamic_array<PPtr<OcclusionPortal>>& portals) { m_PVSPortalsArray = portals; }

private:
    void ReleaseOcclusionData();

    OwnedPtr<OcclusionData, kMemPVS> m_OcclusionData;
    dynamic_array<PPtr<SceneRendererClass>> m_PVSObjectsArray{kMemRenderer};
    dynamic_array<PPtr<OcclusionPortal>> m_PVSPortalsArray{kMemRenderer};
};

// The loaded level's scene settings, or null.
SceneSettings* GetSceneSettingsPtr();
void RegisterSceneSettingsClass();
