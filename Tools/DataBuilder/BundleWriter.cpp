#include "Tools/DataBuilder/BundleWriter.h"

#include <charconv>
#include <deque>
#include <initializer_list>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/Animation/CurveKeyUtilities.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Misc/Loading/AssetBundle.h"
#include "Runtime/Misc/Loading/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Digest.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Tools/DataBuilder/AnimatorAssetBuilder.h"
#include "Tools/DataBuilder/AssetBundleContents.h"
#include "Tools/DataBuilder/AtlasPacking.h"
#include "Tools/DataBuilder/BitmapFontRaster.h"
#include "Tools/DataBuilder/BuiltinFont.h"
#include "Tools/DataBuilder/ComponentValues.h"
#include "Tools/DataBuilder/ScriptFieldValues.h"
#include "Tools/DataBuilder/SkinnedMeshAsset.h"
#include "Tools/DataBuilder/WebStreamPacker.h"
#include "Tools/NavMeshTiles/NavigationMap.h"

namespace
{
// A network prefab's GUID: the MD5 digest of its name, in four little-endian words.
GUID NetworkPrefabGUID(const char* name)
{
    uint8_t digest[kMaxDigestSize];
    ComputeDigest(kDigestMD5, name, std::strlen(name), digest);
    GUID guid;
    for (int word = 0; word < 4; ++word)
        guid.data[word] = uint32_t(digest[4 * word]) | uint32_t(digest[4 * word + 1]) << 8 |
                          uint32_t(digest[4 * word + 2]) << 16 | uint32_t(digest[4 * word + 3]) << 24;
    return guid;
}

constexpr MemLabelId kBundleObjectLabel = kMemBaseObject;
constexpr std::string_view kGeneratedPrefix = "Generated/";

bool Fail(const BundleFileDescription& file, const EngineString& fault)
{
    ErrorString(FormatString("Data builder: %s: %s", file.name.c_str(), fault.c_str()).c_str());
    return false;
}

// Every tag the game objects name that is no tag yet becomes the next user tag, in description
// order, so that the TagManager lists it and the game objects of every file can carry it. The
// built-in tags keep their own numbers, which the player registers before it reads the TagManager.
void RegisterDescribedTags(const BundleDescription& description)
{
    if (StringToTag("Untagged") == -1)
        RegisterDefaultTagsAndLayers();
    for (const BundleFileDescription& file : description.files)
    {
        for (const BundleGameObject& gameObject : file.gameObjects)
        {
            if (!gameObject.tag.empty() && StringToTag(gameObject.tag.c_str()) == -1)
                RegisterTag(kFirstUserTag + static_cast<int>(GetUserTagNames().size()), gameObject.tag.c_str());
        }
    }
}

// Records each instance ID a reference walk offers, once, in the order met.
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
    bool Build(bool holdsAssetBundle)
    {
        if (holdsAssetBundle)
        {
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
        m_Atlases.assign(m_File.spriteAtlases.begin(), m_File.spriteAtlases.end());
        for (BundleSpriteAtlas& atlas : m_Atlases)
        {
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
        if (!AddEach(m_File.animationClips, &BundleFileBuilder::AddAnimationClip) ||
            !AddEach(m_File.animatorControllers, &BundleFileBuilder::AddAnimatorController) ||
            !AddEach(m_File.terrainDatas, &BundleFileBuilder::AddTerrainData) ||
            !AddEach(m_File.skinnedMeshes, &BundleFileBuilder::AddSkinnedMesh) ||
            !AddEach(m_File.scriptAssets, &BundleFileBuilder::AddScriptAsset) ||
            !AddEach(m_File.gameObjects, &BundleFileBuilder::AddGameObject) ||
            !AddEach(m_Atlases, &BundleFileBuilder::AddSpriteAtlas))
            return false;
        for (size_t i = 0; i < m_File.bitmapFonts.size(); ++i)
        {
            if (!AddBitmapFont(m_File.bitmapFonts[i], m_FontPages[i]))
                return false;
        }
        return AddEach(m_File.avatars, &BundleFileBuilder::AddAvatar);
    }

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

    bool AddSkinnedMesh(const BundleSkinnedMesh& description)
    {
        Mesh& mesh = Produce<Mesh>();
        EngineString fault;
        if (!FillSkinnedMesh(mesh, description, fault))
            return Fail(m_File, fault);
        AddAsset(mesh, description.name);
        return true;
    }

    // After the file's game objects, whose hierarchy the avatar describes.
    bool AddAvatar(const BundleAvatar& description)
    {
        Tamso::GameObject* const gameObject = GameObjectNamed(description.gameObject);
        if (gameObject == nullptr)
            return Fail(m_File, FormatString("the avatar '%s' names no game object '%s' of this file", description.name.c_str(),
                                             description.gameObject.c_str()));
        Avatar& avatar = Produce<Avatar>();
        avatar.SetName(description.name.c_str());
        HumanDescription human;
        human.rootMotionTransformName = description.rootMotion;
        for (const auto& [transform, bone] : description.humanBones)
            human.human.push_back({transform, bone, HumanLimitDescription()});
        const EngineString message = AvatarBuilder::BuildAvatar(avatar, *gameObject, human, AvatarBuilder::AvatarType(description.type),
                                                                uint32_t(description.flags));
        if (!message.empty())
            return Fail(m_File, message);
        AddAsset(avatar, avatar.GetName());
        return true;
    }

    // The atlas's pictures packed into a page of their own, each with a border of its edge
    // texels around it so that filtering at its edge reads nothing of its neighbours; the
    // entries take their packed rectangles.
    bool AddAtlasPage(BundleSpriteAtlas& atlas)
    {
        constexpr int kGap = 2;
        constexpr int kMaxSide = 4096;
        std::vector<OwnedPtr<ImageBuffer, kMemTempAlloc>> pictures;
        std::vector<AtlasPackedRect> rects;
        for (const BundleAtlasSprite& sprite : atlas.sprites)
        {
            const EngineString source = SourcePath(sprite.picture);
            EngineString bytes;
            if (!ReadStringFromFile(&bytes, source))
                return Fail(m_File, FormatString("the image file '%s' cannot be read", source.c_str()));
            OwnedPtr<ImageBuffer, kMemTempAlloc>& picture = pictures.emplace_back(TAMSO_NEW_OWNED(ImageBuffer, kMemTempAlloc)());
            ImageBufferDecodeTarget target(*picture);
            if (!DecodePNGIntoImage(target, bytes.data(), bytes.size()))
                return Fail(m_File, FormatString("the image file '%s' is not a PNG file", sprite.picture.c_str()));
            rects.push_back(AtlasPackedRect{picture->GetWidth(), picture->GetHeight()});
        }
        const AtlasPackedPage packed = PackAtlasPage(rects, kGap, kMaxSide);
        if (packed.width == 0)
            return Fail(m_File, FormatString("the pictures of the atlas '%s' do not fit a page of %d texels", atlas.name.c_str(), kMaxSide));
        Texture2D& texture = Produce<Texture2D>();
        texture.SetName(atlas.texture.c_str());
        if (!texture.AllocateImage(packed.width, packed.height, kTexFormatARGB32, 0, 1))
            return Fail(m_File, FormatString("the page of the atlas '%s' does not fit a texture", atlas.name.c_str()));
        ImageRef level;
        texture.GetWriteImageRef(level, 0, 0);
        for (int row = 0; row < level.GetHeight(); ++row)
            std::memset(level.GetRowPtr(row), 0, static_cast<size_t>(level.GetWidth()) * 4);
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            const AtlasPackedRect& rect = packed.rects[i];
            CopyPictureWithBorder(level, *pictures[i], rect.x, rect.y);
            BundleAtlasSprite& sprite = atlas.sprites[i];
            sprite.x = rect.x;
            sprite.y = rect.y;
            sprite.width = rect.width;
            sprite.height = rect.height;
        }
        texture.SetIsReadable(true);
        texture.SetWrapMode(kTexWrapClamp);
        texture.SetFilterMode(kTexFilterBilinear);
        AddAsset(texture, texture.GetName());
        return true;
    }

    // The font's glyphs drawn into a page of their own: white, their coverage as alpha.
    bool AddFontPage(const BundleBitmapFont& font)
    {
        constexpr int kFirstCode = 32;
        constexpr int kLastCode = 126;
        BitmapFontPage& page = m_FontPages.emplace_back();
        std::string fault;
        if (!RasteriseBitmapFont(kBuiltinFontFacePath, font.pixelSize, kFirstCode, kLastCode, page, fault))
            return Fail(m_File, FormatString("the bitmap font '%s': %s", font.name.c_str(), fault.c_str()));
        Texture2D& texture = Produce<Texture2D>();
        texture.SetName(font.texture.c_str());
        if (!texture.AllocateImage(page.width, page.height, kTexFormatARGB32, 0, 1))
            return Fail(m_File, FormatString("the page of the bitmap font '%s' does not fit a texture", font.name.c_str()));
        ImageRef level;
        texture.GetWriteImageRef(level, 0, 0);
        for (int row = 0; row < page.height; ++row)
        {
            uint8_t* texel = level.GetRowPtr(row);
            for (int column = 0; column < page.width; ++column, texel += 4)
            {
                texel[0] = page.coverage[static_cast<size_t>(row) * page.width + column];
                texel[1] = texel[2] = texel[3] = 255;
            }
        }
        texture.SetIsReadable(true);
        texture.SetWrapMode(kTexWrapClamp);
        texture.SetFilterMode(kTexFilterBilinear);
        AddAsset(texture, texture.GetName());
        return true;
    }

    // The font prefab as the game object and script field lines it stands for: one glyph record
    // a code from 0 (those below the page's first code draw nothing), each quad from the line's
    // top-left corner down, its texture corners the top-left and bottom-right of its bitmap.
    bool AddBitmapFont(const BundleBitmapFont& description, const BitmapFontPage& page)
    {
        BundleGameObject& gameObject = m_GeneratedObjects.emplace_back();
        gameObject.name = description.name;
        BundleScript& script = gameObject.scripts.emplace_back();
        script.assembly = "Assembly-CSharp.dll";
        script.className = "Kit2dBitmapFont";
        auto field = [&script](const EngineString& name, const EngineString& value) {
            script.fields.push_back(BundleScriptField{name, value});
        };
        field("fontMaterial", description.material);
        field("formatVersion", "2");
        field("lineHeight", Number(page.lineHeight));
        field("texelWorldSize", "1 1");
        const float width = static_cast<float>(page.width);
        const float height = static_cast<float>(page.height);
        const int firstCode = page.glyphs.empty() ? 0 : page.glyphs.front().code;
        for (int code = 0; code < firstCode; ++code)
            field(FormatString("glyphs.%d.stepWidth", code), "0");
        for (const BitmapFontGlyph& glyph : page.glyphs)
        {
            const EngineString prefix = FormatString("glyphs.%d.", glyph.code);
            const float top = -(page.ascender - static_cast<float>(glyph.top));
            const float left = static_cast<float>(glyph.left);
            field(prefix + "cornerA", Numbers({left, top, 0}));
            field(prefix + "cornerB", Numbers({left + glyph.width, top - glyph.height, 0}));
            field(prefix + "texA", Numbers({glyph.x / width, (glyph.y + glyph.height) / height, 0}));
            field(prefix + "texB", Numbers({(glyph.x + glyph.width) / width, glyph.y / height, 0}));
            field(prefix + "stepWidth", Number(glyph.advance));
        }
        return AddGameObject(gameObject);
    }

    // The atlas prefab as the game object and script field lines it stands for: each entry a
    // centred quad of the rectangle's world size over the rectangle's texture coordinates, with
    // a box of its size when it asks for one.
    bool AddSpriteAtlas(const BundleSpriteAtlas& description)
    {
        Texture2D* page = nullptr;
        for (const NamedAsset& asset : m_Assets)
        {
            if (asset.name == description.texture && asset.object->GetClassID() == ClassID(Texture2D))
                page = static_cast<Texture2D*>(asset.object);
        }
        if (page == nullptr)
            return Fail(m_File, FormatString("the sprite atlas '%s' names no texture2d of this file ('%s')",
                                             description.name.c_str(), description.texture.c_str()));
        const float pageWidth = static_cast<float>(page->GetPixelWidth());
        const float pageHeight = static_cast<float>(page->GetPixelHeight());
        const float texel = description.orthographicSize > 0.0f ? 2.0f * description.orthographicSize / description.screenHeight : 1.0f;
        BundleGameObject& gameObject = m_GeneratedObjects.emplace_back();
        gameObject.name = description.name;
        BundleScript& script = gameObject.scripts.emplace_back();
        script.assembly = "Assembly-CSharp.dll";
        script.className = "Kit2dSpriteAtlas";
        auto field = [&script](const EngineString& name, const EngineString& value) {
            script.fields.push_back(BundleScriptField{name, value});
        };
        field("primaryMaterial", description.material);
        field("materialList", description.material);
        field("texturePages", description.texture);
        field("formatVersion", "3");
        if (description.orthographicSize > 0.0f)
        {
            field("invBuildOrthoSize", Number(1.0f / description.orthographicSize));
            field("halfBuildHeight", Number(description.screenHeight * 0.5f));
        }
        for (size_t i = 0; i < description.sprites.size(); ++i)
        {
            const BundleAtlasSprite& sprite = description.sprites[i];
            if (sprite.x + sprite.width > pageWidth || sprite.y + sprite.height > pageHeight)
                return Fail(m_File, FormatString("the sprite '%s' of the atlas '%s' lies outside its texture",
                                                 sprite.name.c_str(), description.name.c_str()));
            const float w = sprite.worldWidth.value_or(sprite.width * texel);
            const float h = sprite.worldHeight.value_or(sprite.height * texel);
            const float u0 = sprite.x / pageWidth, u1 = (sprite.x + sprite.width) / pageWidth;
            const float v0 = sprite.y / pageHeight, v1 = (sprite.y + sprite.height) / pageHeight;
            const EngineString entry = FormatString("entries.%u.", static_cast<unsigned>(i));
            field(entry + "spriteName", sprite.name);
            field(entry + "vertexPositions", Numbers({-w / 2, -h / 2, 0, w / 2, -h / 2, 0, -w / 2, h / 2, 0, w / 2, h / 2, 0}));
            field(entry + "texCoords", Numbers({u0, v0, u1, v0, u0, v1, u1, v1}));
            field(entry + "triangleIndices", "0 3 1 2 3 0");
            field(entry + "trimBounds", Numbers({0, 0, 0, w, h, 0}));
            field(entry + "fullBounds", Numbers({0, 0, 0, w, h, 0}));
            field(entry + "baseMaterial", description.material);
            field(entry + "texelWorldSize", Numbers({w / sprite.width, h / sprite.height}));
            field(entry + "collisionKind", Number(static_cast<float>(sprite.collisionKind)));
            if (sprite.collisionKind == 2)
                field(entry + "collisionPoints", Numbers({0, 0, 0, w / 2, h / 2, sprite.collisionDepth / 2}));
        }
        return AddGameObject(gameObject);
    }

    static EngineString Number(float value) { return FormatString("%.9g", value); }

    static EngineString Numbers(std::initializer_list<float> values)
    {
        EngineString text;
        for (const float value : values)
            text += (text.empty() ? "" : " ") + Number(value);
        return text;
    }

    // After every file is built, so that a reference may name any object of the bundle.
    bool Resolve()
    {
        for (size_t i = 0; i < m_File.materials.size(); ++i)
        {
            if (!ResolveMaterial(*m_Materials[i], m_File.materials[i]))
                return false;
        }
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
        if (!ResolveNetworkPrefabs())
            return false;
        return ApplyFieldValues();
    }

    // Every object of another file of the bundle that an object of this file refers to is
    // declared to the writer, under an external reference to its file made on first use.
    void DeclareExternalObjects()
    {
        ReferenceCollector collector;
        for (Object* object : m_Objects)
        {
            RemapPPtrTransfer transfer(kTransferSerializedFile, false);
            transfer.SetGenerateIDFunctor(&collector);
            object->TransferRemapPPtr(transfer);
        }
        for (const int32_t instanceID : collector.Found())
        {
            if (m_PathIDs.count(instanceID) != 0 || m_Declared.count(instanceID) != 0)
                continue;
            for (const auto& file : m_Files)
            {
                const int32_t pathID = file->PathIDOf(instanceID);
                if (file.get() == this || pathID == 0)
                    continue;
                m_Writer.AddExternalObject(instanceID, ExternalFileID(file->Name().c_str()), pathID);
                m_Declared.insert(instanceID);
                break;
            }
        }
    }

    bool Write(const EngineString& path) { return m_Writer.WriteToFile(path.c_str()); }
    bool WriteToMemory(dynamic_array<uint8_t>& bytes) { return m_Writer.WriteToMemory(bytes); }

    AssetBundle* GetAssetBundle() const { return m_AssetBundle; }
    // The script mapper among this file's managers; null when it has none.
    ScriptMapper* GetScriptMapper() const { return m_ScriptMapper; }

    // Lists every shader of this file in the script mapper under the name of its Shader statement.
    void AddShadersTo(ScriptMapper& mapper) const
    {
        for (const NamedAsset& asset : m_Assets)
        {
            if (Shader* shader = dynamic_cast<Shader*>(asset.object))
                mapper.AddShader(shader, asset.name.c_str());
        }
    }

    // What a bundle lists of this file: every object, and the root game objects and assets by name.
    AssetBundleMemberObjects MemberObjects() const
    {
        AssetBundleMemberObjects member;
        for (Object* object : m_Objects)
            member.objects.push_back(object);
        for (Tamso::GameObject* gameObject : m_GameObjects)
        {
            if (gameObject->GetTransform() == nullptr || gameObject->GetTransform()->GetParent() == nullptr)
                member.namedAssets.emplace_back(EngineString(gameObject->GetName()), gameObject);
        }
        for (const NamedAsset& asset : m_Assets)
            member.namedAssets.emplace_back(asset.name, asset.object);
        return member;
    }

    // The path ID of an object of this file; 0 for any other.
    int32_t PathIDOf(int32_t instanceID) const
    {
        const auto found = m_PathIDs.find(instanceID);
        return found != m_PathIDs.end() ? found->second : 0;
    }

    // The first game object of the name; null when there is none.
    Tamso::GameObject* GameObjectNamed(std::string_view name) const
    {
        for (Tamso::GameObject* gameObject : m_GameObjects)
        {
            if (name == gameObject->GetName())
                return gameObject;
        }
        return nullptr;
    }

    // The assets of the name, in the order they were built.
    std::vector<Object*> AssetsNamed(std::string_view name) const
    {
        std::vector<Object*> assets;
        for (const NamedAsset& asset : m_Assets)
        {
            if (name == asset.name)
                assets.push_back(asset.object);
        }
        return assets;
    }

private:
    void Add(Object& object)
    {
        m_Writer.AddObject(object, ++m_LastPathID);
        m_PathIDs[object.GetInstanceID()] = m_LastPathID;
        m_Objects.push_back(&object);
    }

    // A shader goes by the name of its Shader statement, which it learns only when it is parsed.
    void AddAsset(Object& asset, const EngineString& name)
    {
        Add(asset);
        m_Assets.push_back(NamedAsset{name, &asset});
    }

    EngineString SourcePath(const EngineString& path) const
    {
        if (IsAbsolutePath(path))
            return path;
        if (!m_Bundle.generatedFolder.empty() && std::string_view(path.c_str()).starts_with(kGeneratedPrefix))
            return AppendPathName(m_Bundle.generatedFolder, path.substr(kGeneratedPrefix.size()));
        return m_Bundle.sourceFolder.empty() ? path : AppendPathName(m_Bundle.sourceFolder, path);
    }

    int32_t ExternalFileID(const char* pathName)
    {
        for (const auto& [name, fileID] : m_ExternalFiles)
        {
            if (name == pathName)
                return fileID;
        }
        FileIdentifier file;
        file.pathName = pathName;
        const int32_t fileID = m_Writer.AddExternalReference(file);
        m_ExternalFiles.emplace_back(EngineString(pathName), fileID);
        return fileID;
    }

    // The file a reference names and the name within it: "file/name" names a game object or an
    // asset of another described file, anything else one of this file.
    std::pair<const BundleFileBuilder*, std::string_view> Target(std::string_view reference) const
    {
        const size_t slash = reference.find('/');
        if (slash != std::string_view::npos)
        {
            for (const auto& file : m_Files)
            {
                if (reference.substr(0, slash) == file->Name().c_str())
                    return {file.get(), reference.substr(slash + 1)};
            }
        }
        return {this, reference};
    }

    // "this file" or "that file", for the messages about the reference.
    const char* Whose(std::string_view reference) const { return Target(reference).first == this ? "this file" : "that file"; }

    // The object a reference names that is of the class: the game object itself or its first
    // component of the class, else an asset of the class, else a built-in resource of the class
    // when the reference names no file. Null when there is none.
    Object* ObjectNamed(std::string_view reference, int classID)
    {
        const auto [file, name] = Target(reference);
        if (Tamso::GameObject* gameObject = file->GameObjectNamed(name))
        {
            if (Object::IsDerivedFromClassID(ClassID(GameObject), classID))
                return gameObject;
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Object* component = gameObject->GetComponentPtrAtIndex(i);
                if (Object::IsDerivedFromClassID(component->GetClassID(), classID))
                    return component;
            }
        }
        for (Object* asset : file->AssetsNamed(name))
        {
            if (Object::IsDerivedFromClassID(asset->GetClassID(), classID))
                return asset;
        }
        return file == this ? BuiltinResource(name, classID) : nullptr;
    }

    ObjectReferenceLookup ComponentLookup()
    {
        return [this](std::string_view reference, int classID) { return ObjectNamed(reference, classID); };
    }

    // A stand-in object declared to live in the built-in resource file under the resource's
    // local ID, one per resource; null when no resource of the class has the name.
    Object* BuiltinResource(std::string_view name, int classID)
    {
        BuiltinResourceManager table;
        RegisterBuiltinResources(table);
        for (const BuiltinResourceManager::Resource& resource : table.GetResources())
        {
            if (name != resource.name || !Object::IsDerivedFromClassID(resource.classID, classID))
                continue;
            for (const auto& [localID, standIn] : m_BuiltinStandIns)
            {
                if (localID == resource.localID)
                    return standIn;
            }
            Object* standIn = Object::Produce(resource.classID, 0, kBundleObjectLabel, kCreateObjectDefault);
            if (standIn == nullptr)
                return nullptr;
            standIn->Reset();
            m_Writer.AddExternalObject(standIn->GetInstanceID(), ExternalFileID(BuiltinResourceManager::kResourceFile),
                                       resource.localID);
            m_Declared.insert(standIn->GetInstanceID());
            m_BuiltinStandIns.emplace_back(resource.localID, standIn);
            return standIn;
        }
        return nullptr;
    }

    bool AddManager(const EngineString& className)
    {
        const int classID = Object::StringToClassID(className);
        if (classID == -1 || (!Object::IsDerivedFromClassID(classID, ClassID(GlobalGameManager)) &&
                              !Object::IsDerivedFromClassID(classID, ClassID(LevelGameManager))))
            return Fail(m_File, FormatString("'%s' is not a global manager class or a level manager class", className.c_str()));
        Object* manager = Object::Produce(classID, 0, kBundleObjectLabel, kCreateObjectDefault);
        if (manager == nullptr)
            return Fail(m_File, FormatString("the class '%s' is not built", className.c_str()));
        manager->Reset();
        for (const BundleManagerSetting& setting : m_File.managerSettings)
        {
            EngineString fault;
            if (setting.manager != className)
                continue;
            if (IsComponentReferenceField(*manager, setting.value.key))
                m_ReferenceValues.push_back(DeferredValue{manager, &setting.value});
            else if (!SetComponentValue(*manager, setting.value, ObjectReferenceLookup(), fault))
                return Fail(m_File, fault);
        }
        if (classID == ClassID(BuildSettings))
            m_BuildSettings = static_cast<BuildSettings*>(manager);
        else if (classID == ClassID(MonoManager))
            m_MonoManager = static_cast<MonoManager*>(manager);
        else if (classID == ClassID(ScriptMapper))
            m_ScriptMapper = static_cast<ScriptMapper*>(manager);
        else if (classID == ClassID(NetworkManager))
            m_NetworkManager = static_cast<NetworkManager*>(manager);
        Add(*manager);
        return true;
    }

    // The clip keeps the file's bytes; the player decodes them when it loads the clip.
    bool AddAudioClip(const EngineString& path)
    {
        const EngineString source = SourcePath(path);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, source))
            return Fail(m_File, FormatString("the audio file '%s' cannot be read", source.c_str()));
        const int type = AudioClip::GetTypeFromExtension(GetPathNameExtension(path));
        if (type != AudioClip::kTypeWAV)
            return Fail(m_File, FormatString("the audio file '%s' is not a WAV file", path.c_str()));
        AudioClip& clip = Produce<AudioClip>();
        clip.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
        clip.SetAudioData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), type, 0, true);
        AddAsset(clip, clip.GetName());
        return true;
    }

    // The asset keeps the file's bytes exactly as they are.
    bool AddTextAsset(const EngineString& path)
    {
        const EngineString source = SourcePath(path);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, source))
            return Fail(m_File, FormatString("the text file '%s' cannot be read", source.c_str()));
        TextAsset& asset = Produce<TextAsset>();
        asset.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
        asset.SetScript(TextAsset::ScriptString(bytes.data(), bytes.size()), true);
        AddAsset(asset, asset.GetName());
        return true;
    }

    // The tile set baked from the map's cells and connections.
    bool AddNavMesh(const EngineString& path)
    {
        const EngineString source = SourcePath(path);
        EngineString text;
        if (!ReadStringFromFile(&text, source))
            return Fail(m_File, FormatString("the navigation map '%s' cannot be read", source.c_str()));
        NavigationMap map;
        std::string fault;
        if (!ParseNavigationMap(std::string_view(text.data(), text.size()), map, fault))
            return Fail(m_File, FormatString("the navigation map '%s': %s", path.c_str(), fault.c_str()));
        const std::vector<uint8_t> tiles = WriteNavigationMapTileSet(map);
        NavMesh& navMesh = Produce<NavMesh>();
        navMesh.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
        navMesh.SetMeshData(tiles.data(), tiles.size());
        AddAsset(navMesh, navMesh.GetName());
        return true;
    }

    // The picture in level 0, the mip chain rebuilt from it; nothing is uploaded here.
    bool AddTexture(const BundleTexture& description)
    {
        const EngineString& path = description.path;
        const EngineString source = SourcePath(path);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, source))
            return Fail(m_File, FormatString("the image file '%s' cannot be read", source.c_str()));
        ImageBuffer picture;
        ImageBufferDecodeTarget target(picture);
        if (!DecodePNGIntoImage(target, bytes.data(), bytes.size()))
            return Fail(m_File, FormatString("the image file '%s' is not a PNG file", path.c_str()));
        Texture2D& texture = Produce<Texture2D>();
        texture.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
        const TextureFormat format = static_cast<TextureFormat>(description.format);
        if (!texture.AllocateImage(picture.GetWidth(), picture.GetHeight(), format,
                                   description.mipMaps ? Texture2D::kMipmapMask : 0, 1))
            return Fail(m_File, FormatString("the image file '%s' does not fit a texture", path.c_str()));
        ImageRef level;
        texture.GetWriteImageRef(level, 0, 0);
        BlitImage(level, picture, 0);
        texture.RebuildMipMaps();
        texture.SetIsReadable(description.readable);
        texture.SetWrapMode(description.wrapMode);
        texture.SetFilterMode(description.filterMode);
        AddAsset(texture, texture.GetName());
        return true;
    }

    // The text as it is, named by its Shader statement; the player parses it when it loads it.
    bool AddShader(const EngineString& path)
    {
        const EngineString source = SourcePath(path);
        EngineString text;
        if (!ReadStringFromFile(&text, source))
            return Fail(m_File, FormatString("the shader file '%s' cannot be read", source.c_str()));
        const EngineString name = ShaderNameOf(text);
        if (name.empty())
            return Fail(m_File, FormatString("the shader file '%s' names no shader", path.c_str()));
        Shader& shader = Produce<Shader>();
        shader.SetName(name.c_str());
        shader.SetScript(TextAsset::ScriptString(text.c_str(), text.size()), true);
        shader.SetPathName(path);
        AddAsset(shader, name);
        return true;
    }

    // The name in the text's Shader statement, which the parse keeps even when the text is broken
    // further on; nothing is converted.
    static EngineString ShaderNameOf(const EngineString& text)
    {
        ShaderScript::ParserString& name = ShaderScript::GetShaderParseContext().shaderName;
        name.clear();
        ShaderErrors errors;
        ShaderScript::ShaderTextParse parse(text.data(), text.size(), kGfxRendererOpenGLES20, errors);
        parse.Run();
        return EngineString(name.c_str());
    }

    // The clip as described, its keys' slopes from their neighbours, stored by its own transfer.
    bool AddAnimationClip(const BundleAnimationClip& description)
    {
        AnimationClip& clip = Produce<AnimationClip>();
        clip.SetName(description.name.c_str());
        clip.SetAnimationType(description.animationType);
        clip.SetWrapMode(static_cast<AnimationWrapMode>(description.wrapMode));
        clip.SetSampleRate(description.sampleRate);
        clip.SetCompressed(description.compressed);
        for (const BundleAnimationCurve& curve : description.curves)
        {
            if (!AddClipCurve(clip, curve))
                return false;
        }
        for (const BundleAnimationEvent& event : description.events)
            clip.AddEvent(ClipEvent(event));
        clip.ClipWasModified();
        if (!BakeGenericMuscleClip(clip))
            return Fail(m_File, FormatString("the generic clip '%s' cannot be made ready for the animator", clip.GetName()));
        m_AnimationClips.push_back(&clip);
        AddAsset(clip, clip.GetName());
        return true;
    }

    // The controller's block built from the described layers over this file's clips.
    bool AddAnimatorController(const BundleAnimatorController& description)
    {
        AnimatorController& controller = Produce<AnimatorController>();
        controller.SetName(description.name.c_str());
        EngineString fault;
        if (!BuildAnimatorController(description, m_AnimationClips, controller, fault))
            return Fail(m_File, FormatString("the animator controller '%s': %s", description.name.c_str(), fault.c_str()));
        AddAsset(controller, controller.GetName());
        return true;
    }

    bool AddClipCurve(AnimationClip& clip, const BundleAnimationCurve& description)
    {
        switch (description.kind)
        {
        case BundleCurveKind::kRotation:
        {
            QuaternionCurve& curve = clip.GetRotationCurves().emplace_back();
            curve.path = description.path;
            FillCurve(curve.curve, description, [](const float* v) { return Quaternionf(v[0], v[1], v[2], v[3]); });
            return true;
        }
        case BundleCurveKind::kPosition:
        case BundleCurveKind::kScale:
        {
            Vector3Curves& curves = description.kind == BundleCurveKind::kPosition ? clip.GetPositionCurves() : clip.GetScaleCurves();
            Vector3Curve& curve = curves.emplace_back();
            curve.path = description.path;
            FillCurve(curve.curve, description, [](const float* v) { return Vector3f(v[0], v[1], v[2]); });
            return true;
        }
        case BundleCurveKind::kFloat:
        {
            int classID = 0;
            if (!ParseClassName(description.className, classID))
                return Fail(m_File, FormatString("the animation clip '%s' animates the unknown class '%s'", clip.GetName(),
                                                 description.className.c_str()));
            FloatCurve& curve = clip.GetFloatCurves().emplace_back();
            curve.path = description.path;
            curve.attribute = description.attribute;
            curve.classID = classID;
            FillCurve(curve.curve, description, [](const float* v) { return v[0]; });
            return true;
        }
        }
        return true;
    }

    // A class by its name or its ID.
    static bool ParseClassName(const EngineString& name, int& classID)
    {
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), classID);
        if (error == std::errc() && end == name.data() + name.size())
            return Object::FindClassRecord(classID) != nullptr;
        classID = Object::StringToClassID(name);
        return classID != -1;
    }

    template<class T, class Value>
    static void FillCurve(AnimationCurveTpl<T>& curve, const BundleAnimationCurve& description, Value&& value)
    {
        for (const BundleCurveKey& key : description.keys)
            curve.AddKey(KeyframeTpl<T>(key.time, value(key.value)));
        for (int i = 0; i < curve.GetKeyCount(); ++i)
            RecalculateSplineSlope(curve, i, 0.0f);
        curve.InvalidateCache();
    }

    static AnimationEvent ClipEvent(const BundleAnimationEvent& description)
    {
        AnimationEvent event;
        event.time = description.time;
        event.functionName = description.function;
        switch (description.argument)
        {
        case BundleEventArgument::kFloat:
            event.floatParameter = description.floatValue;
            break;
        case BundleEventArgument::kInt:
            event.intParameter = description.intValue;
            break;
        case BundleEventArgument::kString:
            event.data = description.text;
            break;
        case BundleEventArgument::kNone:
            break;
        }
        return event;
    }

    // The values that need no reference; the shader and textures come with the references.
    void AddMaterial(const BundleMaterial& description)
    {
        Tamso::Material& material = Produce<Tamso::Material>();
        material.SetName(description.name.c_str());
        Tamso::TamsoPropertySheet& saved = material.GetSavedProperties();
        for (const BundleMaterialColor& color : description.colors)
            saved.m_Colors[PropertyName(color.property)] = ColorRGBAf(color.rgba[0], color.rgba[1], color.rgba[2], color.rgba[3]);
        for (const BundleMaterialFloat& value : description.floats)
            saved.m_Floats[PropertyName(value.property)] = value.value;
        material.SetShaderKeywords(std::vector<EngineString>(description.keywords.begin(), description.keywords.end()));
        material.SetCustomRenderQueue(description.queue);
        AddAsset(material, material.GetName());
        m_Materials.push_back(&material);
    }

    // The material's defaults for what the description leaves out; the combine modes as scripts
    // number them.
    void AddPhysicMaterial(const BundlePhysicMaterial& description)
    {
        PhysicMaterial& material = Produce<PhysicMaterial>();
        material.SetName(description.name.c_str());
        if (description.dynamicFriction)
            material.SetDynamicFriction(*description.dynamicFriction);
        if (description.staticFriction)
            material.SetStaticFriction(*description.staticFriction);
        if (description.bounciness)
            material.SetBounciness(*description.bounciness);
        if (description.frictionCombine)
            material.SetFrictionCombine(static_cast<PhysicMaterialCombine>(*description.frictionCombine));
        if (description.bounceCombine)
            material.SetBounceCombine(static_cast<PhysicMaterialCombine>(*description.bounceCombine));
        AddAsset(material, material.GetName());
    }

    // The heightmap at its resolution, heights and size; the trees come with the references.
    bool AddTerrainData(const BundleTerrainData& description)
    {
        TerrainData& terrainData = Produce<TerrainData>();
        terrainData.SetName(description.name.c_str());
        Heightmap& heightmap = terrainData.GetHeightmap();
        heightmap.SetResolution(description.resolution);
        if (!description.heights.empty() && !ReadTerrainHeights(heightmap, description))
            return false;
        if (description.size)
            heightmap.SetSize(*description.size);
        AddAsset(terrainData, terrainData.GetName());
        m_TerrainDatas.push_back(&terrainData);
        return true;
    }

    // One sample a pixel from the red channel of the grey picture: column x, row y.
    bool ReadTerrainHeights(Heightmap& heightmap, const BundleTerrainData& description)
    {
        const EngineString source = SourcePath(description.heights);
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, source))
            return Fail(m_File, FormatString("the image file '%s' cannot be read", source.c_str()));
        ImageBuffer picture;
        ImageBufferDecodeTarget target(picture);
        if (!DecodePNGIntoImage(target, bytes.data(), bytes.size()))
            return Fail(m_File, FormatString("the image file '%s' is not a PNG file", description.heights.c_str()));
        const int width = heightmap.GetWidth();
        const int length = heightmap.GetLength();
        if (picture.GetWidth() != width || picture.GetHeight() != length)
            return Fail(m_File, FormatString("the heights of the terrain asset '%s' are %d x %d pixels, not %d x %d",
                                             description.name.c_str(), picture.GetWidth(), picture.GetHeight(), width, length));
        picture.ReformatIfNeeded(width, length, kTexFormatRGBA32, 0);
        dynamic_array<float> heights(size_t(width) * size_t(length), kMemTempAlloc);
        for (int y = 0; y < length; ++y)
        {
            const uint8_t* const row = picture.GetRowPtr(y);
            for (int x = 0; x < width; ++x)
                heights[size_t(x) + size_t(y) * size_t(width)] = float(row[4 * x]) / 255.0f;
        }
        heightmap.SetHeights(0, 0, width, length, heights.data(), false);
        return true;
    }

    // The network manager's prefabs: root game objects of assets files, each under the GUID of
    // its name, so that every bundle naming the prefab lists it alike.
    bool ResolveNetworkPrefabs()
    {
        if (m_File.networkPrefabs.empty())
            return true;
        NetworkManager::PrefabMap prefabs;
        for (const EngineString& reference : m_File.networkPrefabs)
        {
            const auto [file, name] = Target(reference.c_str());
            Tamso::GameObject* const prefab = file->GameObjectNamed(name);
            const Transform* const transform = prefab != nullptr ? prefab->GetTransform() : nullptr;
            if (prefab == nullptr || !std::string_view(file->Name().c_str()).ends_with(".assets") ||
                (transform != nullptr && transform->GetParent() != nullptr))
                return Fail(m_File, FormatString("the network prefab '%s' is no root game object of an assets file",
                                                 reference.c_str()));
            const GUID guid = NetworkPrefabGUID(prefab->GetName());
            if (prefabs.count(guid) != 0)
                return Fail(m_File, FormatString("the network prefab '%s' is listed twice", reference.c_str()));
            prefabs[guid] = PPtr<Tamso::GameObject>(prefab);
        }
        m_NetworkManager->SetPrefabMap(prefabs);
        return true;
    }

    // The prototypes by their prefabs, then the trees on the ground of the finished heightmap.
    bool ResolveTrees(TerrainData& terrainData, const BundleTerrainData& description)
    {
        TreeDatabase& trees = terrainData.GetTreeDatabase();
        for (const BundleTreePrototype& prototype : description.treePrototypes)
        {
            Object* const prefab = ObjectNamed(prototype.prefab, ClassID(GameObject));
            if (prefab == nullptr)
                return Fail(m_File, FormatString("the terrain asset '%s' names no game object of %s ('%s')",
                                                 description.name.c_str(), Whose(prototype.prefab), prototype.prefab.c_str()));
            trees.GetTreePrototypes().push_back(
                TreePrototype{PPtr<Tamso::GameObject>(static_cast<Tamso::GameObject*>(prefab)), prototype.bendFactor});
        }
        for (const BundleTree& tree : description.trees)
        {
            TreeInstance instance;
            instance.position = Vector3f(tree.x, 0.0f, tree.z);
            instance.widthScale = tree.widthScale;
            instance.heightScale = tree.heightScale;
            instance.color = ColorRGBA32(255, 255, 255, 255);
            instance.lightmapColor = ColorRGBA32(255, 255, 255, 255);
            instance.index = tree.prototype;
            trees.GetInstances().push_back(instance);
        }
        trees.RecalculateTreePositions();
        return true;
    }

    // The splat prototypes by their textures and the alphamap texture; the player computes the
    // base map when it loads the asset.
    bool ResolveSplats(TerrainData& terrainData, const BundleTerrainData& description)
    {
        if (description.splats.empty())
            return true;
        TerrainVector<SplatPrototype> prototypes;
        for (const BundleSplat& splat : description.splats)
        {
            Object* const texture = ObjectNamed(splat.texture, ClassID(Texture2D));
            if (texture == nullptr)
                return Fail(m_File, FormatString("the terrain asset '%s' names no texture of %s ('%s')",
                                                 description.name.c_str(), Whose(splat.texture), splat.texture.c_str()));
            SplatPrototype& prototype = prototypes.emplace_back();
            prototype.texture = PPtr<Texture2D>(static_cast<Texture2D*>(texture));
            prototype.tileSize = Vector2f(splat.tileX, splat.tileZ);
        }
        TerrainVector<PPtr<Texture2D>> alphaTextures;
        int resolution = terrainData.GetSplatDatabase().GetAlphamapResolution();
        if (!description.alphamap.empty())
        {
            Object* const found = ObjectNamed(description.alphamap, ClassID(Texture2D));
            Texture2D* const alphamap = static_cast<Texture2D*>(found);
            if (alphamap == nullptr || alphamap->GetTextureFormat() != kTexFormatARGB32 ||
                alphamap->GetPixelWidth() != alphamap->GetPixelHeight())
                return Fail(m_File, FormatString("the terrain asset '%s' names no square ARGB32 texture of %s ('%s')",
                                                 description.name.c_str(), Whose(description.alphamap),
                                                 description.alphamap.c_str()));
            alphaTextures.push_back(PPtr<Texture2D>(alphamap));
            resolution = alphamap->GetPixelWidth();
        }
        terrainData.GetSplatDatabase().SetStoredLayers(prototypes, alphaTextures, resolution);
        return true;
    }

    // The detail map, the grass prototypes and their counts from the density texture's channels.
    bool ResolveDetails(TerrainData& terrainData, const BundleTerrainData& description)
    {
        if (description.detailResolution == 0)
            return true;
        DetailDatabase& details = terrainData.GetDetailDatabase();
        details.SetDetailResolution(description.detailResolution, description.detailResolutionPerPatch);
        TerrainVector<DetailPrototype> prototypes;
        for (const BundleDetail& detail : description.details)
        {
            Object* const texture = ObjectNamed(detail.texture, ClassID(Texture2D));
            if (texture == nullptr)
                return Fail(m_File, FormatString("the terrain asset '%s' names no texture of %s ('%s')",
                                                 description.name.c_str(), Whose(detail.texture), detail.texture.c_str()));
            DetailPrototype& prototype = prototypes.emplace_back();
            prototype.prototypeTexture = PPtr<Texture2D>(static_cast<Texture2D*>(texture));
            prototype.minWidth = prototype.maxWidth = detail.width;
            prototype.minHeight = prototype.maxHeight = detail.height;
            prototype.renderMode = detail.renderMode;
        }
        details.SetStoredPrototypes(prototypes);
        if (description.detailDensity.empty())
            return true;
        Texture2D* const density = static_cast<Texture2D*>(ObjectNamed(description.detailDensity, ClassID(Texture2D)));
        const int resolution = description.detailResolution;
        if (density == nullptr || density->GetTextureFormat() != kTexFormatARGB32 || density->GetPixelWidth() != resolution ||
            density->GetPixelHeight() != resolution)
            return Fail(m_File, FormatString("the terrain asset '%s' names no ARGB32 texture of %d x %d pixels of %s ('%s')",
                                             description.name.c_str(), resolution, resolution,
                                             Whose(description.detailDensity), description.detailDensity.c_str()));
        std::vector<ColorRGBA32> pixels(size_t(resolution) * size_t(resolution));
        density->GetPixels32(0, pixels.data());
        std::vector<int> counts(pixels.size());
        for (size_t layer = 0; layer < prototypes.size() && layer < 4; ++layer)
        {
            for (size_t i = 0; i < pixels.size(); ++i)
            {
                const ColorRGBA32& pixel = pixels[i];
                const uint8_t channels[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
                counts[i] = channels[layer];
            }
            details.SetLayers(0, 0, resolution, resolution, int(layer), counts.data());
        }
        return true;
    }

    bool ResolveMaterial(Tamso::Material& material, const BundleMaterial& description)
    {
        Object* shader = ObjectNamed(description.shaderName, ClassID(Shader));
        if (shader == nullptr)
            return Fail(m_File, FormatString("the material '%s' names no shader of %s ('%s')", description.name.c_str(),
                                             Whose(description.shaderName), description.shaderName.c_str()));
        material.SetShader(static_cast<Shader*>(shader));
        Tamso::TamsoPropertySheet& saved = material.GetSavedProperties();
        for (const BundleMaterialTexture& texture : description.textures)
        {
            Object* found = ObjectNamed(texture.texture, ClassID(Texture));
            if (found == nullptr)
                return Fail(m_File, FormatString("the material '%s' names no texture of %s ('%s')", description.name.c_str(),
                                                 Whose(texture.texture), texture.texture.c_str()));
            saved.m_TexEnvs[PropertyName(texture.property)].m_Texture = PPtr<Texture>(static_cast<Texture*>(found));
        }
        return true;
    }

    static FastPropertyName PropertyName(const EngineString& name)
    {
        FastPropertyName property;
        property.Init(name.c_str());
        return property;
    }

    bool ApplyLevels()
    {
        if (m_BuildSettings == nullptr)
            return Fail(m_File, "levels need a BuildSettings manager in the same file");
        for (const EngineString& level : m_File.levels)
            m_BuildSettings->levels.push_back(ScenePath{level});
        return true;
    }

    bool ApplyAssemblies()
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

    // Active, as a level's objects are; components are added after the activation, so that none
    // is awoken here (no script code runs, no physics object is made). A game object of an
    // assets file keeps the flag too: loaded from its file it counts as inactive, and its clones
    // are active.
    bool AddGameObject(const BundleGameObject& description)
    {
        Tamso::GameObject* gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kBundleObjectLabel);
        gameObject->SetName(description.name.c_str());
        // Before the components, so that the change is announced to none of them.
        gameObject->SetLayer(description.layer);
        if (!description.tag.empty())
            gameObject->SetTag(static_cast<uint16_t>(StringToTag(description.tag.c_str())));
        Transform& transform = Produce<Transform>();
        gameObject->AppendComponent(&transform);
        transform.SetLocalTRS(description.position, description.rotation, description.scale);
        if (!description.parent.empty())
        {
            Tamso::GameObject* parent = GameObjectNamed(description.parent);
            if (parent == nullptr)
                return Fail(m_File, FormatString("the parent '%s' of '%s' is no game object named before it",
                                                 description.parent.c_str(), description.name.c_str()));
            transform.SetParent(parent->GetTransform(), 0);
        }
        gameObject->Activate();
        Add(*gameObject);
        Add(transform);
        m_GameObjects.push_back(gameObject);
        for (const BundleComponent& component : description.components)
        {
            if (!AddComponent(*gameObject, component))
                return false;
        }
        for (const BundleScript& script : description.scripts)
        {
            if (!AddScript(*gameObject, script))
                return false;
        }
        return true;
    }

    // The values that are references, and the renderer's materials, wait for Resolve.
    bool AddComponent(Tamso::GameObject& gameObject, const BundleComponent& description)
    {
        const int classID = Object::StringToClassID(description.className);
        if (classID == -1 || !Object::IsDerivedFromClassID(classID, ClassID(Component)) || classID == ClassID(Transform) ||
            Object::IsDerivedFromClassID(classID, ClassID(MonoBehaviour)))
            return Fail(m_File, FormatString("'%s' is not a native component class", description.className.c_str()));
        Object* component = Object::Produce(classID, 0, kBundleObjectLabel, kCreateObjectDefault);
        if (component == nullptr)
            return Fail(m_File, FormatString("the class '%s' is not built", description.className.c_str()));
        component->Reset();
        for (const BundleComponentValue& value : description.values)
        {
            EngineString fault;
            if (IsComponentReferenceField(*component, value.key))
                m_ReferenceValues.push_back(DeferredValue{component, &value});
            else if (!SetComponentValue(*component, value, ObjectReferenceLookup(), fault))
                return Fail(m_File, fault);
        }
        if (!description.builtinMesh.empty() && !SetBuiltinMesh(*component, description.builtinMesh))
            return false;
        if (!description.materials.empty())
        {
            if (!Object::IsDerivedFromClassID(classID, ClassID(Renderer)))
                return Fail(m_File, FormatString("a 'materials' line needs a renderer, not %s", description.className.c_str()));
            m_RendererMaterials.push_back(DeferredMaterials{static_cast<Renderer*>(component), &description.materials});
        }
        gameObject.AppendComponent(static_cast<Tamso::Component*>(component));
        Add(*component);
        return true;
    }

    // The filter refers to the mesh in the built-in resource file through a stand-in object
    // that is declared to live there.
    bool SetBuiltinMesh(Object& component, const EngineString& name)
    {
        if (!Object::IsDerivedFromClassID(component.GetClassIDVirtual(), ClassID(MeshFilter)))
            return Fail(m_File, FormatString("a 'mesh' line needs a mesh filter, not %s",
                                             Object::ClassIDToString(component.GetClassIDVirtual()).c_str()));
        Object* mesh = BuiltinResource(name.c_str(), ClassID(Mesh));
        if (mesh == nullptr)
            return Fail(m_File, FormatString("'%s' is no built-in mesh", name.c_str()));
        static_cast<MeshFilter&>(component).SetSharedMeshObject(static_cast<Mesh*>(mesh));
        return true;
    }

    bool SetMaterials(Renderer& renderer, const BundleNames& names)
    {
        renderer.SetMaterialCount(static_cast<int>(names.size()));
        for (size_t slot = 0; slot < names.size(); ++slot)
        {
            Object* found = ObjectNamed(names[slot], ClassID(Material));
            if (found == nullptr)
                return Fail(m_File, FormatString("no material of %s is named '%s'", Whose(names[slot]), names[slot].c_str()));
            renderer.SetMaterial(PPtr<Tamso::Material>(static_cast<Tamso::Material*>(found)), static_cast<int>(slot));
        }
        return true;
    }

    bool AddScript(Tamso::GameObject& gameObject, const BundleScript& description)
    {
        if (!CanLoadScript(description))
            return false;
        MonoScript* script = ScriptAsset(description, kScriptTypeMonoBehaviourDerived);
        if (script == nullptr)
            return Fail(m_File, FormatString("the class %s of %s is no script component", description.className.c_str(),
                                             description.assembly.c_str()));
        MonoBehaviour& behaviour = Produce<MonoBehaviour>();
        gameObject.AppendComponent(&behaviour);
        behaviour.SetScript(PPtr<MonoScript>(script));
        Add(behaviour);
        m_Scripts.push_back(ScriptFields{&behaviour, script, &description});
        return true;
    }

    // A script object of its own, on no game object: an asset by its name, its fields given with
    // the scripts' once every file is built.
    bool AddScriptAsset(const BundleScriptAsset& description)
    {
        if (!CanLoadScript(description.script))
            return false;
        MonoScript* script = ScriptAsset(description.script, kScriptTypeScriptableObjectDerived);
        if (script == nullptr)
            return Fail(m_File, FormatString("the class %s of %s of the script asset '%s' derives from no ScriptableObject",
                                             description.script.className.c_str(), description.script.assembly.c_str(),
                                             description.name.c_str()));
        MonoBehaviour& behaviour = Produce<MonoBehaviour>();
        behaviour.SetScript(PPtr<MonoScript>(script));
        behaviour.SetName(description.name.c_str());
        AddAsset(behaviour, description.name);
        m_Scripts.push_back(ScriptFields{&behaviour, script, &description.script});
        return true;
    }

    bool CanLoadScript(const BundleScript& description)
    {
        if (!IsMonoRuntimeRunning())
            return Fail(m_File, "scripts need the scripting runtime");
        if (const char* fault = ReservedSlotFault(description.assembly))
            return Fail(m_File, FormatString(fault, description.assembly.c_str()));
        return true;
    }

    // The player loads scripts only from the slots after the engine's assembly (slot 0) and the
    // reserved slot 1, which it never loads; null when the assembly stands in a script slot or
    // is not listed at all (the script is then refused as no script component).
    const char* ReservedSlotFault(const EngineString& assembly) const
    {
        MonoManager* const mono = GetMonoManagerPtr();
        if (mono == nullptr)
            return nullptr;
        const auto& names = mono->GetAssemblyNames();
        const auto found = std::find(names.begin(), names.end(), assembly);
        if (found == names.end() || found - names.begin() >= MonoManager::kFirstScriptAssembly)
            return nullptr;
        return found - names.begin() == MonoManager::kReservedAssembly
                   ? "the assembly %s stands in slot 1, which the player reserves and never loads: list the reserved "
                     "slot (assembly Reserved.dll) after TamsoEngine.dll and before the script assemblies"
                   : "the assembly %s stands in slot 0, the engine's: list TamsoEngine.dll first, then the reserved slot "
                     "(assembly Reserved.dll), then the script assemblies";
    }

    // One asset per class in each file, added before its first component or script asset; null
    // when the class is not of the script type.
    MonoScript* ScriptAsset(const BundleScript& description, ScriptType scriptType)
    {
        for (const ScriptFields& added : m_Scripts)
        {
            if (added.description->assembly == description.assembly && added.description->className == description.className)
                return added.script->GetScriptType() == scriptType ? added.script : nullptr;
        }
        const size_t dot = description.className.rfind('.');
        const EngineString name = dot == EngineString::npos ? description.className : description.className.substr(dot + 1);
        const EngineString nameSpace = dot == EngineString::npos ? EngineString() : description.className.substr(0, dot);
        MonoScript& script = Produce<MonoScript>();
        script.SetName(name.c_str());
        script.SetClassIdentity(name, nameSpace, description.assembly);
        script.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        if (script.GetScriptType() != scriptType)
            return nullptr;
        Add(script);
        return &script;
    }

    bool ApplyFieldValues()
    {
        const FieldReferenceLookup lookup{[this](std::string_view reference) {
                                              const auto [file, name] = Target(reference);
                                              return file->GameObjectNamed(name);
                                          },
                                          [this](std::string_view reference) {
                                              const auto [file, name] = Target(reference);
                                              return file->AssetsNamed(name);
                                          }};
        for (const ScriptFields& script : m_Scripts)
        {
            for (const BundleScriptField& field : script.description->fields)
            {
                EngineString fault;
                if (!SetScriptFieldValue(*script.behaviour, field, lookup, fault))
                    return Fail(m_File, FormatString("%s: %s", script.description->className.c_str(), fault.c_str()));
            }
        }
        return true;
    }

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
    dynamic_array<DeferredValue> m_ReferenceValues{kMemTempAlloc};
    dynamic_array<DeferredMaterials> m_RendererMaterials{kMemTempAlloc};
    dynamic_array<ScriptFields> m_Scripts{kMemTempAlloc};
};

// Fills the bundle object of each asset bundle from its members.
bool FillAssetBundles(const BundleDescription& description, const BundleFileBuilders& files)
{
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
        if (!files[i]->WriteToMemory(bytes))
            return Fail(description.files[i], "the member file cannot be written");
        definition.members.push_back(WebStreamMember{files[i]->Name().c_str(), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    std::vector<uint8_t> stream;
    std::string error;
    if (!PackWebStream(definition, stream, error))
        return Fail(description.files[bundle.firstFile], FormatString("the bundle %s cannot be packed: %s", bundle.path.c_str(), error.c_str()));
    const EngineString path = AppendPathName(folder, bundle.path);
    const EngineString parent = DeleteLastPathNameComponent(path);
    if ((!DirectoryExists(parent) && !CreateDirectoryRecursive(parent)) || !WriteBytesToFile(stream.data(), stream.size(), path))
        return Fail(description.files[bundle.firstFile], FormatString("the bundle %s cannot be written", bundle.path.c_str()));
    return true;
}
}

bool WriteBundle(const BundleDescription& description, std::string_view folder)
{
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
        if (!files.back()->Build(bundle != nullptr && bundle->firstFile == i))
            return false;
    }
    // A script mapper finds every shader of the player's own files by name, so that a shader of one
    // file falls back to a shader of another; one in an asset bundle finds the shaders of its file.
    for (size_t holder = 0; holder < files.size(); ++holder)
    {
        ScriptMapper* const mapper = files[holder]->GetScriptMapper();
        const bool inAssetBundle = AssetBundleOfFile(description, holder) != nullptr;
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
