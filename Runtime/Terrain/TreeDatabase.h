#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Terrain/TerrainSerialize.h"

class Mesh;
class TerrainData;
namespace Tamso
{
class GameObject;
class Material;
}

// A kind of tree: its prefab and how strongly the wind bends it.
struct TreePrototype
{
    PPtr<Tamso::GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

template<>
struct SerializeTraits<TreePrototype> : TerrainRecordSerializeTraits<TreePrototype, 12, true> {};

// One placed tree. Its position is normalized over the terrain, each axis 0..1 (y over the
// terrain's height); index names its prototype. The camera distance is written by the tree
// renderer and never stored; scripts copy instances whole, with it (36 bytes).
struct TreeInstance
{
    Vector3f position = Vector3f::zero;
    float widthScale = 0.0f;   // a factor of the prototype's size, no unit
    float heightScale = 0.0f;  // a factor of the prototype's size, no unit
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 0);
    ColorRGBA32 lightmapColor = ColorRGBA32(0, 0, 0, 0);
    int index = 0;
    float cameraSqrDistance = 0.0f;  // square metres

    static const char* GetTypeString() { return "TreeInstance"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position", kMetaFlagCompactVector);
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};
static_assert(sizeof(TreeInstance) == 36, "scripts copy tree instances whole");

template<>
struct SerializeTraits<TreeInstance> : TerrainRecordSerializeTraits<TreeInstance, 32, false> {};

// Destroys a material copy a prototype record made; while a camera culls and draws, when its
// pass ends (DestroyAndDeleteObjectWhenAllowed).
struct MaterialCopyDeleter
{
    void operator()(Tamso::Material* material) const;
};
typedef std::unique_ptr<Tamso::Material, MaterialCopyDeleter> MaterialCopy;

// The trees of a terrain asset: the prototypes and the placed instances, which are stored, and
// one run-time record per prototype with what drawing and colliding need of its prefab. After
// every change of instances or prototypes the instances are valid: each position component in
// [0, 1], each index in [0, prototype count - 1]; without prototypes an index is 0 or -1, and no
// reader takes either for a prototype. The asset's users hear of every change.
class TreeDatabase
{
public:
    // What the renderers and the collider read of one prototype. A record whose prefab could not
    // be used keeps the defaults: no mesh, no materials, sizes 1.
    struct Prototype
    {
        PPtr<Tamso::GameObject> prefab;
        PPtr<Mesh> mesh;
        // Per material of the prefab's renderer: 0.5 / its "_Cutoff", or 1 without one.
        TerrainVector<float> halfOverCutoff;
        // Per material: a copy (hide flags 13) for mesh trees.
        TerrainVector<MaterialCopy> materials;
        // Per material: its "_Color", or white without one.
        TerrainVector<ColorRGBAf> originalColors;
        // Per material: a second copy drawn with the shader's "BillboardShader" dependency.
        TerrainVector<MaterialCopy> imposterMaterials;
        // Metres of the prefab's mesh.
        float treeHeight = 1.0f;       // 2 x the mesh bounds' extent.y
        float treeTop = 1.0f;          // the mesh bounds' max.y
        float treeWidth = 1.0f;        // 1.9 x the largest |x| or |z| the mesh bounds reach
        float treeAspectRatio = 1.0f;  // treeWidth / treeHeight
        AABB bounds = AABB(Vector3f::zero, Vector3f::zero);
        float bendFactor = 0.0f;

        // Fills the record from the prototype's prefab; what cannot be used is logged (naming
        // the asset or the prefab) and leaves the record partly filled.
        void Set(const TreePrototype& source, float bend, const TerrainData& terrainData);
        // Copies of material i and its colour and cutoff; false when its shader has no
        // "BillboardShader" dependency (the imposter copy keeps the material's own shader).
        bool SetMaterial(size_t i, Tamso::Material& material);
    };

    explicit TreeDatabase(TerrainData& owner) : m_TerrainData(owner) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    TerrainData& GetTerrainData() const { return m_TerrainData; }
    TerrainVector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const TerrainVector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    // Replaced wholesale by scripts and loading; UpdateTreeInstances after a replacement.
    TerrainVector<TreeInstance>& GetInstances() { return m_Instances; }
    const TerrainVector<TreeInstance>& GetInstances() const { return m_Instances; }
    // The run-time records, as many as the prototypes once RefreshPrototypes has run.
    const TerrainVector<Prototype>& GetPrototypes() const { return m_Prototypes; }
    // The record of a tree's prototype index; null for an index without record (a tree of an
    // asset without prototypes, or before the records are made). Every reader goes through it.
    const Prototype* FindPrototype(int index) const
    {
        return index >= 0 && size_t(index) < m_Prototypes.size() ? &m_Prototypes[size_t(index)] : nullptr;
    }

    // Makes the records again from the prototypes; users hear EverythingChanged.
    void RefreshPrototypes();
    // Clamps the instances' positions and indices; no notification.
    void ValidateTrees();
    // Puts every instance on the ground, validates; users hear TreesChanged.
    void RecalculateTreePositions();
    // Validates; users hear TreesChanged.
    void UpdateTreeInstances();
    // Appends the instance on the ground, validates; users hear TreesChanged.
    void AddTree(const TreeInstance& instance);
    // Removes the instances of the prototype (-1: of any) within the normalized horizontal radius
    // of (position.x, position.y) = (x, z), the radius itself included; returns how many. Users
    // hear TreesChanged when any went.
    int RemoveTrees(const Vector2f& position, float radius, int prototype);
    // Replaces the prototypes, validates the instances, refreshes the records.
    void SetTreePrototypes(const TerrainVector<TreePrototype>& prototypes);
    // Logs "only implemented in editor"; nothing changes.
    void RemoveTreePrototype(int index);

private:
    // The ground height under the instance, normalized over the terrain's height.
    float GroundHeight(const TreeInstance& instance) const;

    TerrainData& m_TerrainData;
    TerrainVector<TreePrototype> m_TreePrototypes;
    TerrainVector<TreeInstance> m_Instances;
    TerrainVector<Prototype> m_Prototypes;
};
