/*
 * Turns each detail prototype into plain vertex arrays and packs the textures they use into one
 * shared atlas. RefreshPrototypes runs the steps in order: BuildPrototypeMeshes fills the arrays
 * and names one texture per prototype, the atlas is made or taken over, and MoveUvsIntoRect maps
 * the uvs onto the packed rectangles. Prototype, texture and rectangle are matched by index alone,
 * so a failed prototype keeps its slot with a null texture. SetupPreloadedAtlas can do the packing
 * earlier, away from the main thread; an atlas instance ID of 0 tells the next refresh that this
 * has happened.
 */
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturePacking.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The hide flags of the atlas the details make for themselves.
constexpr HideFlags kDetailAtlasHideFlags = kHideFlagHideAndDontSave;
// Both packing paths pass this limit, so an atlas packed while loading is bound by the same size
// as one packed during a refresh.
constexpr int kMaxDetailAtlasSize = 2048;

// The grass quad of a texture prototype: grey and transparent at the foot, white on top.
const Vector3f kGrassQuadVertices[4] = {Vector3f(-0.5f, 0.0f, 0.0f), Vector3f(-0.5f, 1.0f, 0.0f),
                                        Vector3f(0.5f, 1.0f, 0.0f), Vector3f(0.5f, 0.0f, 0.0f)};
const Vector2f kGrassQuadUvs[4] = {Vector2f(0.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f),
                                   Vector2f(1.0f, 0.0f)};
// In the order of kGrassQuadVertices: entries 0 and 3 are the foot, 1 and 2 the top. Reordering
// one of these arrays means reordering the others.
const ColorRGBA32 kGrassQuadColors[4] = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255),
                                         ColorRGBA32(255, 255, 255, 255), ColorRGBA32(160, 160, 160, 0)};
// The two triangles share the diagonal from vertex 0 to vertex 2.
const uint16_t kGrassQuadTriangles[6] = {0, 1, 2, 2, 3, 0};

int DetailMainTexProperty()
{
    static FastPropertyName s_Name;
    // The name is looked up on the first call and kept in the static for later ones.
    if (!s_Name.IsValid())
        s_Name.Init("_MainTex");
    return s_Name.index;
}

// Empties the arrays but leaves the prototype in the list, so the indices of the prototypes after
// it do not shift.
void ClearPrototypeMesh(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// Overwrites whatever an earlier build left, with uvs over the full 0 to 1 range as
// MoveUvsIntoRect expects them.
void SetGrassQuad(DetailPrototype& prototype)
{
    prototype.vertices.assign(kGrassQuadVertices, kGrassQuadVertices + 4);
    prototype.uvs.assign(kGrassQuadUvs, kGrassQuadUvs + 4);
    prototype.colors.assign(kGrassQuadColors, kGrassQuadColors + 4);
    prototype.triangles.assign(kGrassQuadTriangles, kGrassQuadTriangles + 6);
}

// The channels are a bit mask indexed by channel number: channel 3, for example, is tested with 1
// << 3 = 8.
bool HasChannel(const Mesh& mesh, int channel)
{
    return (mesh.GetAvailableChannels() & (1u << channel)) != 0;
}

// Copies the prefab's mesh into the prototype; the texture it wants in the atlas, or the reason
// it failed (the prototype is then left for the caller to empty).
bool CopyPrefabMesh(const Tamso::GameObject& gameObject, DetailPrototype& prototype, Texture2D*& texture,
                    std::string& reason)
{
    const std::string name = gameObject.GetName();
    const Renderer* const renderer = static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(ClassID(Renderer)));
    // The failure returns here use the comma operator: the reason is assigned first, then false is
    // returned.
    if (renderer == nullptr)
        return reason = "Missing renderer " + name, false;
    // A prototype brings a single texture to the atlas, so a renderer with several materials is
    // refused rather than drawn with one of them.
    if (renderer->GetMaterialCount() != 1)
        return reason = name + " must have exactly one material.", false;
    Tamso::Material* const material = renderer->GetMaterial(0);
    if (material == nullptr)
        return reason = "Missing material " + name, false;
    const MeshFilter* const filter = static_cast<MeshFilter*>(gameObject.QueryComponentDerivedFrom(ClassID(MeshFilter)));
    if (filter == nullptr)
        return reason = "Missing mesh filter " + name, false;
    const Mesh* const mesh = filter->GetSharedMesh();
    if (mesh == nullptr)
        return reason = "Missing mesh " + name, false;
    const size_t count = mesh->GetVertexCount();
    if (count == 0 || !HasChannel(*mesh, kShaderChannelVertex))
        return reason = "No vertices available " + name, false;

    // From here on the prototype is being overwritten, and the uv and triangle checks below can
    // still fail. The caller therefore has to clear it whenever false comes back.
    prototype.vertices.resize(count);
    mesh->CopyPositions(prototype.vertices.data());
    prototype.colors.resize(count);
    // Colours and normals are optional: a mesh without them gets white, which leaves modulation
    // unchanged, and normals pointing straight up. Positions, uvs and triangles are required.
    if (HasChannel(*mesh, kShaderChannelColor))
        mesh->GetColors32(prototype.colors.data());
    else
        prototype.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
    if (HasChannel(*mesh, kShaderChannelNormal))
    {
        StridedIterator<Vector3f> normal = mesh->GetNormalBegin();
        prototype.normals.resize(count);
        for (size_t i = 0; i < count; ++i, ++normal)
            prototype.normals[i] = *normal;
    }
    else
        prototype.normals.assign(count, Vector3f(0.0f, 1.0f, 0.0f));
    if (!HasChannel(*mesh, kShaderChannelTexCoord0))
        return reason = "No uvs available " + name, false;
    prototype.uvs.resize(count);
    mesh->CopyUv(0, prototype.uvs.data());
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh->GetTriangles(triangles);
    if (triangles.empty())
        return reason = "No triangles available " + name, false;
    // The mesh hands out 32-bit indices while the prototype stores 16-bit ones, hence the copy one
    // by one.
    prototype.triangles.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        prototype.triangles[i] = uint16_t(triangles[i]);
    // The result is not checked: a prefab whose texture comes out null still counts as built.
    texture = CastToTexture2D(material->GetTexture(DetailMainTexProperty()));
    return true;
}

// Maps 0 to 1 uvs into the rectangle: with x = 0.5 and width = 0.25, a u of 1 becomes 0.75. It
// must run once per build, because a second pass would move that 0.75 on to 0.6875.
void MoveUvsIntoRect(DetailPrototype& prototype, const Rectf& rect)
{
    for (Vector2f& uv : prototype.uvs)
        uv = Vector2f(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height);
}

// The atlas is stored as linear when any of its textures is.
void UpdateAtlasColorSpace(Texture2D& atlas, Texture2D* const* textures, size_t count)
{
    int colorSpace = 0;
    for (size_t i = 0; i < count; ++i)
        if (textures[i] != nullptr && textures[i]->GetColorSpace() != 0)
            colorSpace = 1;
    atlas.SetStoredColorSpaceNoApply(colorSpace);
}
}

// The caller provides one slot in textures for each prototype. Every slot is written, with null
// for a prototype that failed.
void DetailDatabase::BuildPrototypeMeshes(Texture2D** textures)
{
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        textures[i] = nullptr;
        const Tamso::GameObject* const gameObject = prototype.prototype;
        std::string reason;
        bool built = false;
        // The flag alone picks the source: a prototype set to use a mesh does not fall back to its
        // texture when the prefab is missing, nor the other way round.
        if (prototype.usePrototypeMesh != 0 && gameObject != nullptr)
            built = CopyPrefabMesh(*gameObject, prototype, textures[i], reason);
        else if (prototype.usePrototypeMesh == 0 && static_cast<Texture2D*>(prototype.prototypeTexture) != nullptr)
        {
            SetGrassQuad(prototype);
            textures[i] = prototype.prototypeTexture;
            built = true;
        }
        else
            reason = gameObject != nullptr ? std::string("Missing prototype ") + gameObject->GetName() : "Missing prototype";
        if (!built)
        {
            // A failed prototype places nothing; the others go on.
            WarningString(("The detail prototype " + std::to_string(i) + " places nothing: " + reason).c_str());
            // CopyPrefabMesh may have filled some arrays and not others before failing, so they
            // are emptied together with the texture slot.
            ClearPrototypeMesh(prototype);
            textures[i] = nullptr;
        }
    }
}

void DetailDatabase::CreateAtlas()
{
    // The 2 x 2 size is only a start; the refresh that calls this packs into the atlas straight
    // afterwards.
    m_AtlasTexture = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    m_AtlasID = m_AtlasTexture->GetInstanceID();
    m_AtlasTexture->SetHideFlags(kDetailAtlasHideFlags);
    m_AtlasTexture->Resize(2, 2, kTexFormatARGB32, true);
    m_AtlasTexture->SetWrapMode(kTexWrapClamp);
}

void DetailDatabase::RefreshPrototypesIfDirty()
{
    if (m_IsPrototypesDirty)
        RefreshPrototypes();
}

void DetailDatabase::RefreshPrototypes()
{
    const size_t count = m_DetailPrototypes.size();
    dynamic_array<Texture2D*> textures(kMemTempAlloc);
    textures.resize_initialized(count, nullptr);
    // Rebuilding comes first in both branches, as it restores the uvs to their unpacked range
    // before they are moved into the atlas.
    BuildPrototypeMeshes(textures.data());

    // SetupPreloadedAtlas leaves its atlas without an instance ID. Assigning one here also keeps
    // the next refresh from taking this branch again, so later changes are packed anew.
    if (GetAtlasTexture() != nullptr && m_AtlasTexture->GetInstanceID() == 0)
    {
        // Packed on the loading thread: register and upload it with the rectangles found there.
        m_AtlasTexture->AssignNewInstanceID();
        m_AtlasID = m_AtlasTexture->GetInstanceID();
        m_AtlasTexture->SetHideFlags(kDetailAtlasHideFlags);
        m_AtlasTexture->SetWrapMode(kTexWrapClamp);
        // The prototype list and the preloaded textures are counted separately, so the loop stops
        // at the shorter of the two.
        for (size_t i = 0; i < count && i < m_AtlasRects.size(); ++i)
            MoveUvsIntoRect(m_DetailPrototypes[i], m_AtlasRects[i]);
        m_AtlasTexture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    else
    {
        if (GetAtlasTexture() == nullptr)
            CreateAtlas();
        UpdateAtlasColorSpace(*m_AtlasTexture, textures.data(), count);
        dynamic_array<Rectf> rects(kMemTempAlloc);
        // The rectangles start at zero size; a prototype whose rectangle stays that way has all
        // its uvs collapsed to one point.
        rects.resize_initialized(count, Rectf(0.0f, 0.0f, 0.0f, 0.0f));
        PackTextures(*m_AtlasTexture, {.textures = textures.data(),
                                       .rects = rects.data(),
                                       .count = int(count),
                                       .maxAtlasSize = kMaxDetailAtlasSize,
                                       .apply = true});
        for (size_t i = 0; i < count; ++i)
            MoveUvsIntoRect(m_DetailPrototypes[i], rects[i]);
    }
    // Cleared last, once meshes, atlas and uvs agree with one another.
    m_IsPrototypesDirty = false;
}

// Packs without applying, since this may run off the main thread; RefreshPrototypes later finishes
// the atlas with AwakeAfterLoad. The preload list has to be in prototype order, because the
// rectangles are used by index.
void DetailDatabase::SetupPreloadedAtlas()
{
    const size_t count = m_PreloadTextureAtlasData.size();
    if (count == 0)
        return;
    dynamic_array<Texture2D*> textures(kMemTempAlloc);
    textures.resize_initialized(count, nullptr);
    for (size_t i = 0; i < count; ++i)
    {
        textures[i] = CastToTexture2D(InstanceIDToObjectThreadSafe(m_PreloadTextureAtlasData[i].GetInstanceID()));
        // One unresolved texture abandons the preload before anything is changed, so the existing
        // atlas stays and the refresh packs as usual.
        if (textures[i] == nullptr)
            return;
    }
    Texture2D* const atlas = TAMSO_NEW_ALIGNED(Texture2D, kMemTexture, 16)(kMemTexture, kCreateObjectFromNonMainThread);
    atlas->Reset();
    atlas->AwakeAfterLoadThreaded();
    // The old atlas is fetched and destroyed before the member is pointed at the new one, after
    // which it could no longer be reached from here.
    if (Texture2D* const old = GetAtlasTexture())
        DestroyAndDeleteObject(old);
    m_AtlasTexture = atlas;
    m_AtlasID = 0;
    m_AtlasRects.assign(count, Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    UpdateAtlasColorSpace(*atlas, textures.data(), count);
    PackTextures(*atlas, {.textures = textures.data(),
                          .rects = m_AtlasRects.data(),
                          .count = int(count),
                          .maxAtlasSize = kMaxDetailAtlasSize});
}
