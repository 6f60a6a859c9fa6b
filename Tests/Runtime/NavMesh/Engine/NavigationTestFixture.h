#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Tools/NavMeshTiles/NavMeshTileWriter.h"

// The distance the queries report when nothing is hit.
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Objects made by a test, destroyed afterwards, last made first; game objects with components
// added as code adds them; tile sets of open floor.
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

    // Active, with a transform at the position.
    Tamso::GameObject& MakeGameObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        m_Objects.push_back(gameObject);
        gameObject->SetName(name);
        AddComponent<Transform>(*gameObject);
        gameObject->Activate();
        gameObject->GetTransform()->SetPosition(position);
        return *gameObject;
    }

    // Produced, reset and awoken on the game object.
    template<class T>
    T& AddComponent(Tamso::GameObject& gameObject)
    {
        T* const component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        m_Objects.push_back(component);
        gameObject.AddComponentInternal(component);
        return *component;
    }

    // tilesAcross × 1 tiles of 4 × 4 unit cells at floor height h; maxPolys 0 leaves no room for
    // connections placed at run time.
    static std::vector<uint8_t> OpenFloorSet(int tilesAcross = 1, float h = 0.0f, bool heightMesh = false, int maxPolys = 0)
    {
        NavTileGridDef grid;
        grid.heightMesh = heightMesh;
        grid.maxPolys = maxPolys;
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
