#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class AABB;
class Camera;
class Light;
class TreeDatabase;
struct SceneNode;

// Draws the trees of one terrain for one camera. This renderer keeps what it was made from and
// draws no trees yet: meshes, billboards and imposters come with the tree drawing.
class TreeRenderer
{
public:
    TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex)
        : m_Database(database), m_Position(position), m_LightmapIndex(lightmapIndex)
    {
    }
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // After the database added its last instance.
    void InjectTree() {}
    // After trees were removed.
    void RemoveTrees() {}
    // After the trees or the heights changed.
    void ReloadTrees() {}
    void Render(Camera&, const dynamic_array<Light*>&, float, float, float, int, int) {}
    // Appends this frame's mesh-tree renderers and their bounds.
    void CollectTreeRenderers(dynamic_array<SceneNode>&, dynamic_array<AABB>&) const {}

    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    TreeDatabase& GetDatabase() const { return m_Database; }
    const Vector3f& GetPosition() const { return m_Position; }

private:
    TreeDatabase& m_Database;
    Vector3f m_Position;
    int m_LightmapIndex;
};
