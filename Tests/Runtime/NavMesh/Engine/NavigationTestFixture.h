#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Tools/NavMeshTiles/NavMeshTileWriter.h"

// Objects made by a test, destroyed afterwards; tile sets of open floor.
class NavigationObjectTest : public testing::Test
{
protected:
    ~NavigationObjectTest() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyAndDeleteObject(*it);
    }

    template<class T>
    T* Make()
    {
        T* const object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        m_Objects.push_back(object);
        return object;
    }

    // tilesAcross × 1 tiles of 4 × 4 unit cells at floor height h.
    static std::vector<uint8_t> OpenFloorSet(int tilesAcross = 1, float h = 0.0f, bool heightMesh = false)
    {
        NavTileGridDef grid;
        grid.heightMesh = heightMesh;
        grid.walkableRadius = 0.4f;
        grid.walkableHeight = 1.8f;
        grid.walkableClimb = 0.5f;
        std::vector<NavTileDef> tiles;
        for (int x = 0; x < tilesAcross; ++x)
        {
            NavTileDef tile;
            tile.x = x;
            tile.floorHeight = h;
            tile.cellAreas.assign(16, 0);
            tiles.push_back(tile);
        }
        return WriteNavMeshTileSet(grid, tiles);
    }

private:
    std::vector<Object*> m_Objects;
};
