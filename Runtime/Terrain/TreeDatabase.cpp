/*
 * Holds a terrain's tree instances and prototypes and derives from each prototype the record that
 * drawing needs: mesh, material copies and measurements. Edits to instances clamp them with
 * ValidateTrees and then notify the terrain data's users, so that listeners find the finished
 * state. A change of prototypes clamps the instances first and then rebuilds the records, which
 * sends the wider notification. Instance positions are normalized to the terrain, 0 to 1 on each
 * axis.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The hide flags of the objects the terrain makes for itself.
constexpr HideFlags kTerrainOwnedHideFlags = kHideFlagHideAndDontSave;

// Resolves the name on first use; the callers keep it in a function-local static, so later calls
// just read the index.
int PropertyID(FastPropertyName& name, const char* text)
{
    if (!name.IsValid())
        name.Init(text);
    return name.index;
}

int ColorProperty()
{
    static FastPropertyName s_Name;
    return PropertyID(s_Name, "_Color");
}

int CutoffProperty()
{
    static FastPropertyName s_Name;
    return PropertyID(s_Name, "_Cutoff");
}

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}
}

void MaterialCopyDeleter::operator()(Tamso::Material* material) const
{
    DestroyAndDeleteObjectWhenAllowed(material);
}

// Expects a freshly made record: an early return leaves the remaining fields at what they held
// before. A prefab that cannot be used is logged, and its record stays in the list so that
// instance indices still match.
void TreeDatabase::Prototype::Set(const TreePrototype& source, float bend, const TerrainData& terrainData)
{
    prefab = source.prefab;
    Tamso::GameObject* const gameObject = prefab;
    if (gameObject == nullptr)
    {
        ErrorStringObject(FormatString("A tree couldn't be loaded because the prefab is missing.\nPlease select any "
                                       "instance of the %s asset in a scene and make it reference only tree prefabs "
                                       "that exist.",
                                       terrainData.GetName())
                              .c_str(),
                          &terrainData);
        return;
    }
    const MeshFilter* const filter = static_cast<MeshFilter*>(gameObject->QueryComponentDerivedFrom(ClassID(MeshFilter)));
    Mesh* const sharedMesh = filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMesh()) : nullptr;
    const Renderer* const renderer = static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(ClassID(Renderer)));
    const char* const prefabName = gameObject->GetName();
    if (sharedMesh == nullptr || renderer == nullptr)
    {
        WarningStringObject(
            FormatString("The tree %s couldn't be instanced because the prefab contains no valid mesh renderer", prefabName).c_str(),
            gameObject);
        return;
    }
    mesh = sharedMesh;
    const int materialCount = renderer->GetMaterialCount();
    // All slots are checked before the arrays are sized, because the loop further down
    // dereferences each material.
    for (int i = 0; i < materialCount; ++i)
        if (static_cast<Tamso::Material*>(renderer->GetMaterial(i)) == nullptr)
        {
            WarningStringObject(
                FormatString("The tree %s couldn't be instanced because one of the materials is missing", prefabName).c_str(),
                gameObject);
            return;
        }
    const size_t count = size_t(materialCount);
    halfOverCutoff.resize(count);
    materials.resize(count);
    originalColors.resize(count);
    imposterMaterials.resize(count);
    // A material without a billboard shader brings a warning only; the record is still completed.
    for (size_t i = 0; i < count; ++i)
        if (!SetMaterial(i, *renderer->GetMaterial(int(i))))
            WarningStringObject(FormatString("The tree %s must use the Nature/Soft Occlusion shader. Otherwise "
                                             "billboarding/lighting will not work correctly.",
                                             prefabName)
                                    .c_str(),
                                gameObject);
    const AABB& meshBounds = sharedMesh->GetBounds();
    const Vector3f min = meshBounds.GetMin();
    const Vector3f max = meshBounds.GetMax();
    bounds = meshBounds;
    treeHeight = 2.0f * meshBounds.GetExtent().y;
    treeTop = max.y;
    // The width follows the farthest horizontal reach from the mesh's origin, not the box's size,
    // because billboards are centred on the tree's base. With min (-1, -0.5, -2) and max (1.5,
    // 7.5, 1) the height is 8, the top 7.5, the width 1.9 * 2 = 3.8 and the aspect ratio 0.475.
    treeWidth = 1.9f * std::max({std::fabs(min.x), std::fabs(max.x), std::fabs(min.z), std::fabs(max.z)});
    treeAspectRatio = treeWidth / treeHeight;
    bendFactor = bend;
}

// Fills one slot of the arrays that Set has sized; an index beyond them changes nothing and counts
// as success. False means that the shader names no billboard shader, and the imposter copy then
// keeps the source's shader.
bool TreeDatabase::Prototype::SetMaterial(size_t i, Tamso::Material& material)
{
    if (i >= materials.size())
        return true;
    originalColors[i] = material.HasProperty(ColorProperty()) ? material.GetColor(ColorProperty()) : ColorRGBAf(1, 1, 1, 1);
    // A cutoff of 0.25 gives 2. Without the property the result is 1, the same as for a cutoff of
    // 0.5.
    halfOverCutoff[i] = material.HasProperty(CutoffProperty()) ? 0.5f / material.GetFloat(CutoffProperty()) : 1.0f;
    materials[i].reset();
    imposterMaterials[i].reset();
    // Two separate copies, so the shader change below touches neither the prefab's material nor
    // the copy used for the mesh.
    materials[i].reset(Tamso::Material::CreateMaterialCopy(material, kTerrainOwnedHideFlags));
    imposterMaterials[i].reset(Tamso::Material::CreateMaterialCopy(material, kTerrainOwnedHideFlags));
    Shader* const billboard = imposterMaterials[i]->GetShader()->GetDependency("BillboardShader");
    if (billboard == nullptr)
        return false;
    imposterMaterials[i]->SetShader(billboard);
    return true;
}

void TreeDatabase::RefreshPrototypes()
{
    // Clearing before resizing destroys the old records with their material copies and lets Set
    // start from default values.
    m_Prototypes.clear();
    m_Prototypes.resize(m_TreePrototypes.size());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
        m_Prototypes[i].Set(m_TreePrototypes[i], m_TreePrototypes[i].bendFactor, m_TerrainData);
    m_TerrainData.NotifyUsers(TerrainData::kEverythingChanged);
}

// Brings every instance into range, not just a changed one. With three prototypes, index 5 becomes
// 2 and index -4 becomes 0.
void TreeDatabase::ValidateTrees()
{
    const int last = int(m_TreePrototypes.size()) - 1;
    for (TreeInstance& instance : m_Instances)
    {
        instance.position.x = Clamp01(instance.position.x);
        instance.position.y = Clamp01(instance.position.y);
        instance.position.z = Clamp01(instance.position.z);
        // With no prototypes a negative index becomes 0 and any other -1.
        if (instance.index < 0)
            instance.index = 0;
        else if (instance.index > last)
            instance.index = last;
    }
}

// Dividing by the vertical scale gives the normalized height that position.y holds: a height of 30
// with a scale of 120 gives 0.25.
float TreeDatabase::GroundHeight(const TreeInstance& instance) const
{
    const Heightmap& heightmap = m_TerrainData.GetHeightmap();
    return heightmap.GetInterpolatedHeight(instance.position.x, instance.position.z) / heightmap.GetScale().y;
}

void TreeDatabase::RecalculateTreePositions()
{
    for (TreeInstance& instance : m_Instances)
        instance.position.y = GroundHeight(instance);
    // Runs after the new heights are set, so they are clamped as well.
    ValidateTrees();
    m_TerrainData.NotifyUsers(TerrainData::kTreesChanged);
}

void TreeDatabase::UpdateTreeInstances()
{
    ValidateTrees();
    m_TerrainData.NotifyUsers(TerrainData::kTreesChanged);
}

void TreeDatabase::AddTree(const TreeInstance& instance)
{
    // Appended at the end, where TreeCell::TryInsert looks for the newest tree. The reference
    // stays valid because nothing below adds to the array.
    TreeInstance& added = m_Instances.emplace_back(instance);
    added.position.y = GroundHeight(added);
    ValidateTrees();
    m_TerrainData.NotifyUsers(TerrainData::kTreesChanged);
}

// Position and radius are in normalized terrain units, and position.y is compared with the tree's
// z. Prototype -1 matches any tree. With radius 0.1, a tree off by 0.03 and 0.04 has squared
// distance 0.0025, not above 0.01, and is removed.
int TreeDatabase::RemoveTrees(const Vector2f& position, float radius, int prototype)
{
    const float squaredRadius = radius * radius;
    const auto removed = [&](const TreeInstance& instance) {
        if (prototype != -1 && prototype != instance.index)
            return false;
        const float dx = instance.position.x - position.x;
        const float dz = instance.position.z - position.y;
        return !(squaredRadius < dx * dx + dz * dz);
    };
    const auto kept = std::remove_if(m_Instances.begin(), m_Instances.end(), removed);
    const int count = int(m_Instances.end() - kept);
    // When nothing matches, users are not notified.
    if (count == 0)
        return 0;
    // The survivors keep their order but move down, so instance indices taken earlier no longer
    // fit; the notification follows the erase.
    m_Instances.erase(kept, m_Instances.end());
    UpdateTreeInstances();
    return count;
}

void TreeDatabase::SetTreePrototypes(const TerrainVector<TreePrototype>& prototypes)
{
    m_TreePrototypes = prototypes;
    // Must come before the refresh: that is what notifies the users, who would otherwise see
    // indices beyond the new list.
    ValidateTrees();
    RefreshPrototypes();
}

void TreeDatabase::RemoveTreePrototype(int)
{
    // Logs an error and leaves the prototypes and instances unchanged.
    ErrorString("only implemented in editor");
}
