/*
 * Carries terrain calls between scripts and the native terrain. Calls on TerrainData copy heights,
 * alphamaps, detail layers and prototypes between managed arrays and the asset's databases. Other
 * calls take an opaque script value, which TerrainOfScript resolves to a TerrainInstance; when
 * nothing resolves they do nothing or return a default. Blocks of values are passed on as one
 * address with their sizes, so the managed arrays must have the native order: rows first, then
 * columns, then layers. An instance lives from its construct call to its destroy call, and
 * enabling and disabling add it to and take it from the terrain manager.
 */
#include "Bindings/Terrain/TerrainCalls.h"

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/Tree.h"

namespace
{
// Raised for a rectangle outside the grid by reads and writes alike.
const char* const kOutOfBounds = "Trying to access out-of-bounds terrain height information.";

// Raises unless the heights are a float[height, width] and the rectangle lies in the grid.
void CheckHeightsArgument(const Heightmap& heightmap, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights)
{
    if (heights == nullptr)
        RaiseNullException("(null)");
    // Rank and type are asked for only after the null test, and the two lengths below only once
    // the rank is known to be 2.
    if (GetScriptingArrayRank(heights) != 2 || !IsScriptingFloatArray(heights))
        RaiseArgumentException("The heights must be a two-dimensional float array.");
    const int rows = GetScriptingArrayDimensionLength(heights, 0);
    const int columns = GetScriptingArrayDimensionLength(heights, 1);
    // Rows count the height, so width 3 and height 2 require a float[2, 3]; a float[3, 2] is
    // refused although it holds as many elements.
    if (rows != height || columns != width)
        RaiseArgumentException("The heights array is %d x %d, not %d x %d.", rows, columns, height, width);
    if (!heightmap.ContainsRectangle(xBase, yBase, width, height))
        RaiseTamsoExceptionMessage(kOutOfBounds);
}

// Both script setters end here. They differ in the deferred flag and in what follows: only the
// immediate one recalculates the tree positions.
void SetHeights(TerrainData& self, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights, bool deferred)
{
    Heightmap& heightmap = self.GetHeightmap();
    // Must run before the raw address is taken: the heightmap gets only a pointer and the sizes,
    // so an array of another shape would be read in the wrong order or past its end.
    CheckHeightsArgument(heightmap, xBase, yBase, width, height, heights);
    // [j, i] lies at i + j * width: the heightmap's own order.
    const float* const values = static_cast<const float*>(GetScriptingArrayElementAddress(heights, 0, sizeof(float)));
    // With width 3, the element [1, 2] is values[2 + 1 * 3], which is values[5].
    heightmap.SetHeights(xBase, yBase, width, height, values, deferred);
}
}

void CreateTerrainDataForScript(const ScriptingObjectArg<TerrainData>& wrapper)
{
    // The class ID and the cast must name the same type, since static_cast does not check what
    // Produce returned.
    TerrainData& terrainData =
        *static_cast<TerrainData*>(Object::Produce(ClassID(TerrainData), 0, kMemBaseObject, kCreateObjectDefault));
    // The defaults and the heightmap resolution of 0 are set before the object is bound and
    // awakened, so AwakeAfterLoad finds an initialized asset with its wrapper attached.
    terrainData.Reset();
    terrainData.GetHeightmap().SetResolution(0);
    BindScriptingWrapper(wrapper.GetWrapper(), &terrainData);
    terrainData.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

ScriptingArrayPtr GetTerrainHeights(TerrainData& self, int xBase, int yBase, int width, int height)
{
    const Heightmap& heightmap = self.GetHeightmap();
    // Checked before the array is made, so a bad rectangle raises without allocating anything.
    if (!heightmap.ContainsRectangle(xBase, yBase, width, height))
        RaiseTamsoExceptionMessage(kOutOfBounds);
    // The first dimension is the height: width 4 and height 2 give a float[2, 4].
    ScriptingArrayPtr heights = CreateScriptingArray2D(height, width, GetScriptingFloatClass());
    // An empty array has no element 0 whose address could be taken, so an empty rectangle returns
    // the array as it was made.
    if (width != 0 && height != 0)
        heightmap.GetHeights(xBase, yBase, width, height,
                             static_cast<float*>(GetScriptingArrayElementAddress(heights, 0, sizeof(float))));
    return heights;
}

void SetTerrainHeights(TerrainData& self, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights)
{
    SetHeights(self, xBase, yBase, width, height, heights, false);
    // Has to follow the write, so that the positions are worked out from the new heights.
    self.GetTreeDatabase().RecalculateTreePositions();
}

void SetTerrainHeightsDelayLOD(TerrainData& self, int xBase, int yBase, int width, int height, ScriptingArrayPtr heights)
{
    SetHeights(self, xBase, yBase, width, height, heights, true);
}

void SetTerrainTreeInstances(TerrainData& self, const ScriptingArrayArg<TreeInstance>& instances)
{
    if (instances.IsNull())
        RaiseNullException("(null)");
    TreeDatabase& trees = self.GetTreeDatabase();
    // Replaces the whole list instead of adding to it, so an empty array removes all trees. The
    // assignment writes straight into the database's list, which is why UpdateTreeInstances has to
    // follow.
    trees.GetInstances().assign(instances.begin(), instances.end());
    trees.UpdateTreeInstances();
}

MonoBehaviour* GetTreeData(Tree&)
{
    // Null for each tree, in keeping with SetTreeData, which stores nothing that could be
    // returned.
    return nullptr;
}

void SetTreeData(Tree&, const ScriptingObjectArg<MonoBehaviour>& data)
{
    // Resolved, as every object argument is, and dropped: a tree stores no data.
    static_cast<void>(static_cast<MonoBehaviour*>(data));
}

namespace
{
// The game object's component of the managed terrain class (or one derived from it).
MonoBehaviour* FindTerrainComponent(const TerrainInstance& terrain)
{
    const Tamso::GameObject* const gameObject = terrain.GetGameObject();
    const ScriptingClassPtr terrainClass = GetScriptingManager().GetCommonClasses().terrain;
    // Without a game object there are no components to search, and without the managed terrain
    // class there is nothing to compare them with.
    if (gameObject == nullptr || terrainClass == nullptr)
        return nullptr;
    // The components are visited in index order, so when several match, the first one is returned.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        // The static_cast below relies on this test, as it does not check the type itself.
        if (gameObject->GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        MonoBehaviour* const behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentPtrAtIndex(i));
        // A missing component or a component without a class is passed over, and the search goes
        // on with the next index.
        const ScriptingClassPtr klass = behaviour != nullptr ? behaviour->GetClass() : nullptr;
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, terrainClass))
            return behaviour;
    }
    return nullptr;
}
}

// Turns a script's pointer-sized value into an instance. The value is converted to a handle and
// looked up, not cast to an instance, so callers must be ready for null.
TerrainInstance* TerrainOfScript(void* terrain)
{
    return TerrainRegistry::Resolve(TerrainHandle::FromScript(terrain));
}

// release() gives up the owning pointer, so the instance outlives this call. The returned value is
// what DestroyTerrainInstance needs to find the instance and end it.
void* ConstructTerrainInstance(MonoBehaviour& self)
{
    // The script's object holds the state through its handle until its clean-up ends it.
    return TAMSO_NEW_OWNED(TerrainInstance, kMemTerrain)(self.GetGameObject()).release()->GetHandle().ToScript();
}

void DestroyTerrainInstance(void* terrain)
{
    // Takes the ownership back that ConstructTerrainInstance released: the instance ends when this
    // local leaves scope. A value that resolves to null makes an empty owner, which deletes
    // nothing.
    const OwnedPtr<TerrainInstance, kMemTerrain> instance(TerrainOfScript(terrain));
}

void EnableTerrainInstance(void* terrain)
{
    TerrainInstance* const instance = TerrainOfScript(terrain);
    if (instance == nullptr)
        return;
    // Enabled before the manager receives it, so that the manager is not handed a terrain that is
    // still disabled. DisableTerrainInstance runs in the reverse order.
    instance->OnEnable();
    // The manager is optional: without one the instance is enabled but not registered.
    if (ITerrainManager* const manager = Seams::Get<ITerrainManager>())
        manager->AddTerrainAndSetActive(*instance);
}

void DisableTerrainInstance(void* terrain)
{
    TerrainInstance* const instance = TerrainOfScript(terrain);
    if (instance == nullptr)
        return;
    // Taken from the manager first, so that the manager has let go of the terrain before OnDisable
    // and FlushRenderers take it down.
    if (ITerrainManager* const manager = Seams::Get<ITerrainManager>())
        manager->RemoveTerrain(*instance);
    instance->OnDisable();
    instance->FlushRenderers();
}

TerrainData* GetTerrainDataForScript(void* terrain)
{
    const TerrainInstance* const instance = TerrainOfScript(terrain);
    return instance != nullptr ? instance->GetTerrainData() : nullptr;
}

void SetTerrainDataForScript(void* terrain, const ScriptingObjectArg<TerrainData>& terrainData)
{
    if (TerrainInstance* const instance = TerrainOfScript(terrain))
        instance->SetTerrainData(PPtr<TerrainData>(static_cast<TerrainData*>(terrainData)));
}

Tamso::Material* GetTerrainMaterialTemplate(void* terrain)
{
    const TerrainInstance* const instance = TerrainOfScript(terrain);
    // The setting holds a PPtr, and the cast resolves it to the material itself.
    return instance != nullptr ? static_cast<Tamso::Material*>(instance->GetSettings().materialTemplate) : nullptr;
}

void SetTerrainMaterialTemplate(void* terrain, const ScriptingObjectArg<Tamso::Material>& material)
{
    // The pointer to member selects the field to write; the material is wrapped in a PPtr because
    // that is the type the setting holds.
    SetTerrainSetting(terrain, &TerrainSettings::materialTemplate,
                      PPtr<Tamso::Material>(static_cast<Tamso::Material*>(material)));
}

float SampleTerrainHeight(void* terrain, const Vector3f& worldPosition)
{
    const TerrainInstance* const instance = TerrainOfScript(terrain);
    // 0 stands for an unresolved terrain as well as for a sampled height of 0.
    return instance != nullptr ? instance->SampleHeight(worldPosition) : 0.0f;
}

void AddTerrainTreeInstance(void* terrain, const TreeInstance& instance)
{
    if (TerrainInstance* const state = TerrainOfScript(terrain))
        state->AddTreeInstance(instance);
}

void RemoveTerrainTrees(void* terrain, const Vector2f& position, float radius, int prototypeIndex)
{
    if (TerrainInstance* const instance = TerrainOfScript(terrain))
        instance->RemoveTrees(position, radius, prototypeIndex);
}

void SetTerrainNeighbors(void* terrain, void* left, void* top, void* right, void* bottom)
{
    // Each side is resolved on its own, so one that finds no instance is passed as null without
    // holding back the other three.
    if (TerrainInstance* const instance = TerrainOfScript(terrain))
        instance->SetNeighbors(TerrainOfScript(left), TerrainOfScript(top), TerrainOfScript(right),
                               TerrainOfScript(bottom));
}

Vector3f GetTerrainPosition(void* terrain)
{
    const TerrainInstance* const instance = TerrainOfScript(terrain);
    return instance != nullptr ? instance->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

MonoBehaviour* GetActiveTerrainComponent()
{
    // The result is null in three cases: no manager is installed, no terrain is active, or the
    // active terrain's game object has no matching component.
    const ITerrainManager* const manager = Seams::Get<ITerrainManager>();
    const TerrainInstance* const active = manager != nullptr ? manager->GetActiveTerrain() : nullptr;
    return active != nullptr ? FindTerrainComponent(*active) : nullptr;
}

dynamic_array<MonoBehaviour*> GetActiveTerrainComponents()
{
    dynamic_array<MonoBehaviour*> components(kMemTempAlloc);
    // One entry is added for each active terrain, in the manager's order. A terrain without a
    // matching component adds a null, so the length stays equal to the number of active terrains;
    // without a manager the list is empty.
    if (const ITerrainManager* const manager = Seams::Get<ITerrainManager>())
        for (const TerrainInstance* const terrain : manager->GetActiveTerrains())
            components.push_back(FindTerrainComponent(*terrain));
    return components;
}

void RefreshTerrainPrototypes(TerrainData& self)
{
    // Only the detail and tree prototypes are refreshed here; the splat database is not touched.
    self.GetDetailDatabase().RefreshPrototypes();
    self.GetTreeDatabase().RefreshPrototypes();
}

namespace
{
// The field offsets of the managed detail prototype.
struct DetailPrototypeFields
{
    // Kept beside the offsets because they hold for this class only; GetTerrainDetailPrototypes
    // also makes its new records from it.
    ScriptingClassPtr klass = nullptr;
    // These have no initial values, so GetDetailPrototypeFields must fill each one; a field added
    // here needs its lookup there.
    int prototype, prototypeTexture, healthyColor, dryColor, minWidth, maxWidth, minHeight, maxHeight, noiseSpread,
        bendFactor, renderMode, usePrototypeMesh;
};

// Looks the offsets up by name once for a whole array, so that converting each record needs no
// further lookup. The strings must match the managed field names exactly.
DetailPrototypeFields GetDetailPrototypeFields()
{
    DetailPrototypeFields fields;
    const ScriptingClassPtr klass = FindScriptingClassInEngineNamespaces("DetailPrototype");
    const auto offset = [klass](const char* name) { return GetScriptingFieldOffset(klass, name); };
    fields.prototype = offset("m_Prototype");
    fields.prototypeTexture = offset("m_PrototypeTexture");
    fields.healthyColor = offset("m_HealthyColor");
    fields.dryColor = offset("m_DryColor");
    fields.minWidth = offset("m_MinWidth");
    fields.maxWidth = offset("m_MaxWidth");
    fields.minHeight = offset("m_MinHeight");
    fields.maxHeight = offset("m_MaxHeight");
    fields.noiseSpread = offset("m_NoiseSpread");
    fields.bendFactor = offset("m_BendFactor");
    fields.renderMode = offset("m_RenderMode");
    fields.usePrototypeMesh = offset("m_UsePrototypeMesh");
    fields.klass = klass;
    return fields;
}

void DetailPrototypeToScripting(const DetailPrototype& source, const DetailPrototypeFields& fields, ScriptingObjectPtr record)
{
    // References are written through StoreScriptingReference and not by plain assignment; the
    // colours and numbers below hold no reference and are assigned directly.
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(record, fields.prototype),
                            GetOrCreateScriptingWrapper(static_cast<Tamso::GameObject*>(source.prototype)));
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(record, fields.prototypeTexture),
                            GetOrCreateScriptingWrapper(static_cast<Texture2D*>(source.prototypeTexture)));
    // An offset carries no type, so the type named in each of these accesses must be that of the
    // managed field; a wider one would overwrite its neighbour.
    ScriptingFieldAt<ColorRGBAf>(record, fields.healthyColor) = source.healthyColor;
    ScriptingFieldAt<ColorRGBAf>(record, fields.dryColor) = source.dryColor;
    ScriptingFieldAt<float>(record, fields.minWidth) = source.minWidth;
    ScriptingFieldAt<float>(record, fields.maxWidth) = source.maxWidth;
    ScriptingFieldAt<float>(record, fields.minHeight) = source.minHeight;
    ScriptingFieldAt<float>(record, fields.maxHeight) = source.maxHeight;
    ScriptingFieldAt<float>(record, fields.noiseSpread) = source.noiseSpread;
    ScriptingFieldAt<float>(record, fields.bendFactor) = source.bendFactor;
    ScriptingFieldAt<int32_t>(record, fields.renderMode) = source.renderMode;
    // Written as a 32-bit integer, so the managed field must be four bytes wide and not a bool.
    ScriptingFieldAt<int32_t>(record, fields.usePrototypeMesh) = source.usePrototypeMesh;
}

// The reverse of DetailPrototypeToScripting, field for field. A new field has to be added to both,
// or it is lost when a script reads the prototypes and sets them again.
void DetailPrototypeFromScripting(ScriptingObjectPtr record, const DetailPrototypeFields& fields, DetailPrototype& target)
{
    // Managed wrappers are turned back into native objects here, so the prototype itself stores no
    // managed reference.
    target.prototype = PPtr<Tamso::GameObject>(
        ScriptingObjectToNative<Tamso::GameObject>(ScriptingFieldAt<ScriptingObjectPtr>(record, fields.prototype)));
    target.prototypeTexture = PPtr<Texture2D>(
        ScriptingObjectToNative<Texture2D>(ScriptingFieldAt<ScriptingObjectPtr>(record, fields.prototypeTexture)));
    target.healthyColor = ScriptingFieldAt<ColorRGBAf>(record, fields.healthyColor);
    target.dryColor = ScriptingFieldAt<ColorRGBAf>(record, fields.dryColor);
    target.minWidth = ScriptingFieldAt<float>(record, fields.minWidth);
    target.maxWidth = ScriptingFieldAt<float>(record, fields.maxWidth);
    target.minHeight = ScriptingFieldAt<float>(record, fields.minHeight);
    target.maxHeight = ScriptingFieldAt<float>(record, fields.maxHeight);
    target.noiseSpread = ScriptingFieldAt<float>(record, fields.noiseSpread);
    target.bendFactor = ScriptingFieldAt<float>(record, fields.bendFactor);
    target.renderMode = ScriptingFieldAt<int32_t>(record, fields.renderMode);
    target.usePrototypeMesh = ScriptingFieldAt<int32_t>(record, fields.usePrototypeMesh);
}

// Raises unless the counts are an int[height, width].
void CheckDetailLayerArgument(int width, int height, ScriptingArrayPtr counts)
{
    if (counts == nullptr)
        RaiseNullException("(null)");
    if (GetScriptingArrayRank(counts) != 2 || !IsScriptingInt32Array(counts))
        RaiseArgumentException("The detail layer must be a two-dimensional int array.");
    // Dimension 0 is the height: width 8 and height 4 need an int[4, 8].
    const int rows = GetScriptingArrayDimensionLength(counts, 0);
    const int columns = GetScriptingArrayDimensionLength(counts, 1);
    if (rows != height || columns != width)
        RaiseArgumentException("The detail layer array is %d x %d, not %d x %d.", rows, columns, height, width);
}
}

namespace
{
// The native records of a managed record array, each converted onto a default record; a null
// element raises the null-reference exception before anything is converted.
template<class Native, class Convert>
TerrainVector<Native> RecordsFromScripting(ScriptingArrayPtr records, Convert convert)
{
    const int count = GetScriptingArraySize(records);
    // A pass of its own: with a null at index 2 of three records, the first two are not converted
    // either.
    for (int i = 0; i < count; ++i)
        if (GetScriptingArrayObjectElement(records, i) == nullptr)
            RaiseNullException("(null)");
    // Made at full size so that convert fills the elements in place; whatever it does not set
    // keeps its default value.
    TerrainVector<Native> converted(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        convert(GetScriptingArrayObjectElement(records, i), converted[static_cast<size_t>(i)]);
    return converted;
}

// A new array of the managed record class, one new record a native one.
template<class Native, class Convert>
ScriptingArrayPtr RecordsToScripting(const TerrainVector<Native>& records, ScriptingClassPtr klass, Convert convert)
{
    // An empty list still makes an array, of length 0.
    const ScriptingArrayPtr array = CreateScriptingArray(klass, static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        const ScriptingObjectPtr record = ScriptingObjectNew(klass);
        convert(records[i], record);
        SetScriptingArrayObjectElement(array, static_cast<int>(i), record);
    }
    return array;
}

// Refers to the field inside the managed object itself. Readers use it directly, while writers
// pass it to StoreScriptingReference. The offset is looked up by name on each call.
ScriptingObjectPtr& ReferenceField(ScriptingObjectPtr record, ScriptingClassPtr klass, const char* name)
{
    return ScriptingFieldAt<ScriptingObjectPtr>(record, GetScriptingFieldOffset(klass, name));
}

// For fields that hold plain values. T must be the managed field's own type, since the name yields
// only an offset.
template<class T>
T& ValueField(ScriptingObjectPtr record, ScriptingClassPtr klass, const char* name)
{
    return ScriptingFieldAt<T>(record, GetScriptingFieldOffset(klass, name));
}
}

ScriptingArrayPtr GetTerrainDetailPrototypes(TerrainData& self)
{
    const DetailPrototypeFields fields = GetDetailPrototypeFields();
    // Capturing fields by reference is sound because RecordsToScripting calls the lambda only
    // before it returns.
    return RecordsToScripting(self.GetDetailDatabase().GetDetailPrototypes(), fields.klass,
                              [&fields](const DetailPrototype& source, ScriptingObjectPtr record) {
                                  DetailPrototypeToScripting(source, fields, record);
                              });
}

void SetTerrainDetailPrototypes(TerrainData& self, ScriptingArrayPtr prototypes)
{
    const DetailPrototypeFields fields = GetDetailPrototypeFields();
    // The new list is built in full before the database receives it, so an exception during the
    // conversion leaves the current prototypes in place.
    self.GetDetailDatabase().SetDetailPrototypes(RecordsFromScripting<DetailPrototype>(
        prototypes,
        [&fields](ScriptingObjectPtr record, DetailPrototype& target) { DetailPrototypeFromScripting(record, fields, target); }));
}

ScriptingArrayPtr GetTerrainSplatPrototypes(TerrainData& self)
{
    // The class serves twice: the records are made from it, and their fields are found in it by
    // name.
    const ScriptingClassPtr klass = FindScriptingClassInEngineNamespaces("SplatPrototype");
    return RecordsToScripting(self.GetSplatDatabase().GetSplatPrototypes(), klass,
                              [klass](const SplatPrototype& source, ScriptingObjectPtr record) {
                                  StoreScriptingReference(ReferenceField(record, klass, "m_Texture"),
                                                          GetOrCreateScriptingWrapper(static_cast<Texture2D*>(source.texture)));
                                  StoreScriptingReference(ReferenceField(record, klass, "m_NormalMap"),
                                                          GetOrCreateScriptingWrapper(static_cast<Texture2D*>(source.normalMap)));
                                  ValueField<Vector2f>(record, klass, "m_TileSize") = source.tileSize;
                                  ValueField<Vector2f>(record, klass, "m_TileOffset") = source.tileOffset;
                              });
}

void SetTerrainSplatPrototypes(TerrainData& self, ScriptingArrayPtr prototypes)
{
    // Reads the same four fields that GetTerrainSplatPrototypes writes; the names have to stay the
    // same in both.
    const ScriptingClassPtr klass = FindScriptingClassInEngineNamespaces("SplatPrototype");
    self.GetSplatDatabase().SetSplatPrototypes(
        RecordsFromScripting<SplatPrototype>(prototypes, [klass](ScriptingObjectPtr record, SplatPrototype& target) {
            target.texture = PPtr<Texture2D>(ScriptingObjectToNative<Texture2D>(ReferenceField(record, klass, "m_Texture")));
            target.normalMap = PPtr<Texture2D>(ScriptingObjectToNative<Texture2D>(ReferenceField(record, klass, "m_NormalMap")));
            target.tileSize = ValueField<Vector2f>(record, klass, "m_TileSize");
            target.tileOffset = ValueField<Vector2f>(record, klass, "m_TileOffset");
        }));
}

ScriptingArrayPtr GetTerrainTreePrototypes(TerrainData& self)
{
    const ScriptingClassPtr klass = FindScriptingClassInEngineNamespaces("TreePrototype");
    return RecordsToScripting(self.GetTreeDatabase().GetTreePrototypes(), klass,
                              [klass](const TreePrototype& source, ScriptingObjectPtr record) {
                                  StoreScriptingReference(ReferenceField(record, klass, "m_Prefab"),
                                                          GetOrCreateScriptingWrapper(static_cast<Tamso::GameObject*>(source.prefab)));
                                  ValueField<float>(record, klass, "m_BendFactor") = source.bendFactor;
                              });
}

void SetTerrainTreePrototypes(TerrainData& self, ScriptingArrayPtr prototypes)
{
    const ScriptingClassPtr klass = FindScriptingClassInEngineNamespaces("TreePrototype");
    // Only the prefab and the bend factor are carried over, as in GetTerrainTreePrototypes.
    self.GetTreeDatabase().SetTreePrototypes(
        RecordsFromScripting<TreePrototype>(prototypes, [klass](ScriptingObjectPtr record, TreePrototype& target) {
            target.prefab = PPtr<Tamso::GameObject>(
                ScriptingObjectToNative<Tamso::GameObject>(ReferenceField(record, klass, "m_Prefab")));
            target.bendFactor = ValueField<float>(record, klass, "m_BendFactor");
        }));
}

ScriptingArrayPtr GetTerrainAlphamaps(TerrainData& self, int x, int y, int width, int height)
{
    // Negative sizes are refused before they become array dimensions; 0 is allowed and gives an
    // empty array.
    if (width < 0 || height < 0)
        RaiseArgumentException("The alphamap block's width and height must not be negative.");
    SplatDatabase& splats = self.GetSplatDatabase();
    const int layers = static_cast<int>(splats.GetSplatPrototypes().size());
    // The layer count comes from the asset, not from the caller, and is the last dimension: width
    // 4, height 2 and 3 splat prototypes give a float[2, 4, 3].
    const ScriptingArrayPtr map = CreateScriptingArray3D(height, width, layers, GetScriptingFloatClass());
    // When one of the three is 0 the array has no element 0, so there is no address to pass.
    if (width != 0 && height != 0 && layers != 0)
        splats.GetAlphamaps(x, y, width, height, static_cast<float*>(GetScriptingArrayElementAddress(map, 0, sizeof(float))));
    return map;
}

void SetTerrainAlphamaps(TerrainData& self, int x, int y, int width, int height, ScriptingArrayPtr map)
{
    SplatDatabase& splats = self.GetSplatDatabase();
    const int layers = static_cast<int>(splats.GetSplatPrototypes().size());
    if (map == nullptr)
        RaiseNullException("(null)");
    // The rank is tested first, and || stops at the first failure, so dimensions 1 and 2 are asked
    // for only when the array has three.
    if (GetScriptingArrayRank(map) != 3 || !IsScriptingFloatArray(map) || GetScriptingArrayDimensionLength(map, 0) != height ||
        GetScriptingArrayDimensionLength(map, 1) != width || GetScriptingArrayDimensionLength(map, 2) != layers)
        RaiseArgumentException("The alphamap must be a float[%d, %d, %d].", height, width, layers);
    // Comes after the shape check, so an empty array of the wrong shape still raises.
    if (width == 0 || height == 0 || layers == 0)
        return;
    // The layer changes fastest: with width 4 and 3 layers, the element [1, 2, 0] lies at (1 * 4 +
    // 2) * 3 + 0 = 18.
    splats.SetAlphamaps(x, y, width, height, static_cast<const float*>(GetScriptingArrayElementAddress(map, 0, sizeof(float))));
}

Texture2D* GetTerrainAlphamapTexture(TerrainData& self, int index)
{
    const int count = static_cast<int>(self.GetSplatDatabase().GetAlphaTextures().size());
    // Valid indexes run from 0 to count - 1: with 2 textures, index 2 logs an error against the
    // asset and returns null instead of raising.
    if (index < 0 || index >= count)
    {
        // The formatted string is a temporary that lives to the end of this statement, so c_str()
        // stays valid during the call.
        ErrorStringObject(FormatString("Alphamap texture %d does not exist: the terrain asset has %d.", index, count).c_str(),
                          &self);
        return nullptr;
    }
    return self.GetSplatDatabase().GetAlphaTexture(index);
}

dynamic_array<int> GetTerrainSupportedLayers(TerrainData& self, int xBase, int yBase, int width, int height)
{
    const DetailDatabase& details = self.GetDetailDatabase();
    dynamic_array<int> layers(kMemTempAlloc);
    // The first call, with a null buffer, only supplies the count that sizes the list; the second
    // fills it. Both must be given the same rectangle, or the count might not fit what is written.
    layers.resize_initialized(size_t(details.GetSupportedLayers(xBase, yBase, width, height, nullptr)), 0);
    details.GetSupportedLayers(xBase, yBase, width, height, layers.data());
    return layers;
}

ScriptingArrayPtr GetTerrainDetailLayer(TerrainData& self, int xBase, int yBase, int width, int height, int layer)
{
    // Refused before the sizes become array dimensions.
    if (width < 0 || height < 0)
        RaiseArgumentException("The detail layer's width and height must not be negative.");
    const ScriptingArrayPtr counts = CreateScriptingArray2D(height, width, GetScriptingInt32Class());
    // An empty rectangle reads no element.
    int* const elements = width != 0 && height != 0
                              ? static_cast<int*>(GetScriptingArrayElementAddress(counts, 0, sizeof(int)))
                              : nullptr;
    // The database is called for an empty rectangle too, then with null elements, whereas the
    // alphamap calls return without calling theirs.
    self.GetDetailDatabase().GetLayer(xBase, yBase, width, height, layer, elements);
    return counts;
}

void SetTerrainDetailLayer(TerrainData& self, int xBase, int yBase, int width, int height, int layer,
                           ScriptingArrayPtr counts)
{
    // Must run before the address is taken: SetLayers gets only a pointer and the sizes, so it
    // cannot notice an array that is too small.
    CheckDetailLayerArgument(width, height, counts);
    // An empty rectangle reads no element.
    const int* const elements = width != 0 && height != 0
                                    ? static_cast<const int*>(GetScriptingArrayElementAddress(counts, 0, sizeof(int)))
                                    : nullptr;
    // With width 8, the count at [2, 3] is elements[2 * 8 + 3], which is elements[19].
    self.GetDetailDatabase().SetLayers(xBase, yBase, width, height, layer, elements);
}
