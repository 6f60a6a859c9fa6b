#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/Core/CarvedTile.h"
#include "Runtime/Utilities/dynamic_array.h"

class NavMeshObstacle;

// The carving registry: one record per carving obstacle. Once a frame it restores every tile that
// a changed obstacle touches from the asset's baked bytes and cuts the overlapping obstacles' boxes
// out of it again; the asset's bytes never change.
class NavMeshCarving
{
public:
    struct Record
    {
        CarveShape shape;
        NavMeshObstacle* owner = nullptr;
    };

    struct Region
    {
        Vector3f min;
        Vector3f max;
    };

    NavMeshCarving();

    // The new record's index; its shape is zero and its bounds empty, so that the first update
    // restores nothing for it.
    int AddObstacle(NavMeshObstacle& obstacle);
    // The record's bounds become a dirty region; the last record takes its index.
    void RemoveObstacle(int& handle);
    // True when a tile was restored or rebuilt.
    bool Update();

    const dynamic_array<Record>& GetRecords() const { return m_Records; }

private:
    dynamic_array<Record> m_Records;
    dynamic_array<Region> m_DirtyRegions;
};
