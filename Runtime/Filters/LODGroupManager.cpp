/*
 * Holds one record for each registered LOD group and works out, for a camera, which levels of each
 * group are visible. FillRecord turns screen heights into thresholds ahead of time, so
 * CalculateLODMasks only compares numbers for each record. Indices are handed out to groups and
 * copied to their renderers, so a record that moves must be announced to its group. Slot 0 is
 * reserved for disabled groups, and its mask is always 0.
 */
#include "Runtime/Filters/LODGroupManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Filters/LODGroup.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr float kTransitionEpsilon = 1e-5f;

constinit OwnedPtr<LODGroupManager, kMemRenderer> s_Manager;

// The first level from `first` whose threshold is beyond the value (squared for perspective).
void SelectLevel(const LODGroupManager::Record& record, int first, float value, bool squared, uint8_t& mask,
                 float& fade)
{
    // The mask stays 0 when no level qualifies, including when `first` lies past the last level.
    mask = 0;
    fade = 0.0f;
    int bit = 1 << first;
    for (int i = first; i < record.lodCount; ++i, bit <<= 1)
    {
        const float threshold = record.thresholds[i];
        // Thresholds grow as heights shrink, so the first match is the most detailed level
        // allowed. For thresholds 1.67, 3.33 and 10, a value of 2 picks level 1 and mask 2.
        if (!(value < (squared ? threshold * threshold : threshold)))
            continue;
        fade = 1.0f;
        mask = uint8_t(bit);
        if (record.fadeBand == 0.0f)
            return;
        // Near its threshold a level shares the mask with the next one. With threshold 2, band 0.5
        // and an unsquared value of 1.75, x is 0.25 and the fade is 0.5; it reaches 0 at the
        // threshold.
        const float x = threshold - (squared ? std::sqrt(value) : value);
        if (x < record.fadeBand)
        {
            mask = uint8_t(bit | (bit << 1));
            fade = x / record.fadeBand;
        }
        return;
    }
}
}

LODGroupManager::LODGroupManager()
{
    // Takes up index 0, so real records start at 1.
    m_Records.push_back(Record());
}

void LODGroupManager::FillRecord(Record& record, const Vector3f& worldReferencePoint, float worldSize,
                                 const float* heights, int count, float transitionHeight)
{
    count = std::min<int>(count, kMaximumLODLevels);
    record.worldReferencePoint = worldReferencePoint;
    record.lodCount = count;
    float cull = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // An object of size s at distance d fills s / (d * viewSize) of the view height. It is
        // above height h while d * viewSize is below s / h, so size 2 and height 0.5 give a
        // threshold of 4.
        record.thresholds[i] = worldSize / heights[i];
        cull = std::max(cull, record.thresholds[i]);
    }
    record.cullDistanceSqr = cull * cull;
    // The band is measured at level 0 and used for all levels. Size 1, height 0.5 and transition
    // 0.1 give 1 / 0.4 - 1 / 0.5 = 0.5.
    record.fadeBand = transitionHeight > kTransitionEpsilon && count > 0
                          ? worldSize / (heights[0] - transitionHeight) - worldSize / heights[0]
                          : 0.0f;
}

int LODGroupManager::AddRecord(const Vector3f& worldReferencePoint, float worldSize, const float* heights, int count,
                               float transitionHeight)
{
    Record record;
    FillRecord(record, worldReferencePoint, worldSize, heights, count, transitionHeight);
    m_Records.push_back(record);
    return int(m_Records.size()) - 1;
}

void LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int index = int(m_Records.size());
    m_Records.push_back(Record());
    // The group learns its index before the record is filled, so the two agree from here on.
    group.SetLODGroupIndex(index);
    UpdateLODGroupParameters(index, group, worldReferencePoint, worldSize);
    m_Records[size_t(index)].forcedMask = 0;
}

void LODGroupManager::RemoveLODGroup(LODGroup& group)
{
    const int index = group.GetLODGroupIndex();
    const size_t last = m_Records.size() - 1;
    if (index <= 0 || size_t(index) > last)
        return;
    // Removal moves the last record into the freed slot, so its group must be given the new index.
    // With records 0 to 3, removing 1 puts record 3 at index 1. Nothing is announced if the
    // removed record is itself the last or the last has no group.
    if (LODGroup* const moved = m_Records[last].group; moved != nullptr && moved != &group)
        moved->SetLODGroupIndex(index);
    m_Records[size_t(index)] = m_Records[last];
    m_Records.resize_uninitialized(last);
    group.SetLODGroupIndex(-1);
}

void LODGroupManager::UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldReferencePoint,
                                               float worldSize)
{
    float heights[kMaximumLODLevels];
    const int count = std::min<int>(group.GetLODCount(), kMaximumLODLevels);
    for (int i = 0; i < count; ++i)
        heights[i] = group.GetLOD(i).screenRelativeHeight;
    Record& record = m_Records[size_t(index)];
    // FillRecord leaves forcedMask alone, so a forced level survives a change of parameters.
    FillRecord(record, worldReferencePoint, worldSize, heights, count, group.GetScreenRelativeTransitionHeight());
    record.group = &group;
}

// Both arrays need room for one entry per record, slot 0 included, and are indexed like the
// records.
void LODGroupManager::CalculateLODMasks(const CullingParameters& camera, uint8_t* masks, float* fades)
{
    constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
    float viewSize = camera.isOrthographic ? 2.0f * camera.lodOrthoSize
                                           : 2.0f * std::tan(camera.lodFieldOfView * kDegreesToRadians * 0.5f);
    // A larger bias shrinks the view size, so a bias of 2 keeps each level up to twice the
    // distance.
    viewSize /= m_LODBias;
    masks[0] = 0;
    fades[0] = 0.0f;
    const int first = m_MaximumLODLevel;
    for (size_t r = 1; r < m_Records.size(); ++r)
    {
        const Record& record = m_Records[r];
        if (record.forcedMask != 0)
        {
            masks[r] = uint8_t(record.forcedMask);
            fades[r] = 1.0f;
            continue;
        }
        // Size on screen does not depend on distance in an orthographic view, so the view size
        // alone is compared.
        if (camera.isOrthographic)
        {
            SelectLevel(record, first, viewSize, false, masks[r], fades[r]);
            continue;
        }
        const float distanceSqr = SqrMagnitude(camera.lodPosition - record.worldReferencePoint);
        // Squares are compared to avoid a square root for each record; SelectLevel takes one only
        // when the group fades.
        const float relative = distanceSqr * viewSize * viewSize;
        if (relative > record.cullDistanceSqr)
        {
            masks[r] = 0;
            fades[r] = 0.0f;
            continue;
        }
        SelectLevel(record, first, relative, true, masks[r], fades[r]);
    }
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return s_Manager.get();
}

LODGroupManager& GetLODGroupManager()
{
    return *s_Manager;
}

void CreateLODGroupManager()
{
    DestroyLODGroupManager();
    s_Manager = TAMSO_NEW_OWNED(LODGroupManager, kMemRenderer)();
    Seams::Set<ILODGroupManager>(s_Manager.get());
}

void DestroyLODGroupManager()
{
    if (s_Manager == nullptr)
        return;
    // The published pointer is cleared before the manager is destroyed, so a lookup cannot return
    // a dead object.
    Seams::Set<ILODGroupManager>(nullptr);
    DestroyOwned(s_Manager);
}
