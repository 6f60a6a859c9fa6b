#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Scene/Component.h"
#include "Runtime/Terrain/TerrainData.h"

namespace Tamso
{
class GameObject;
}

// What a user of a terrain asset heard: its game object, the flags, and the heightmap width of
// the watched asset at that moment (-1 when none is watched).
struct TerrainMessage
{
    int gameObjectID;
    int flags;
    int watchedWidth;

    bool operator==(const TerrainMessage&) const = default;
};

// A component that records every "OnTerrainChanged" its game object receives; registered in the
// terrain collider's place, which the terrain tests do not otherwise use.
class TerrainChangeRecorder : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(TerrainCollider);
    TerrainChangeRecorder(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    static std::vector<TerrainMessage> s_Messages;
    static const TerrainData* s_Watched;
};

// Terrain assets and users made from code, destroyed with their maker; the recorded messages
// start empty.
class TerrainObjects
{
public:
    TerrainObjects();
    ~TerrainObjects();
    TerrainObjects(const TerrainObjects&) = delete;
    TerrainObjects& operator=(const TerrainObjects&) = delete;

    // A new asset sized by SetResolution.
    TerrainData& NewTerrainData(int resolution = 33, const char* name = "Terrain");
    // A game object with a transform and a recorder, listed as a user of the asset.
    Tamso::GameObject& NewUser(TerrainData& terrainData, const char* name = "User");
    // Destroys an object made here before the maker goes.
    void Destroy(Object& object);
    // Destroys everything made here, last made first.
    void DestroyAll();
    // Destroyed with the others, in reverse order.
    void Keep(Object& object) { m_Objects.push_back(&object); }

protected:
    std::vector<Object*> m_Objects;
};

class TerrainTest : public testing::Test, public TerrainObjects
{
};

// The heights of the whole grid, normalized, row by row as the heightmap writes them.
std::vector<float> ReadAllHeights(const Heightmap& heightmap);
