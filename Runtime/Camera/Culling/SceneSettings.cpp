/*
 * Owns a level's baked occlusion data, reads and writes it, and keeps the renderer scene's use of
 * it valid. The scene holds a plain pointer to the data, so the paths that free it first make the
 * scene drop its binding through MarkForRebuild. Loading sets the data and then the object lists,
 * and the awake step afterwards schedules the new binding.
 */
#include "Runtime/Camera/Culling/SceneSettings.h"

#include <utility>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Culling/OcclusionPortal.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

SceneSettings::SceneSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
}

SceneSettings::~SceneSettings()
{
    RendererScene* const scene = GetRendererScenePtr();
    // The scene is told only when it is bound to this object's data; a binding to another object's
    // data is left alone.
    if (scene != nullptr && m_OcclusionData != nullptr && scene->GetOcclusionData() == m_OcclusionData.get())
        scene->MarkForRebuild();
    ReleaseOcclusionData();
}

void SceneSettings::InitializeClass()
{
    InitializeRendererScene();
}

void SceneSettings::CleanupClass()
{
    CleanupRendererScene();
}

void SceneSettings::ReleaseOcclusionData()
{
    m_OcclusionData.reset();
}

void SceneSettings::SetOcclusionDataBytes(const uint8_t* bytes, size_t size)
{
    RendererScene* const scene = GetRendererScenePtr();
    if (scene != nullptr && m_OcclusionData != nullptr && scene->GetOcclusionData() == m_OcclusionData.get())
        scene->MarkForRebuild();
    // The old data goes before the new bytes are examined, so empty, unloadable or deprecated
    // input leaves no data rather than the previous one.
    ReleaseOcclusionData();
    OcclusionDataPtr loaded = size != 0 ? OcclusionData::Load(bytes, size) : nullptr;
    if (loaded != nullptr && loaded->IsDeprecatedFormat())
    {
        WarningString("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.");
        return;
    }
    m_OcclusionData = std::move(loaded);
}

template<class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if constexpr (TransferFunction::IsWriting())
    {
        // Without data the array stays empty, which reads back as no data.
        if (m_OcclusionData != nullptr)
            bytes.assign(m_OcclusionData->GetBytes(), m_OcclusionData->GetBytes() + m_OcclusionData->GetSize());
    }
    transfer.Transfer(bytes, "m_PVSData");
    // The byte array can have any length, so the stream is realigned before the next field.
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        SetOcclusionDataBytes(bytes.data(), bytes.size());
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

void SceneSettings::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // By now the data and both reference arrays have been read, so the rebuild finds them
    // together.
    if (RendererScene* const scene = GetRendererScenePtr())
        scene->MarkForRebuild();
}

SceneSettings* GetSceneSettingsPtr()
{
    Object* const manager = GetManagerPtrFromContext(kSceneSettingsSlot);
    // The slot yields a plain Object, so its class is checked before the static cast.
    if (manager == nullptr || !Object::IsDerivedFromClassID(manager->GetClassID(), SceneSettings::kClassID))
        return nullptr;
    return static_cast<SceneSettings*>(manager);
}

void RegisterSceneSettingsClass()
{
    RegisterClassImplementation<SceneSettings>(&SceneSettings::InitializeClass, nullptr, &SceneSettings::CleanupClass);
}
