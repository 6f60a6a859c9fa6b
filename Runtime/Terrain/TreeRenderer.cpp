/*
 * Draws a terrain's trees as meshes near the camera and as billboards farther away. Each tree
 * sub-mesh has a renderer that lives until the trees are reloaded, and m_RendererRanges maps a
 * tree's index to its renderers. Render measures distances, then CullCell walks the cell tree and
 * sorts trees into mesh trees, cells drawn as one billboard mesh, and loose billboards. Billboards
 * are queued during Render, while CollectTreeRenderers hands out the mesh trees that the last
 * Render chose. Changes to the instances have to arrive through ReloadTrees or InjectTree, or the
 * indices no longer match the renderers.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Renderers/SceneNode.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeImposters.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr HideFlags kTreeMaterialHideFlags = kHideFlagHideAndDontSave;
constexpr HideFlags kBillboardMeshHideFlags = kHideFlagDontSave;
constexpr size_t kRendererBlockSize = 8192;
// GetTreeLightProperties lists one direction name and one colour name per slot, so a larger value
// needs more names there.
constexpr int kMaxTreeLights = 4;

// One tree sub-mesh, kept from rebuild to rebuild; its memory belongs to the renderer's block
// allocator, so destroying it never frees it.
class TreeMeshIntermediateRenderer final : public MeshIntermediateRenderer
{
public:
    using MeshIntermediateRenderer::MeshIntermediateRenderer;
    // Runs the destructor only; DeleteTreeRenderers returns the memory afterwards by purging the
    // allocator.
    void Destroy() override { this->~TreeMeshIntermediateRenderer(); }
};

struct TreeLightProperties
{
    FastPropertyName directions[kMaxTreeLights];
    FastPropertyName colors[kMaxTreeLights];
};

const TreeLightProperties& GetTreeLightProperties()
{
    static const TreeLightProperties properties = [] {
        TreeLightProperties names;
        const char* const directions[] = {"_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1",
                                          "_TerrainTreeLightDirections2", "_TerrainTreeLightDirections3"};
        const char* const colors[] = {"_TerrainTreeLightColors0", "_TerrainTreeLightColors1", "_TerrainTreeLightColors2",
                                      "_TerrainTreeLightColors3"};
        for (int i = 0; i < kMaxTreeLights; ++i)
        {
            names.directions[i].Init(directions[i]);
            names.colors[i].Init(colors[i]);
        }
        return names;
    }();
    return properties;
}

struct BillboardCameraProperties
{
    FastPropertyName right;
    FastPropertyName up;
    FastPropertyName front;
    FastPropertyName position;
    FastPropertyName distances;
    FastPropertyName mainTex;
};

const BillboardCameraProperties& GetBillboardCameraProperties()
{
    static const BillboardCameraProperties properties = [] {
        BillboardCameraProperties names;
        names.right.Init("_TreeBillboardCameraRight");
        names.up.Init("_TreeBillboardCameraUp");
        names.front.Init("_TreeBillboardCameraFront");
        names.position.Init("_TreeBillboardCameraPos");
        names.distances.Init("_TreeBillboardDistances");
        names.mainTex.Init("_MainTex");
        return names;
    }();
    return properties;
}

// Squared horizontal distance from the point to the box; 0 inside.
float SqrHorizontalDistance(const AABB& box, const Vector3f& point)
{
    const Vector3f min = box.GetMin();
    const Vector3f max = box.GetMax();
    // Height is ignored, as in the trees' cameraSqrDistance, so cells and trees compare with the
    // same limits. A box spanning x 10..20 and z 0..10 seen from x 7, z 14 gives 3 * 3 + 4 * 4 =
    // 25.
    const float dx = point.x < min.x ? min.x - point.x : (point.x > max.x ? point.x - max.x : 0.0f);
    const float dz = point.z < min.z ? min.z - point.z : (point.z > max.z ? point.z - max.z : 0.0f);
    return dx * dx + dz * dz;
}

bool AnyPrototypeHasMaterials(const TreeDatabase& database)
{
    for (const TreeDatabase::Prototype& prototype : database.GetPrototypes())
        if (!prototype.materials.empty())
            return true;
    return false;
}
}

// Splits the view range into meshes, cross-fade and billboards. Without imposters nothing can
// stand in for a mesh, so meshes reach to the billboard distance and drawing ends there. With
// them, the fade is cut to end at the tree distance at the latest: distances of 50 and 60 with a
// fade of 20 give {50, 10, 60}, and 100 and 60 give {60, 0, 60}. A negative fade counts as 0.
TreeDrawDistances ComputeTreeDrawDistances(bool impostersAvailable, float billboardDistance, float treeDistance,
                                           float crossFadeLength)
{
    if (!impostersAvailable)
        return TreeDrawDistances{billboardDistance, 0.0f, billboardDistance};
    const float meshDistance = std::min(billboardDistance, treeDistance);
    const float fade = crossFadeLength < 0.0f ? 0.0f : std::min(crossFadeLength, treeDistance - meshDistance);
    return TreeDrawDistances{meshDistance, fade, treeDistance};
}

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex)
    : m_PropertyBlock(), m_Position(position), m_LightmapIndex(lightmapIndex),
      m_MeshTrees(kMemTerrain), m_BillboardCells(kMemTerrain), m_LooseBillboards(kMemTerrain), m_RendererAllocator(kRendererBlockSize, kMemTerrain), m_RendererNodes(kMemTerrain), m_RendererBounds(kMemTerrain),
      m_RendererRanges(kMemTerrain)
{
    // Without any usable prototype m_Database stays null, and CheckDatabase then turns the later
    // calls into no-ops.
    if (!AnyPrototypeHasMaterials(database))
        return;
    m_Database = &database;
    // m_Database is a plain pointer and cannot tell when the asset is destroyed; CheckDatabase
    // asks this PPtr instead.
    m_TerrainData = PPtr<TerrainData>(&database.GetTerrainData());
    m_TerrainSize = database.GetTerrainData().GetHeightmap().GetSize();
    m_Imposters = TAMSO_NEW_OWNED(TreeImposters, kMemTerrain)(database);

    const ScriptMapper* const mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/TerrainEngine/BillboardTree") : nullptr;
    if (shader == nullptr)
    {
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in "
                    "Graphics settings.");
        // The plain Diffuse shader is a fallback. If that is missing too, m_BillboardMaterial
        // stays null and DrawBillboardMesh draws nothing.
        shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
    }
    if (shader != nullptr)
        m_BillboardMaterial.reset(Tamso::Material::CreateMaterial(*shader, kTreeMaterialHideFlags));
    // Needs both the imposters and the material, so it comes after the two.
    SetImposterTexture();

    // Without trees m_RootCell stays null and Render returns early; InjectTree builds the cells
    // when the first tree arrives.
    if (database.GetInstances().empty() || database.GetPrototypes().empty())
        return;
    BuildCells();
    for (int tree = 0; tree < int(database.GetInstances().size()); ++tree)
        CreateTreeRenderers(tree);
}

TreeRenderer::~TreeRenderer()
{
    m_LooseBillboardMeshes.clear();
    m_BillboardMaterial.reset();
    // The allocator does not run destructors, so the renderers are destroyed explicitly while
    // their memory still exists.
    DeleteTreeRenderers();
}

void TreeRenderer::SetImposterTexture()
{
    if (m_BillboardMaterial == nullptr)
        return;
    const int mainTex = GetBillboardCameraProperties().mainTex.index;
    if (m_BillboardMaterial->HasProperty(mainTex))
        m_BillboardMaterial->SetTexture(mainTex, m_Imposters->GetTexture());
}

void TreeRenderer::BuildCells()
{
    m_RootCell.reset();
    // The list holds plain pointers into the old cell tree. Render walks it in the next frame to
    // find unused meshes, so it must not outlive those cells.
    m_BillboardCells.clear();
    if (!m_Database->GetInstances().empty())
        m_RootCell = TreeCell::Build(*m_Database, Placement(), kMaxTreesPerCell);
}

// Makes the renderers of one tree and appends exactly one range. It has to be called once per tree
// in ascending index order, because a range's place in m_RendererRanges is the tree's index.
void TreeRenderer::CreateTreeRenderers(int tree)
{
    const TreeInstance& instance = m_Database->GetInstances()[size_t(tree)];
    const TreeDatabase::Prototype* const prototype = m_Database->FindPrototype(instance.index);
    Mesh* const mesh = prototype != nullptr ? static_cast<Mesh*>(prototype->mesh) : nullptr;
    if (mesh == nullptr)
    {
        // An empty range keeps the later trees' places right; CollectTreeRenderers loops zero
        // times over it and never uses the -1.
        m_RendererRanges.push_back(TreeRendererRange{-1, 0});
        return;
    }
    const int count = int(std::min<size_t>(prototype->materials.size(), mesh->GetSubMeshCount()));
    m_RendererRanges.push_back(TreeRendererRange{int(m_RendererNodes.size()), count});
    Matrix4x4f matrix;
    // The matrix only moves the mesh to the tree's base. The width and height scales enter the
    // bounds below, not the matrix.
    matrix.SetTranslate(TreeBasePosition(instance, Placement()));
    const AABB& bounds = mesh->GetBounds();
    const Vector3f c = bounds.GetCenter();
    const Vector3f e = bounds.GetExtent();
    const float ws = instance.widthScale;
    const float hs = instance.heightScale;
    // The bottom of the bounds stays where it is.
    const AABB local(Vector3f(c.x, c.y + e.y * hs - e.y, c.z), Vector3f(ws * e.x, hs * e.y, ws * e.z));
    for (int s = 0; s < count; ++s)
    {
        void* const memory = m_RendererAllocator.Allocate(sizeof(TreeMeshIntermediateRenderer), alignof(TreeMeshIntermediateRenderer));
        // One renderer per sub-mesh that also has a material, constructed in the block allocator's
        // memory and therefore not to be deleted.
        TreeMeshIntermediateRenderer* const renderer = new (memory) TreeMeshIntermediateRenderer(
            matrix, mesh, local, PPtr<Tamso::Material>(prototype->materials[size_t(s)].get()), 0, false, false, s);
        SceneNode node;
        node.renderer = renderer;
        node.layer = 0;
        m_RendererNodes.push_back(node);
        AABB world;
        renderer->GetWorldAABB(world);
        // Pushed in step with m_RendererNodes, as one range indexes both arrays.
        m_RendererBounds.push_back(world);
    }
}

void TreeRenderer::DeleteTreeRenderers()
{
    // Destructors run before the purge, which takes the memory from under all renderers at once.
    for (const SceneNode& node : m_RendererNodes)
        static_cast<IntermediateRenderer*>(node.renderer)->Destroy();
    m_RendererAllocator.Purge();
    m_RendererNodes.clear();
    m_RendererBounds.clear();
    m_RendererRanges.clear();
}

// Tells whether the database may be used, and has to come before any access through m_Database.
// Once the asset is gone it drops everything that refers to it, the imposters with their database
// reference included, and clears m_Database so that later calls stop at the first test.
bool TreeRenderer::CheckDatabase()
{
    if (m_Database == nullptr)
        return false;
    if (static_cast<TerrainData*>(m_TerrainData) != nullptr)
        return true;
    // The asset is gone, and its trees with it: let go of everything made from them.
    DeleteTreeRenderers();
    m_RootCell.reset();
    m_BillboardCells.clear();
    m_MeshTrees.clear();
    m_LooseBillboards.clear();
    m_Imposters.reset();
    m_Database = nullptr;
    return false;
}

// Rebuilds the cells and all mesh renderers after instances were changed, removed or replaced.
// With no instances left, the cell tree stays null and no renderers are made.
void TreeRenderer::ReloadTrees()
{
    if (!CheckDatabase())
        return;
    BuildCells();
    DeleteTreeRenderers();
    // CollectTreeRenderers may run before the next Render, and the old tree indices could then lie
    // beyond the new ranges.
    m_MeshTrees.clear();
    for (int tree = 0; tree < int(m_Database->GetInstances().size()); ++tree)
        CreateTreeRenderers(tree);
}

// Takes in one tree just appended to the instances. It has to be called once per appended tree:
// only the last instance gets renderers, so a skipped call would shift the ranges of the trees
// that follow.
void TreeRenderer::InjectTree()
{
    if (!CheckDatabase() || m_Database->GetInstances().empty())
        return;
    // When the tree cannot be inserted into the existing cells, all cells are built again, which
    // also drops their billboard meshes from the list.
    if (m_RootCell == nullptr || !m_RootCell->TryInsert(Placement(), kMaxTreesPerCell))
        BuildCells();
    CreateTreeRenderers(int(m_Database->GetInstances().size()) - 1);
}

// Sorts the trees for this camera and queues the billboards. The order matters: distances before
// culling, culling before meshes are released, and the imposter update before the billboards read
// its matrix and pitch.
void TreeRenderer::Render(Camera& camera, const dynamic_array<Light*>& lights, float billboardDistance,
                          float treeDistance, float crossFadeLength, int, int layer)
{
    if (!CheckDatabase() || m_RootCell == nullptr)
        return;
    // Render texture support can differ from when the imposters were made. New ones have a new
    // texture, or none, so the material has to be pointed at it again.
    if (RenderTexturesSupported() != m_Imposters->IsSupported())
    {
        m_Imposters = TAMSO_NEW_OWNED(TreeImposters, kMemTerrain)(*m_Database);
        SetImposterTexture();
    }
    const bool imposters = m_Imposters->IsSupported();
    m_Distances = ComputeTreeDrawDistances(imposters, billboardDistance, treeDistance, crossFadeLength);
    // Limits are squared once here because all distances are compared squared. A mesh distance of
    // 50 with a fade of 20 gives 70 * 70 = 4900.
    m_SqrDrawDistance = m_Distances.drawDistance * m_Distances.drawDistance;
    const float crossFadeEnd = m_Distances.meshDistance + m_Distances.fadeLength;
    m_SqrCrossFadeEndDistance = crossFadeEnd * crossFadeEnd;

    const Vector3f cameraPosition = camera.GetGameObject()->GetTransform()->GetPosition();
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);

    // A copy, because CullCell refills m_BillboardCells. The cells of the last frame are marked
    // unused, CullCell marks those it needs as used again, and the meshes still marked unused
    // afterwards are destroyed. A cell that stays in view at a distance thus keeps its mesh.
    dynamic_array<TreeCell*> previous(m_BillboardCells);
    for (TreeCell* const cell : previous)
        if (cell->meshState == TreeCell::kMeshUsed)
            cell->meshState = TreeCell::kMeshNotUsed;
    m_BillboardCells.clear();
    m_MeshTrees.clear();
    m_LooseBillboards.clear();

    TerrainVector<TreeInstance>& instances = m_Database->GetInstances();
    // Done for all trees before CullCell, which compares these distances; the sort of the loose
    // billboards reads them too.
    for (TreeInstance& tree : instances)
    {
        const Vector3f base = TreeBasePosition(tree, Placement());
        tree.cameraSqrDistance = (base.x - cameraPosition.x) * (base.x - cameraPosition.x) +
                                 (base.z - cameraPosition.z) * (base.z - cameraPosition.z);
    }
    CullCell(m_RootCell.get(), planes, cameraPosition);
    for (TreeCell* const cell : previous)
        if (cell->meshState == TreeCell::kMeshNotUsed)
        {
            cell->DestroyBillboardMesh();
            cell->meshState = TreeCell::kNoMesh;
        }
    // Farthest first, so nearer billboards come later in the meshes. Trees at equal distance keep
    // the order in which culling found them.
    std::stable_sort(m_LooseBillboards.begin(), m_LooseBillboards.end(), [&instances](int a, int b) {
        return instances[size_t(a)].cameraSqrDistance > instances[size_t(b)].cameraSqrDistance;
    });

    // Lights and ambient are set before UpdateImposters, which draws the tree materials at once
    // and not through the queue.
    SetTreeLights(lights);
    if (const RenderSettings* const settings = GetRenderSettingsPtr())
        settings->SetupAmbient();
    if (imposters)
    {
        m_Imposters->UpdateImposters(camera);
        // Fills the property block that every billboard draw below passes on, so it cannot move
        // behind them.
        SetBillboardCameraProperties(cameraPosition);
        for (TreeCell* const cell : m_BillboardCells)
            DrawBillboardMesh(*cell->billboardMesh, layer, camera);
        DrawLooseBillboards(layer, camera);
    }
    ShadeMeshTrees(camera, layer);
}

// Sorts a cell's trees into the draw lists, recursing while the cell has children. With a mesh
// distance of 50, a fade of 20 and a draw distance of 2000, a visible leaf wholly past 70 becomes
// one billboard mesh. In a nearer leaf, a tree at 60 is drawn as a mesh and one at 80 as a loose
// billboard.
void TreeRenderer::CullCell(TreeCell* cell, const Plane* planes, const Vector3f& cameraPosition)
{
    if (cell == nullptr)
        return;
    const float cellDistance = SqrHorizontalDistance(cell->GetBounds(), cameraPosition);
    if (cellDistance > m_SqrDrawDistance)
        return;
    if (!IntersectAABBFrustum(cell->GetBounds(), planes))
    {
        // The renderer system culls these again, renderer by renderer.
        for (const int tree : cell->GetIndices())
            m_MeshTrees.push_back(tree);
        return;
    }
    if (!cell->IsLeaf())
    {
        // The camera's side of the split plane decides only which child is visited first, and with
        // it the order of the lists; both children are visited. A camera exactly on the plane
        // takes child 0 first.
        const bool positiveSide = Dot(cell->GetSplitNormal(), cameraPosition) + cell->GetSplitDistance() > 0.0f;
        CullCell(cell->GetChild(positiveSide ? 1 : 0), planes, cameraPosition);
        CullCell(cell->GetChild(positiveSide ? 0 : 1), planes, cameraPosition);
        return;
    }
    if (cellDistance > m_SqrCrossFadeEndDistance)
    {
        if (!m_Imposters->IsSupported())
            return;
        const int octant = TreeCell::CameraOctant(cell->GetBounds(), cameraPosition);
        // The mesh has to exist before SortBillboards can order it for the camera's octant.
        UpdateCellBillboardMesh(*cell);
        cell->SortBillboards(octant);
        return;
    }
    const TerrainVector<TreeInstance>& instances = m_Database->GetInstances();
    for (const int tree : cell->GetIndices())
    {
        const TreeInstance& instance = instances[size_t(tree)];
        // The cell's nearest edge is in range, but single trees in it can still be too far. A tree
        // exactly at the draw distance is left out.
        if (!(instance.cameraSqrDistance < m_SqrDrawDistance))
            continue;
        // Trees inside the cross-fade still count as mesh trees. Without imposters both limits are
        // equal, so no tree gets past this test and no loose billboards arise.
        if (instance.cameraSqrDistance <= m_SqrCrossFadeEndDistance)
        {
            m_MeshTrees.push_back(tree);
            continue;
        }
        const TreeDatabase::Prototype* const prototype = m_Database->FindPrototype(instance.index);
        // A tree outside the frustum joins the mesh trees, like the trees of a cell outside it.
        // One without a prototype record goes there too, where its empty range yields no
        // renderers.
        if (prototype != nullptr && IntersectAABBFrustum(TreeWorldBox(instance, prototype, Placement()), planes))
            m_LooseBillboards.push_back(tree);
        else
            m_MeshTrees.push_back(tree);
    }
}

// Builds the cell's billboard mesh only when it has none; a mesh left from the last frame is taken
// over as it is. That works because the camera's values reach the billboards through the property
// block and not through the vertices.
void TreeRenderer::UpdateCellBillboardMesh(TreeCell& cell)
{
    if (cell.meshState == TreeCell::kNoMesh)
    {
        cell.DestroyBillboardMesh();
        Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->SetHideFlags(kBillboardMeshHideFlags);
        mesh->SetName("tree billboard");
        GenerateBillboardMesh(*mesh, *m_Database, m_Imposters->GetRects().data(), Placement(), cell.GetIndices().data(),
                              cell.GetIndices().size(), false);
        cell.billboardMesh = mesh;
        // The new mesh has not been sorted yet, so an octant remembered from an earlier mesh must
        // not count.
        cell.sortOrder = -1;
    }
    cell.meshState = TreeCell::kMeshUsed;
    m_BillboardCells.push_back(&cell);
}

void TreeRenderer::SetTreeLights(const dynamic_array<Light*>& lights) const
{
    const TreeLightProperties& names = GetTreeLightProperties();
    ShaderScript::PropertySheet& globals = *ShaderScript::GetGlobalProperties();
    const int used = std::min<int>(kMaxTreeLights, int(lights.size()));
    for (int i = 0; i < used; ++i)
    {
        const Light& light = *lights[size_t(i)];
        const Vector3f forward = light.GetGameObject()->GetTransform()->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        // The negated forward axis points towards the light: one shining straight down gives (0,
        // 1, 0, 0).
        globals.SetVector(names.directions[i].index, Vector4f(-forward.x, -forward.y, -forward.z, 0.0f));
        const ColorRGBAf color = ColorInActiveColorSpace(light.GetColor() * light.GetIntensity());
        globals.SetVector(names.colors[i].index, Vector4f(color.r, color.g, color.b, color.a));
    }
    // Clears directions left by an earlier call with more lights. The colours of unused slots keep
    // their last values.
    for (int i = used; i < kMaxTreeLights; ++i)
        globals.SetVector(names.directions[i].index, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

void TreeRenderer::SetBillboardCameraProperties(const Vector3f& cameraPosition)
{
    const BillboardCameraProperties& names = GetBillboardCameraProperties();
    // The axes come from the imposter camera at its last render, so billboards face the way their
    // texture was drawn, which can lag the viewing camera by less than 0.1 degree. The position is
    // the viewing camera's current one.
    const Matrix4x4f& m = m_Imposters->GetCameraToWorld();
    const TreeBillboardFactors factors = m_Imposters->GetBillboardFactors();
    m_PropertyBlock.Clear();
    const float right[4] = {m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0f};
    // The unused fourth components carry the factors: the angle goes with the up axis, the pitch
    // with the position.
    const float up[4] = {m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), factors.angle};
    const float front[4] = {m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0f};
    const float position[4] = {cameraPosition.x, cameraPosition.y, cameraPosition.z, factors.pitch};
    const float distances[4] = {m_SqrDrawDistance, 0.0f, 0.0f, 0.0f};
    m_PropertyBlock.AddVector(names.right.index, right);
    m_PropertyBlock.AddVector(names.up.index, up);
    m_PropertyBlock.AddVector(names.front.index, front);
    m_PropertyBlock.AddVector(names.position.index, position);
    m_PropertyBlock.AddVector(names.distances.index, distances);
}

void TreeRenderer::DrawBillboardMesh(Mesh& mesh, int layer, Camera& camera)
{
    if (m_BillboardMaterial == nullptr)
        return;
    // The matrix is the identity because GenerateBillboardMesh is already given the terrain's
    // placement.
    Matrix4x4f identity;
    identity.SetIdentity();
    MeshIntermediateRenderer* const renderer =
        AddMeshIntermediateRenderer(identity, &mesh, m_BillboardMaterial->GetInstanceID(), layer, true, true, 0, &camera);
    renderer->SetPropertyBlock(m_PropertyBlock);
}

void TreeRenderer::DrawLooseBillboards(int layer, Camera& camera)
{
    // Rounds up, so one tree more than a mesh can hold needs a second mesh, and no trees need
    // none.
    const size_t meshCount = (m_LooseBillboards.size() + kMaxLooseBillboardsPerMesh - 1) / kMaxLooseBillboardsPerMesh;
    // The list only grows. Meshes are kept and refilled in each frame, and those beyond meshCount
    // are not drawn.
    while (m_LooseBillboardMeshes.size() < meshCount)
    {
        DeferredOwnedObject<Mesh>& mesh = m_LooseBillboardMeshes.emplace_back(
            static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault)));
        mesh->Reset();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->SetHideFlags(kBillboardMeshHideFlags);
        mesh->MarkDynamic();
    }
    for (size_t i = 0; i < meshCount; ++i)
    {
        const size_t first = i * kMaxLooseBillboardsPerMesh;
        // The last mesh takes the remainder. Slices follow the sorted order, so the first mesh
        // holds the farthest trees.
        const size_t count = std::min<size_t>(kMaxLooseBillboardsPerMesh, m_LooseBillboards.size() - first);
        Mesh& mesh = *m_LooseBillboardMeshes[i];
        GenerateBillboardMesh(mesh, *m_Database, m_Imposters->GetRects().data(), Placement(), m_LooseBillboards.data() + first,
                              count, true);
        DrawBillboardMesh(mesh, layer, camera);
    }
}

// Appends the renderers and world bounds of the mesh trees from the last Render, entry for entry
// in step. Being const, it cannot use CheckDatabase, so it repeats the tests and leaves the
// clean-up to the next call that can.
void TreeRenderer::CollectTreeRenderers(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) const
{
    if (m_Database == nullptr || static_cast<TerrainData*>(m_TerrainData) == nullptr)
        return;
    for (const int tree : m_MeshTrees)
    {
        const TreeRendererRange& range = m_RendererRanges[size_t(tree)];
        for (int i = 0; i < range.count; ++i)
        {
            nodes.push_back(m_RendererNodes[size_t(range.first + i)]);
            bounds.push_back(m_RendererBounds[size_t(range.first + i)]);
        }
    }
}
