#pragma once

#include <cstdint>

#include "Runtime/Camera/Culling/LODGroupManagerInterface.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class LODGroup;

// The LOD groups of the scene as flat records with precomputed distance thresholds, and per
// camera the levels each group draws (a bit mask) and its cross-fade. Record 0 is reserved: no
// group uses it and it always gives mask 0, fade 0. Main thread only.
class LODGroupManager : public ILODGroupManager
{
public:
    enum
    {
        kMaximumLODLevels = 8
    };

    struct Record
    {
        Vector3f worldReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
        float cullDistanceSqr = 0.0f;  // (largest threshold)²
        float thresholds[kMaximumLODLevels] = {};  // world size / screen-relative height
        int lodCount = 0;
        float fadeBand = 0.0f;  // distance width of the cross-fade band, 0 for none
        LODGroup* group = nullptr;
        int forcedMask = 0;  // replaces the computed mask when not 0
    };

    LODGroupManager();

    int GetLODGroupCount() const override { return int(m_Records.size()); }
    void CalculateLODMasks(const CullingParameters& camera, uint8_t* masks, float* fades) override;

    // Appends a record for the group, stores its index in it and fills the record.
    void AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    // Moves the last record into the group's place and tells its group the new index.
    void RemoveLODGroup(LODGroup& group);
    void UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void SetWorldReferencePoint(int index, const Vector3f& point) { m_Records[size_t(index)].worldReferencePoint = point; }
    void SetForcedMask(int index, int mask) { m_Records[size_t(index)].forcedMask = mask; }
    const Record& GetRecord(int index) const { return m_Records[size_t(index)]; }

    // The record's thresholds and fade band from the levels' screen-relative heights.
    static void FillRecord(Record& record, const Vector3f& worldReferencePoint, float worldSize, const float* heights,
                           int count, float transitionHeight);
    // Appends a filled record without a group; its index.
    int AddRecord(const Vector3f& worldReferencePoint, float worldSize, const float* heights, int count,
                  float transitionHeight);

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }

private:
    dynamic_array<Record> m_Records{kMemDynamicArray};
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
};

// The process's manager, made by the LOD group class's initialization; null before.
LODGroupManager* GetLODGroupManagerPtr();
LODGroupManager& GetLODGroupManager();
void CreateLODGroupManager();
void DestroyLODGroupManager();
