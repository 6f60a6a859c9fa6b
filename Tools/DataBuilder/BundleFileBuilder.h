#pragma once

// The builder of one serialized file of a bundle, which the bundle writer's files share: each
// defines the members of one role (references, 2D art, animation, assets, terrain, the scene).

#include <deque>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ScriptComponents/MonoScriptCache.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Tools/DataBuilder/AssetBundleContents.h"
#include "Tools/DataBuilder/BitmapFontRaster.h"
#include "Tools/DataBuilder/BundleDescription.h"
#include "Tools/DataBuilder/ComponentValues.h"

class AnimationClip;
struct AnimationEvent;
class AssetBundle;
class Avatar;
class BuildSettings;
struct FastPropertyName;
class Heightmap;
class MonoBehaviour;
class MonoManager;
class MonoScript;
class NetworkManager;
class ResourceManager;
class Renderer;
class ScriptMapper;
class TerrainData;
template<class T>
class AnimationCurveTpl;
namespace Tamso
{
class GameObject;
class Material;
}

namespace BundleWriting
{
constexpr MemLabelId kBundleObjectLabel = kMemBaseObject;
constexpr std::string_view kGeneratedPrefix = "Generated/";

// Logs the fault under the file's name; false.
bool Fail(const BundleFileDescription& file, const EngineString& fault);

class BundleFileBuilder;
typedef std::vector<OwnedPtr<BundleFileBuilder, kMemTempAlloc>> BundleFileBuilders;

// The objects of one file, in path-ID order. They stay loaded until the engine is cleaned up.
// Building makes every object; resolving then gives the references, which may name objects of
// any file of the bundle; declaring lists the objects of other files the references reach.
class BundleFileBuilder
{
public:
    BundleFileBuilder(const BundleFileDescription& file, const BundleDescription& bundle, const BundleFileBuilders& files)
        : m_File(file), m_Bundle(bundle), m_Files(files)
    {
    }

    const EngineString& Name() const { return m_File.name; }

    // The first member of an asset bundle holds the bundle object at path ID 1.
    bool Build(bool holdsAssetBundle);

    // Adds every described item in order; false at the first that fails.
    template<class Items, class Item>
    bool AddEach(const Items& items, bool (BundleFileBuilder::*add)(const Item&))
    {
        for (const Item& item : items)
        {
            if (!(this->*add)(item))
                return false;
        }
        return true;
    }

    bool AddSkinnedMesh(const BundleSkinnedMesh& description);

    // After the file's game objects, whose hierarchy the avatar describes.
    bool AddAvatar(const BundleAvatar& description);
    // The humanoid clips baked for the avatars of the file they name, once those are built.
    bool BakeHumanoidClips();

    // The atlas's pictures packed into a page of their own, each with a border of its edge
    // texels around it so that filtering at its edge reads nothing of its neighbours; the
    // entries take their packed rectangles.
    bool AddAtlasPage(BundleSpriteAtlas& atlas);

    // The font's glyphs drawn into a page of their own: white, their coverage as alpha.
    bool AddFontPage(const BundleBitmapFont& font);

    // The font prefab as the game object and script field lines it stands for: one glyph record
    // a code from 0 (those below the page's first code draw nothing), each quad from the line's
    // top-left corner down, its texture corners the top-left and bottom-right of its bitmap.
    bool AddBitmapFont(const BundleBitmapFont& description, const BitmapFontPage& page);

    // The atlas prefab as the game object and script field lines it stands for: each entry a
    // centred quad of the rectangle's world size over the rectangle's texture coordinates, with
    // a box of its size when it asks for one.
    bool AddSpriteAtlas(const BundleSpriteAtlas& description);

    static EngineString Number(float value) { return FormatString("%.9g", value); }

    static EngineString Numbers(std::initializer_list<float> values);

    // After every file is built, so that a reference may name any object of the bundle.
    bool Resolve();

    // Every object of another file of the bundle that an object of this file refers to is
    // declared to the writer, under an external reference to its file made on first use.
    void DeclareExternalObjects();

    bool Write(const EngineString& path) { return m_Writer.WriteToFile(path.c_str()); }
    bool WriteToMemory(dynamic_array<uint8_t>& bytes) { return m_Writer.WriteToMemory(bytes); }

    AssetBundle* GetAssetBundle() const { return m_AssetBundle; }
    // The script mapper among this file's managers; null when it has none.
    ScriptMapper* GetScriptMapper() const { return m_ScriptMapper; }

    // Lists every shader of this file in the script mapper under the name of its Shader statement.
    void AddShadersTo(ScriptMapper& mapper) const;

    // What a bundle lists of this file: every object, and the root game objects and assets by name.
    AssetBundleMemberObjects MemberObjects() const;

    // The path ID of an object of this file; 0 for any other.
    int32_t PathIDOf(int32_t instanceID) const;

    // The first game object of the name; null when there is none.
    Tamso::GameObject* GameObjectNamed(std::string_view name) const;

    // The assets of the name, in the order they were built.
    std::vector<Object*> AssetsNamed(std::string_view name) const;

private:
    void Add(Object& object);

    // A shader goes by the name of its Shader statement, which it learns only when it is parsed.
    void AddAsset(Object& asset, const EngineString& name);

    EngineString SourcePath(const EngineString& path) const;

    int32_t ExternalFileID(const char* pathName);

    // The file a reference names and the name within it: "file/name" names a game object or an
    // asset of another described file, anything else one of this file.
    std::pair<const BundleFileBuilder*, std::string_view> Target(std::string_view reference) const;

    // "this file" or "that file", for the messages about the reference.
    const char* Whose(std::string_view reference) const { return Target(reference).first == this ? "this file" : "that file"; }

    // The object a reference names that is of the class: the game object itself or its first
    // component of the class, else an asset of the class, else a built-in resource of the class
    // when the reference names no file. Null when there is none.
    Object* ObjectNamed(std::string_view reference, int classID);

    ObjectReferenceLookup ComponentLookup();

    // A stand-in object declared to live in the built-in resource file under the resource's
    // local ID, one per resource; null when no resource of the class has the name.
    Object* BuiltinResource(std::string_view name, int classID);

    bool AddManager(const EngineString& className);

    // The clip keeps the file's bytes; the player decodes them when it loads the clip.
    bool AddAudioClip(const EngineString& path);

    // The asset keeps the file's bytes exactly as they are.
    bool AddTextAsset(const EngineString& path);

    // The tile set baked from the map's cells and connections.
    bool AddNavMesh(const EngineString& path);

    // The picture in level 0, the mip chain rebuilt from it; nothing is uploaded here.
    bool AddTexture(const BundleTexture& description);

    // The text as it is, named by its Shader statement; the player parses it when it loads it.
    bool AddShader(const EngineString& path);

    // The name in the text's Shader statement, which the parse keeps even when the text is broken
    // further on; nothing is converted.
    static EngineString ShaderNameOf(const EngineString& text);

    // The clip as described, its keys' slopes from their neighbours, stored by its own transfer.
    bool AddAnimationClip(const BundleAnimationClip& description);

    // The controller's block built from the described layers over this file's clips.
    bool AddAnimatorController(const BundleAnimatorController& description);

    bool AddClipCurve(AnimationClip& clip, const BundleAnimationCurve& description);

    // A class by its name or its ID.
    static bool ParseClassName(const EngineString& name, int& classID);

    template<class T, class Value>
    static void FillCurve(AnimationCurveTpl<T>& curve, const BundleAnimationCurve& description, Value&& value);

    static AnimationEvent ClipEvent(const BundleAnimationEvent& description);

    // The values that need no reference; the shader and textures come with the references.
    void AddMaterial(const BundleMaterial& description);

    // The material's defaults for what the description leaves out; the combine modes as scripts
    // number them.
    void AddPhysicMaterial(const BundlePhysicMaterial& description);

    // The heightmap at its resolution, heights and size; the trees come with the references.
    bool AddTerrainData(const BundleTerrainData& description);

    // One sample a pixel from the red channel of the grey picture: column x, row y.
    bool ReadTerrainHeights(Heightmap& heightmap, const BundleTerrainData& description);

    // The network manager's prefabs: root game objects of assets files, each under the GUID of
    // its name, so that every bundle naming the prefab lists it alike.
    bool ResolveNetworkPrefabs();
    bool ResolveResources();

    // The prototypes by their prefabs, then the trees on the ground of the finished heightmap.
    bool ResolveTrees(TerrainData& terrainData, const BundleTerrainData& description);

    // The splat prototypes by their textures and the alphamap texture; the player computes the
    // base map when it loads the asset.
    bool ResolveSplats(TerrainData& terrainData, const BundleTerrainData& description);

    // The detail map, the grass prototypes and their counts from the density texture's channels.
    bool ResolveDetails(TerrainData& terrainData, const BundleTerrainData& description);

    bool ResolveMaterial(Tamso::Material& material, const BundleMaterial& description);

    static FastPropertyName PropertyName(const EngineString& name);

    bool ApplyLevels();

    bool ApplyAssemblies();

    // Active, as a level's objects are; components are added after the activation, so that none
    // is awoken here (no script code runs, no physics object is made). A game object of an
    // assets file keeps the flag too: loaded from its file it counts as inactive, and its clones
    // are active.
    bool AddGameObject(const BundleGameObject& description);

    // The values that are references, and the renderer's materials, wait for Resolve.
    bool AddComponent(Tamso::GameObject& gameObject, const BundleComponent& description);

    // The filter refers to the mesh in the built-in resource file through a stand-in object
    // that is declared to live there.
    bool SetBuiltinMesh(Object& component, const EngineString& name);

    bool SetMaterials(Renderer& renderer, const BundleNames& names);

    bool AddScript(Tamso::GameObject& gameObject, const BundleScript& description);

    // A script object of its own, on no game object: an asset by its name, its fields given with
    // the scripts' once every file is built.
    bool AddScriptAsset(const BundleScriptAsset& description);

    bool CanLoadScript(const BundleScript& description);

    // The player loads scripts only from the slots after the engine's assembly (slot 0) and the
    // reserved slot 1, which it never loads; null when the assembly stands in a script slot or
    // is not listed at all (the script is then refused as no script component).
    const char* ReservedSlotFault(const EngineString& assembly) const;

    // One asset per class in each file, added before its first component or script asset; null
    // when the class is not of the script type.
    MonoScript* ScriptAsset(const BundleScript& description, ScriptType scriptType);

    bool ApplyFieldValues();

    template<class T>
    static T& Produce()
    {
        T& object = *static_cast<T*>(Object::Produce(T::kClassID, 0, kBundleObjectLabel, kCreateObjectDefault));
        object.Reset();
        return object;
    }

    struct NamedAsset
    {
        EngineString name;
        Object* object;
    };

    struct ScriptFields
    {
        MonoBehaviour* behaviour;
        MonoScript* script;
        const BundleScript* description;
    };

    struct DeferredValue
    {
        Object* component;
        const BundleComponentValue* value;
    };

    struct DeferredMaterials
    {
        Renderer* renderer;
        const BundleNames* names;
    };

    const BundleFileDescription& m_File;
    const BundleDescription& m_Bundle;
    const BundleFileBuilders& m_Files;
    SerializedFileWriter m_Writer;
    int m_LastPathID = 0;
    std::unordered_map<int32_t, int32_t> m_PathIDs;  // instance ID -> path ID of the objects added
    dynamic_array<Object*> m_Objects{kMemTempAlloc};
    std::unordered_set<int32_t> m_Declared;  // the objects of other files declared to the writer
    std::vector<std::pair<EngineString, int32_t>> m_ExternalFiles;
    std::vector<std::pair<int, Object*>> m_BuiltinStandIns;  // by local ID
    BuildSettings* m_BuildSettings = nullptr;
    AssetBundle* m_AssetBundle = nullptr;
    MonoManager* m_MonoManager = nullptr;
    ScriptMapper* m_ScriptMapper = nullptr;
    NetworkManager* m_NetworkManager = nullptr;
    ResourceManager* m_ResourceManager = nullptr;
    dynamic_array<Tamso::Material*> m_Materials{kMemTempAlloc};  // in description order
    dynamic_array<TerrainData*> m_TerrainDatas{kMemTempAlloc};  // in description order
    dynamic_array<Tamso::GameObject*> m_GameObjects{kMemTempAlloc};
    // The game objects that asset lines of the file stand for; their script descriptions are read
    // again when the fields are applied.
    std::deque<BundleGameObject> m_GeneratedObjects;
    std::vector<BundleSpriteAtlas> m_Atlases;  // the file's atlases, pictures packed
    std::vector<BitmapFontPage> m_FontPages;   // one a bitmap font of the file
    std::vector<NamedAsset> m_Assets;  // text assets, clips, textures, shaders, materials, terrain assets
    std::vector<AnimationClip*> m_AnimationClips; // the clips of the file, which controllers name
    std::vector<Avatar*> m_Avatars;
    dynamic_array<DeferredValue> m_ReferenceValues{kMemTempAlloc};
    dynamic_array<DeferredMaterials> m_RendererMaterials{kMemTempAlloc};
    dynamic_array<ScriptFields> m_Scripts{kMemTempAlloc};
};
}
