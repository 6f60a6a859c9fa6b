/*
 * Turns a bundle description into serialized files through a sequence of passes driven by
 * WriteBundle. It gives each described file its own builder, whose Build creates the objects and
 * whose Resolve later connects them to one another. Builders share the list of files and keep
 * their own objects, path IDs and put-off references between the two passes. Shader mappers are
 * filled after the builds, and asset bundle contents after the references. Loose files are written
 * next, and asset bundles are packed from their members last.
 */
#include "Tools/DataBuilder/BundleWriter.h"

#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/AssetBundleContents.h"
#include "Tools/DataBuilder/BundleFileBuilder.h"
#include "Tools/DataBuilder/ComponentValues.h"
#include "Tools/DataBuilder/WebStreamPacker.h"

namespace BundleWriting
{
// Logs the fault under the file's name and returns false in every case, so that a caller can
// report and give up in one return statement.
bool Fail(const BundleFileDescription& file, const EngineString& fault)
{
    ErrorString(FormatString("Data builder: %s: %s", file.name.c_str(), fault.c_str()).c_str());
    return false;
}

// Creates the file's objects, stopping at the first failure. Path IDs are handed out in the order
// objects are added, so moving a step here renumbers the objects that follow it. Managers come
// first because ApplyLevels and ApplyAssemblies write into managers that AddManager has
// remembered.
bool BundleFileBuilder::Build(bool holdsAssetBundle)
{
    if (holdsAssetBundle)
    {
        // Added ahead of the managers, so that the bundle object takes the file's first path ID.
        m_AssetBundle = &Produce<AssetBundle>();
        Add(*m_AssetBundle);
    }
    if (!AddEach(m_File.managers, &BundleFileBuilder::AddManager))
        return false;
    if (!m_File.levels.empty() && !ApplyLevels())
        return false;
    if (!m_File.assemblies.empty() && !ApplyAssemblies())
        return false;
    if (!AddEach(m_File.audioClips, &BundleFileBuilder::AddAudioClip) ||
        !AddEach(m_File.textAssets, &BundleFileBuilder::AddTextAsset) ||
        !AddEach(m_File.navMeshes, &BundleFileBuilder::AddNavMesh) ||
        !AddEach(m_File.textures, &BundleFileBuilder::AddTexture))
        return false;
    // A working copy, since AddAtlasPage stores the packed rectangles in the sprites.
    // AddSpriteAtlas must later be given these atlases, not those of the description, to see the
    // rectangles.
    m_Atlases.assign(m_File.spriteAtlases.begin(), m_File.spriteAtlases.end());
    for (BundleSpriteAtlas& atlas : m_Atlases)
    {
        // The first sprite decides for the whole atlas. If it names a picture, the page is packed
        // here; if not, the sprites keep their described rectangles and the atlas uses a texture
        // that the file adds by name.
        if (!atlas.sprites.empty() && !atlas.sprites.front().picture.empty() && !AddAtlasPage(atlas))
            return false;
    }
    if (!AddEach(m_File.bitmapFonts, &BundleFileBuilder::AddFontPage) ||
        !AddEach(m_File.shaders, &BundleFileBuilder::AddShader))
        return false;
    for (const BundleMaterial& material : m_File.materials)
        AddMaterial(material);
    for (const BundlePhysicMaterial& material : m_File.physicMaterials)
        AddPhysicMaterial(material);
    // Sprite atlases wait until here because they look up their page among the assets already
    // added. Their generated game objects therefore follow the described ones.
    if (!AddEach(m_File.animationClips, &BundleFileBuilder::AddAnimationClip) ||
        !AddEach(m_File.animatorControllers, &BundleFileBuilder::AddAnimatorController) ||
        !AddEach(m_File.terrainDatas, &BundleFileBuilder::AddTerrainData) ||
        !AddEach(m_File.skinnedMeshes, &BundleFileBuilder::AddSkinnedMesh) ||
        !AddEach(m_File.scriptAssets, &BundleFileBuilder::AddScriptAsset) ||
        !AddEach(m_File.gameObjects, &BundleFileBuilder::AddGameObject) ||
        !AddEach(m_Atlases, &BundleFileBuilder::AddSpriteAtlas))
        return false;
    // AddFontPage appended one page for each font in the same order, so index i names a font and
    // its own page.
    for (size_t i = 0; i < m_File.bitmapFonts.size(); ++i)
    {
        if (!AddBitmapFont(m_File.bitmapFonts[i], m_FontPages[i]))
            return false;
    }
    // Baking comes after both the clips and the avatars have been added, and is skipped when an
    // avatar fails.
    return AddEach(m_File.avatars, &BundleFileBuilder::AddAvatar) && BakeHumanoidClips();
}

// Gives the objects their references, and must run only after Build has succeeded for every file,
// since a name may belong to a later file. Materials and terrain data are matched to their
// descriptions by index, so Build has to add them in description order without gaps.
bool BundleFileBuilder::Resolve()
{
    for (size_t i = 0; i < m_File.materials.size(); ++i)
    {
        if (!ResolveMaterial(*m_Materials[i], m_File.materials[i]))
            return false;
    }
    // These are the fields that were left unset during Build because they refer to other objects.
    // Each entry points at the described value instead of holding a copy, so the description must
    // outlive the builder.
    for (const DeferredValue& deferred : m_ReferenceValues)
    {
        EngineString fault;
        if (!SetComponentValue(*deferred.component, *deferred.value, ComponentLookup(), fault))
            return Fail(m_File, fault);
    }
    for (const DeferredMaterials& deferred : m_RendererMaterials)
    {
        if (!SetMaterials(*deferred.renderer, *deferred.names))
            return false;
    }
    for (size_t i = 0; i < m_File.terrainDatas.size(); ++i)
    {
        if (!ResolveTrees(*m_TerrainDatas[i], m_File.terrainDatas[i]) ||
            !ResolveSplats(*m_TerrainDatas[i], m_File.terrainDatas[i]) ||
            !ResolveDetails(*m_TerrainDatas[i], m_File.terrainDatas[i]))
            return false;
    }
    if (!ResolveNetworkPrefabs() || !ResolveResources())
        return false;
    return ApplyFieldValues();
}

// Passes on the shaders among the named assets, each under the name it was added with. Other kinds
// of asset fail the cast and are skipped.
void BundleFileBuilder::AddShadersTo(ScriptMapper& mapper) const
{
    for (const NamedAsset& asset : m_Assets)
    {
        if (Shader* shader = dynamic_cast<Shader*>(asset.object))
            mapper.AddShader(shader, asset.name.c_str());
    }
}

// Lists the objects for the bundle's contents: every object of the file, then the ones that can be
// found by name, with root game objects ahead of assets.
AssetBundleMemberObjects BundleFileBuilder::MemberObjects() const
{
    AssetBundleMemberObjects member;
    for (Object* object : m_Objects)
        member.objects.push_back(object);
    for (Tamso::GameObject* gameObject : m_GameObjects)
    {
        // A child game object is left out of the names but is still in the object list. One
        // without a transform counts as a root.
        if (gameObject->GetTransform() == nullptr || gameObject->GetTransform()->GetParent() == nullptr)
            member.namedAssets.emplace_back(EngineString(gameObject->GetName()), gameObject);
    }
    for (const NamedAsset& asset : m_Assets)
        member.namedAssets.emplace_back(asset.name, asset.object);
    return member;
}

// Gives the object the next path ID and records it under its instance ID. The counter is raised
// before use, so the third object added gets 3. Add an object once only: a second call would
// number it again, and the map would keep just the later number.
void BundleFileBuilder::Add(Object& object)
{
    m_Writer.AddObject(object, ++m_LastPathID);
    m_PathIDs[object.GetInstanceID()] = m_LastPathID;
    m_Objects.push_back(&object);
}

// Adds the object and also makes it findable by name, which AddSpriteAtlas, AddShadersTo and
// MemberObjects depend on.
void BundleFileBuilder::AddAsset(Object& asset, const EngineString& name)
{
    Add(asset);
    m_Assets.push_back(NamedAsset{name, &asset});
}

// Finds where an input file lies. An absolute path is kept; a path with the generated prefix loses
// the prefix and goes under the generated folder; any other goes under the source folder. Where
// the folder concerned is not set, the prefix gets no special treatment and a relative path is
// returned unchanged.
EngineString BundleFileBuilder::SourcePath(const EngineString& path) const
{
    if (IsAbsolutePath(path))
        return path;
    if (!m_Bundle.generatedFolder.empty() && std::string_view(path.c_str()).starts_with(kGeneratedPrefix))
        return AppendPathName(m_Bundle.generatedFolder, path.substr(kGeneratedPrefix.size()));
    return m_Bundle.sourceFolder.empty() ? path : AppendPathName(m_Bundle.sourceFolder, path);
}

bool BundleFileBuilder::AddManager(const EngineString& className)
{
    const int classID = Object::StringToClassID(className);
    // An unknown name gives -1, which is tested first so that the derivation checks see real class
    // IDs only.
    if (classID == -1 || (!Object::IsDerivedFromClassID(classID, ClassID(GlobalGameManager)) &&
                          !Object::IsDerivedFromClassID(classID, ClassID(LevelGameManager))))
        return Fail(m_File, FormatString("'%s' is not a global manager class or a level manager class", className.c_str()));
    Object* manager = Object::Produce(classID, 0, kBundleObjectLabel, kCreateObjectDefault);
    if (manager == nullptr)
        return Fail(m_File, FormatString("the class '%s' is not built", className.c_str()));
    // Defaults go in before the settings, so that a described setting overrides its default and
    // the fields not described keep theirs.
    manager->Reset();
    for (const BundleManagerSetting& setting : m_File.managerSettings)
    {
        EngineString fault;
        if (setting.manager != className)
            continue;
        // A reference may name an object that does not exist yet, so it is kept for Resolve. Plain
        // values can be set at once.
        if (IsComponentReferenceField(*manager, setting.value.key))
            m_ReferenceValues.push_back(DeferredValue{manager, &setting.value});
        else if (!SetComponentValue(*manager, setting.value, ObjectReferenceLookup(), fault))
            return Fail(m_File, fault);
    }
    // Remembers the managers that later steps fill in. The class ID is compared exactly, which
    // makes the static casts valid.
    if (classID == ClassID(BuildSettings))
        m_BuildSettings = static_cast<BuildSettings*>(manager);
    else if (classID == ClassID(MonoManager))
        m_MonoManager = static_cast<MonoManager*>(manager);
    else if (classID == ClassID(ScriptMapper))
        m_ScriptMapper = static_cast<ScriptMapper*>(manager);
    else if (classID == ClassID(NetworkManager))
        m_NetworkManager = static_cast<NetworkManager*>(manager);
    else if (classID == ClassID(ResourceManager))
        m_ResourceManager = static_cast<ResourceManager*>(manager);
    Add(*manager);
    return true;
}

// Appends the levels in description order, so a level's place in the description is also its place
// among those added here.
bool BundleFileBuilder::ApplyLevels()
{
    if (m_BuildSettings == nullptr)
        return Fail(m_File, "levels need a BuildSettings manager in the same file");
    for (const EngineString& level : m_File.levels)
        m_BuildSettings->levels.push_back(ScenePath{level});
    return true;
}

bool BundleFileBuilder::ApplyAssemblies()
{
    if (m_MonoManager == nullptr)
        return Fail(m_File, "assemblies need a MonoManager in the same file");
    for (const EngineString& assembly : m_File.assemblies)
        m_MonoManager->GetAssemblyNames().push_back(assembly);
    // Loaded now, so that the scripts of this and later files are checked as they are written.
    if (IsMonoRuntimeRunning())
        m_MonoManager->AwakeAfterLoad(kDidLoadFromDisk);
    return true;
}

namespace
{
// Every tag the game objects name that is no tag yet becomes the next user tag, in description
// order, so that the TagManager lists it and the game objects of every file can carry it. The
// built-in tags keep their own numbers, which the player registers before it reads the TagManager.
void RegisterDescribedTags(const BundleDescription& description)
{
    // "Untagged" stands for the whole built-in set: if it is missing, the defaults are registered
    // before any user tag is looked up.
    if (StringToTag("Untagged") == -1)
        RegisterDefaultTagsAndLayers();
    for (const BundleFileDescription& file : description.files)
    {
        for (const BundleGameObject& gameObject : file.gameObjects)
        {
            // The next number follows from the user tags already present: with two of them, a new
            // name gets kFirstUserTag + 2. When the same name comes up again it is found and
            // skipped.
            if (!gameObject.tag.empty() && StringToTag(gameObject.tag.c_str()) == -1)
                RegisterTag(kFirstUserTag + static_cast<int>(GetUserTagNames().size()), gameObject.tag.c_str());
        }
    }
}

// Fills the bundle object of each asset bundle from its members.
bool FillAssetBundles(const BundleDescription& description, const BundleFileBuilders& files)
{
    // A bundle's members are a contiguous run of files, and its bundle object is in the first.
    // With firstFile 3 and fileCount 2, files 3 and 4 are gathered and the object of file 3 is
    // filled.
    for (const BundleAssetBundle& bundle : description.assetBundles)
    {
        std::vector<AssetBundleMemberObjects> members;
        for (size_t i = bundle.firstFile; i < bundle.firstFile + bundle.fileCount; ++i)
            members.push_back(files[i]->MemberObjects());
        EngineString fault;
        if (!FillAssetBundleContents(*files[bundle.firstFile]->GetAssetBundle(), members, bundle.mainAsset.c_str(), fault))
            return Fail(description.files[bundle.firstFile], fault);
    }
    return true;
}

// Packs the members' bytes into the bundle's stream, written to its path in the folder.
bool WriteAssetBundle(const BundleDescription& description, const BundleAssetBundle& bundle, const BundleFileBuilders& files,
                      std::string_view folder)
{
    WebStreamPackDefinition definition;
    definition.packing = bundle.compressed ? kWebStreamPackLzma : kWebStreamPackStored;
    for (size_t i = bundle.firstFile; i < bundle.firstFile + bundle.fileCount; ++i)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // Members are serialized to memory and copied into the definition, because the temporary
        // array ends with each pass of the loop.
        if (!files[i]->WriteToMemory(bytes))
            return Fail(description.files[i], "the member file cannot be written");
        definition.members.push_back(WebStreamMember{files[i]->Name().c_str(), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    std::vector<uint8_t> stream;
    std::string error;
    if (!PackWebStream(definition, stream, error))
        return Fail(description.files[bundle.firstFile], FormatString("the bundle %s cannot be packed: %s", bundle.path.c_str(), error.c_str()));
    // The bundle's path may contain subfolders, so its parent folder is created when missing. If
    // that fails, the write is not tried.
    const EngineString path = AppendPathName(folder, bundle.path);
    const EngineString parent = DeleteLastPathNameComponent(path);
    if ((!DirectoryExists(parent) && !CreateDirectoryRecursive(parent)) || !WriteBytesToFile(stream.data(), stream.size(), path))
        return Fail(description.files[bundle.firstFile], FormatString("the bundle %s cannot be written", bundle.path.c_str()));
    return true;
}
}
}

// Runs the passes in their required order. The writing loops come last, so a description that
// fails to build or resolve returns before reaching them.
bool WriteBundle(const BundleDescription& description, std::string_view folder)
{
    using namespace BundleWriting;
    if (!DirectoryExists(folder) && !CreateDirectoryRecursive(folder))
    {
        ErrorString(FormatString("Data builder: cannot create the folder %s", EngineString(folder.data(), folder.size()).c_str()).c_str());
        return false;
    }
    RegisterDescribedTags(description);
    BundleFileBuilders files;
    for (size_t i = 0; i < description.files.size(); ++i)
    {
        const BundleAssetBundle* const bundle = AssetBundleOfFile(description, i);
        files.push_back(TAMSO_NEW_OWNED(BundleFileBuilder, kMemTempAlloc)(description.files[i], description, files));
        // Only the first file of a bundle holds the bundle object: with firstFile 3 and two
        // members, Build gets true for index 3 and false for index 4. A file outside any bundle
        // gets false.
        if (!files.back()->Build(bundle != nullptr && bundle->firstFile == i))
            return false;
    }
    // A script mapper finds every shader of the player's own files by name, so that a shader of one
    // file falls back to a shader of another; one in an asset bundle finds the shaders of its file.
    for (size_t holder = 0; holder < files.size(); ++holder)
    {
        ScriptMapper* const mapper = files[holder]->GetScriptMapper();
        const bool inAssetBundle = AssetBundleOfFile(description, holder) != nullptr;
        // The null test is part of the loop condition, so a file without a script mapper does no
        // work here.
        for (size_t i = 0; mapper != nullptr && i < files.size(); ++i)
        {
            if (inAssetBundle ? i == holder : AssetBundleOfFile(description, i) == nullptr)
                files[i]->AddShadersTo(*mapper);
        }
    }
    for (const auto& file : files)
    {
        if (!file->Resolve())
            return false;
    }
    if (!FillAssetBundles(description, files))
        return false;
    for (size_t i = 0; i < files.size(); ++i)
    {
        // Bundle members need this step too, although they are not written as loose files:
        // WriteAssetBundle serializes them in the loop below, after every file has declared its
        // external objects.
        files[i]->DeclareExternalObjects();
        if (AssetBundleOfFile(description, i) == nullptr && !files[i]->Write(AppendPathName(folder, files[i]->Name())))
            return Fail(description.files[i], "the file cannot be written");
    }
    for (const BundleAssetBundle& bundle : description.assetBundles)
    {
        if (!WriteAssetBundle(description, bundle, files, folder))
            return false;
    }
    return true;
}
