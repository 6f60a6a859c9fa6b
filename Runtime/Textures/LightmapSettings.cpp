/*
 * Holds a level's lightmap list and keeps a flat array of texture IDs in step with it. Loading,
 * SetLightmaps and an AppendLightmaps that adds entries all end in RebuildTextureIDCache, and any
 * new code that changes the list must do the same. GetLightmapSettings finds the object through
 * the manager context.
 */
#include "Runtime/Textures/LightmapSettings.h"

#include <algorithm>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

// The third map is left out, so an entry read from data keeps whatever that reference held before,
// empty in a new entry.
template<class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

LightmapSettings::LightmapSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
}

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    // Pads after the single bool, so what follows starts aligned.
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

void LightmapSettings::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Runs after the base class's step, once the references have been read.
    RebuildTextureIDCache();
}

// Replaces the whole list; a negative count empties it.
void LightmapSettings::SetLightmaps(const LightmapData* lightmaps, int count)
{
    m_Lightmaps.assign(lightmaps, lightmaps + std::max(count, 0));
    RebuildTextureIDCache();
}

void LightmapSettings::AppendLightmaps(const LightmapData* lightmaps, int count)
{
    const int current = static_cast<int>(m_Lightmaps.size());
    int allowed = std::max(count, 0);
    if (current + allowed > kMaxLightmaps)
    {
        // With 250 entries and 10 more asked for, 4 are taken. The outer max covers a list already
        // longer than the limit, where the difference is negative.
        allowed = std::max(0, kMaxLightmaps - current);
        ErrorString(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                 "Appending only %i lightmaps. Objects that use lightmaps past that limit won't get "
                                 "proper lightmaps.",
                                 count, kMaxLightmaps, allowed)
                        .c_str());
    }
    if (allowed == 0)
        return;
    m_Lightmaps.append(lightmaps, static_cast<size_t>(allowed));
    RebuildTextureIDCache();
}

void LightmapSettings::SetLightProbes(Object* probes)
{
    m_LightProbes.SetInstanceID(probes != nullptr ? probes->GetInstanceID() : 0);
}

Object* LightmapSettings::GetLightProbes() const
{
    Object* const probes = PPtrToObject(m_LightProbes.GetInstanceID());
    // The reference can name an object of another class, so the class is checked before it is
    // handed out.
    if (probes == nullptr || !Object::IsDerivedFromClassID(probes->GetClassID(), LightProbesClass::kClassID))
        return nullptr;
    return probes;
}

void LightmapSettings::RebuildTextureIDCache()
{
    m_LightmapTextureIDs.clear_dealloc();
    // Leaving the memory uninitialized is fine because the loop writes three IDs for every entry.
    // Entry 1 fills positions 3 to 5: lightmap, indirect map, third map.
    m_LightmapTextureIDs.resize_uninitialized(m_Lightmaps.size() * 3);
    int* ids = m_LightmapTextureIDs.data();
    for (const LightmapData& entry : m_Lightmaps)
    {
        for (const PPtr<Texture2D>* map : {&entry.m_Lightmap, &entry.m_IndirectLightmap, &entry.m_ThirdLightmap})
        {
            const Texture2D* const texture = CastToTexture2D(PPtrToObject(map->GetInstanceID()));
            *ids++ = texture != nullptr ? texture->GetTextureID().m_ID : 0;
        }
    }
}

LightmapSettings* GetLightmapSettings()
{
    Object* const manager = GetManagerFromContext(kLightmapSettingsSlot);
    // The slot holds a general object, so this check is what makes the cast below valid.
    if (manager == nullptr || !Object::IsDerivedFromClassID(manager->GetClassID(), LightmapSettings::kClassID))
        return nullptr;
    return static_cast<LightmapSettings*>(manager);
}
