#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/dynamic_array.h"

// The collider of a terrain: a height-field shape over its asset's heightmap, placed at the
// terrain's world position (its rotation and scale are ignored), and, when asked, one static
// upright capsule actor per tree whose prefab carries a capsule collider. It has no physic
// material of its own. While it has a shape it is listed with the heightmap, which has it build
// the shape again whenever the heights change.
class TerrainCollider final : public Collider, private HeightmapCollider
{
    TAMSO_OBJECT_CLASS(TerrainCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

public:
    TerrainCollider(MemLabelId label, ObjectCreationMode mode);
    ~TerrainCollider() override;

    // Message handler: "OnTerrainChanged" releases the shape when the asset is destroyed.
    static void InitializeClass();

    TerrainData* GetTerrainData() const;
    // Nothing for the asset the collider already has; otherwise stores it and, while the collider
    // is active and enabled, builds the shape.
    void SetTerrainData(PPtr<TerrainData> terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    // Takes effect when the shape is next built.
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    // The shapes of the tree capsule actors, one per actor, in tree order.
    const dynamic_array<PhysicsKit::Shape*>& GetTreeShapes() const { return m_TreeShapes; }
    // Where a world point lies over the terrain, in the terrain size the shape was last built
    // with: (0, 0) at the terrain's position, (1, 1) at its far corner; (0, 0) before any shape.
    Vector2f TextureCoordinateAt(const Vector3f& point) const;

    // Builds the height-field shape (releasing the old one) joining a body other than ignore,
    // then the tree capsules; false when no shape was made (no asset, no heightfield, or a
    // description the kit refuses).
    bool CreateShape(const Rigidbody* ignore);
    void OnTerrainChanged(TerrainData::ChangedFlags flags);

    bool SupportsMaterial() const override { return false; }
    void Create(const Rigidbody* ignore) override { CreateShape(ignore); }
    void ScaleChanged() override {}
    void ReleaseShape() override;
    void TransformChanged(uint32_t flags) override;
    // The shape at the terrain's world position, unrotated.
    void UpdateStaticPose() override;

private:
    void CreateShape() override { CreateShape(nullptr); }
    void ReleaseHeightfieldShape() override { ReleaseShape(); }
    void CreateTreeColliders(const TerrainData& terrainData);
    void ReleaseTreeColliders();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    // The reciprocal of the terrain's size along each axis when its shape was built.
    Vector3f m_InverseSize = Vector3f(0.0f, 0.0f, 0.0f);
    dynamic_array<PhysicsKit::Shape*> m_TreeShapes;
};

void RegisterTerrainColliderClass();
