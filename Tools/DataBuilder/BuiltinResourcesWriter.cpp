/*
 * Builds the engine's built-in assets in memory and writes them into one serialized file in the
 * data folder. WriteBuiltinResources walks the resource table and hands the entries to
 * BuildResource, which picks a builder by class and name; an entry that yields null is left out.
 * SharedAssets lives for one such walk and keeps what several entries refer to, so that a shader
 * or the font exists once however often it is asked for. The skin waits until the walk is over,
 * because it needs the script and textures gathered on the way. The objects are destroyed after
 * the write.
 */
#include "Tools/DataBuilder/BuiltinResourcesWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BuiltinFont.h"
#include "Tools/DataBuilder/BuiltinSkin.h"
#include "Tools/DataBuilder/PrimitiveMeshes.h"

namespace
{
constexpr const char* kFileName = "tamso default resources";
constexpr const char* kEngineNamespace = "TamsoEngine";
constexpr const char* kEngineAssembly = "TamsoEngine.dll";
constexpr const char* kBuiltinShaderFolder = TAMSO_BUILTIN_SHADERS_DIR;

// The built-in meshes by table name, with their vertex and triangle counts; PrimitiveMeshes.h
// gives their shapes. The older and the newer names of a shape share its geometry.
struct BuiltinMeshRecipe
{
    // Compared whole, case included, with the table entry's name.
    const char* name;
    // Called once for each mesh built, so Sphere.fbx and New-Sphere.fbx become two separate meshes
    // with equal geometry.
    PrimitiveGeometry (*make)();
};

const BuiltinMeshRecipe kBuiltinMeshes[] = {
    {"Sphere.fbx", &MakeSphere},             // 425 vertices, 720 triangles
    {"New-Sphere.fbx", &MakeSphere},
    {"Cube.fbx", &MakeCube},                 // 24 vertices, 12 triangles
    {"Cylinder.fbx", &MakeCylinder},         // 84 vertices, 80 triangles
    {"New-Cylinder.fbx", &MakeCylinder},
    {"Plane.fbx", &MakePlane},               // 121 vertices, 200 triangles
    {"New-Plane.fbx", &MakePlane},
    {"Capsule.fbx", &MakeCapsule},           // 450 vertices, 768 triangles
    {"New-Capsule.fbx", &MakeCapsule},
    {"Quad.fbx", &MakeQuad},                 // 4 vertices, 2 triangles
    {"icosphere.fbx", &MakeIcosphere},       // 162 vertices, 320 triangles
    {"icosahedron.fbx", &MakeIcosahedron},   // 60 vertices, 20 triangles
    {"pyramid.fbx", &MakePyramid}};          // 16 vertices, 6 triangles

// The entry's name serves both as the managed class name and as the object's name; namespace and
// assembly are the engine's for every script.
Object* BuildScript(const BuiltinResourceManager::Resource& resource)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(ClassID(MonoScript), 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->SetClassIdentity(resource.name, kEngineNamespace, kEngineAssembly);
    script->SetName(resource.name);
    return script;
}

// Null when no recipe has the entry's name; the entry is then skipped without an error. Geometry
// is generated only after a match.
Object* BuildMesh(const BuiltinResourceManager::Resource& resource)
{
    for (const BuiltinMeshRecipe& recipe : kBuiltinMeshes)
    {
        if (std::strcmp(recipe.name, resource.name) != 0)
            continue;
        Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        if (mesh == nullptr)
            return nullptr;
        mesh->SetName(resource.name);
        FillMesh(*mesh, recipe.make());
        return mesh;
    }
    return nullptr;
}

// The built-in shaders, as their ShaderScript text: the player parses them when it loads them.
const char* const kBuiltinShaders[] = {"Font.shader",
                                       "Internal-GUITextureBlit.shader",
                                       "Internal-GUITextureClip.shader",
                                       "Internal-GUITextureClipText.shader",
                                       "Internal-GUITexture.shader",
                                       "Internal-BlitCopy.shader",
                                       "Shadow-ScreenBlur.shader",
                                       "Shadow-ScreenBlurRotated.shader",
                                       "Sprites-Default.shader"};

// The name is both the file's name in the shader folder, which is fixed at compile time, and the
// object's name, extension included. An unreadable file is logged and gives null.
Shader* BuildShader(const char* name)
{
    const EngineString path = AppendPathName(kBuiltinShaderFolder, name);
    EngineString text;
    if (!ReadStringFromFile(&text, path))
    {
        ErrorString(FormatString("Data builder: cannot read the shader %s", path.c_str()).c_str());
        return nullptr;
    }
    Shader* const shader = static_cast<Shader*>(Object::Produce(ClassID(Shader), 0, kMemBaseObject, kCreateObjectDefault));
    shader->Reset();
    shader->SetName(name);
    shader->SetScript(TextAsset::ScriptString(text.c_str(), text.size()), true);
    return shader;
}

constexpr const char* kSpotCookieName = "Soft.psd";
constexpr int kSpotCookieSize = 32;

// The spot lights' default cookie: a disc whose alpha falls smoothly from 1 at the centre to 0
// at its rim, which touches the middle of each edge; the edge pixels are 0, as the cookie is
// clamped.
Object* BuildSpotCookie()
{
    Texture2D* const texture =
        static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName(kSpotCookieName);
    // Nothing else holds the texture yet, so a failed allocation has to destroy it here.
    if (!texture->AllocateImage(kSpotCookieSize, kSpotCookieSize, kTexFormatAlpha8, 0, 1))
    {
        DestroyAndDeleteObject(texture);
        return nullptr;
    }
    texture->SetWrapMode(kTexWrapClamp);
    uint8_t* const pixels = texture->GetRawImageData();
    // The middle of 32 pixels lies between pixels 15 and 16, at 15.5. With the radius equal to
    // that, dx runs from -1 at x = 0 to 1 at x = 31.
    const float centre = (kSpotCookieSize - 1) * 0.5f;
    const float radius = centre;
    for (int y = 0; y < kSpotCookieSize; ++y)
    {
        for (int x = 0; x < kSpotCookieSize; ++x)
        {
            const float dx = (static_cast<float>(x) - centre) / radius;
            const float dy = (static_cast<float>(y) - centre) / radius;
            // The falloff is squared below, which flattens the slope at the rim as well as at the
            // centre. Pixel (8, 15) has dx -0.484 and dy -0.032, so its falloff is 0.765, squared
            // 0.585, stored as 149. The max matters towards the corners, where the sum nears 2:
            // squaring a negative falloff would make them bright.
            const float falloff = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            const bool edge = x == 0 || y == 0 || x == kSpotCookieSize - 1 || y == kSpotCookieSize - 1;
            pixels[y * kSpotCookieSize + x] = edge ? 0 : static_cast<uint8_t>(std::lround(falloff * falloff * 255.0f));
        }
    }
    return texture;
}

constexpr const char* kWarningSignName = "WarningSign.psd";
constexpr int kWarningSignSize = 32;

// The authorization dialog's icon: a yellow triangle on a clear ground with a dark mark in it.
Object* BuildWarningSign()
{
    Texture2D* const texture =
        static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName(kWarningSignName);
    if (!texture->AllocateImage(kWarningSignSize, kWarningSignSize, kTexFormatRGBA32, 0, 1))
    {
        DestroyAndDeleteObject(texture);
        return nullptr;
    }
    texture->SetWrapMode(kTexWrapClamp);
    uint8_t* const pixels = texture->GetRawImageData();
    const float half = kWarningSignSize * 0.5f;
    for (int y = 0; y < kWarningSignSize; ++y)
    {
        // Rows run bottom up: the triangle narrows from the full width at the bottom to its apex.
        const float rowCentre = static_cast<float>(y) + 0.5f;
        // Row 1 has its centre at 1.5, so the half width is 16 * (1 - 1.5 / 32) = 15.25 and pixels
        // 1 to 30 are inside. Row 30 is left with 0.75, which is the two middle pixels.
        const float halfWidth = half * (1.0f - rowCentre / kWarningSignSize);
        for (int x = 0; x < kWarningSignSize; ++x)
        {
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - half);
            // Without the test on y, row 0 would be filled from side to side, its half width being
            // 15.75. With it the outermost pixels on all four sides are clear, so clamping repeats
            // nothing visible beyond the picture.
            const bool inside = dx <= halfWidth && y >= 1;
            // dx takes the values 0.5, 1.5 and so on, so only columns 15 and 16 pass: a dot in
            // rows 4 to 6 and a bar in rows 9 to 19.
            const bool mark = dx < 1.5f && ((y >= 4 && y < 7) || (y >= 9 && y < 20));
            uint8_t* const pixel = pixels + (static_cast<size_t>(y) * kWarningSignSize + x) * 4;
            // Pixels outside the triangle keep the yellow and lose only their alpha, so filtering
            // across the slanted sides mixes in no dark fringe.
            const uint8_t colour[4] = {static_cast<uint8_t>(mark ? 40 : 250), static_cast<uint8_t>(mark ? 30 : 200),
                                       static_cast<uint8_t>(mark ? 20 : 30), static_cast<uint8_t>(inside ? 255 : 0)};
            std::copy(colour, colour + 4, pixel);
        }
    }
    return texture;
}

// The font, its texture and its material all go by this name; BuildResource tells them apart by
// class.
constexpr const char* kBuiltinFontName = "Arial.ttf";
constexpr const char* kSpriteMaterialName = "Sprites-Default.mat";
constexpr const char* kSpriteShaderName = "Sprites-Default.shader";
constexpr const char* kFontShaderName = "Font.shader";
constexpr const char* kSkinResourceName = "GameSkin/GameSkin.guiskin";
constexpr const char* kSkinScriptName = "GUISkin";
constexpr const char* kSkinFolder = "GameSkin/";

// The assets that entries share, made for the first entry that needs them: the built-in
// shaders, and the built-in font with its texture and its material over the font shader.
struct SharedAssets
{
    BuiltinFontAssets font;
    // Null until FontAssets has run, and still null after it if the font or its shader could not
    // be made.
    Tamso::Material* fontMaterial = nullptr;
    // Set before the attempt, so that a font that failed is not tried and logged again for the
    // texture and material entries.
    bool fontMade = false;
    // Holds null for a shader that could not be read, which keeps a second request from reading
    // and logging again.
    std::map<std::string, Shader*> shaders;
    // The skin's script and textures, which the skin, built after every other entry, refers to.
    MonoScript* skinScript = nullptr;
    // Keyed by the full entry name, such as GameSkin/box.png. The value is null for a texture that
    // could not be built.
    std::map<std::string, Texture2D*> skinTextures;

    Shader* GetShader(const char* name)
    {
        const auto found = shaders.find(name);
        if (found != shaders.end())
            return found->second;
        Shader* const shader = BuildShader(name);
        shaders.emplace(name, shader);
        return shader;
    }

    // Makes font, texture and material together at the first call, whichever of their entries
    // comes first. The shader comes from GetShader, so the material refers to the same object that
    // the Font.shader entry yields. If only the shader is missing, font and texture are still
    // returned, without a material.
    const BuiltinFontAssets& FontAssets()
    {
        if (fontMade)
            return font;
        fontMade = true;
        font = MakeBuiltinFont(kBuiltinFontName);
        Shader* const shader = GetShader(kFontShaderName);
        if (font.font == nullptr || shader == nullptr)
            return font;
        fontMaterial = static_cast<Tamso::Material*>(
            Object::Produce(ClassID(Material), 0, kMemBaseObject, kCreateObjectDefault));
        fontMaterial->Reset();
        fontMaterial->SetName(kBuiltinFontName);
        fontMaterial->SetShader(shader);
        FastPropertyName mainTex;
        mainTex.Init("_MainTex");
        // The font draws its glyphs into this texture, so the material has to sample this very
        // object.
        fontMaterial->GetSavedProperties().m_TexEnvs[mainTex].m_Texture = PPtr<Texture>(font.texture);
        font.font->SetMaterial(fontMaterial);
        return font;
    }
};

// The sprite renderers' default material: the sprite shader, the sprite's texture coming from
// each renderer's property block.
Object* BuildSpriteMaterial(Shader* shader)
{
    if (shader == nullptr)
        return nullptr;
    Tamso::Material* const material =
        static_cast<Tamso::Material*>(Object::Produce(ClassID(Material), 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    material->SetName(kSpriteMaterialName);
    material->SetShader(shader);
    return material;
}

// The asset of one table entry, named after it; null for a class the builder cannot build.
Object* BuildResource(const BuiltinResourceManager::Resource& resource, SharedAssets& shared)
{
    if (resource.classID == ClassID(MonoScript))
    {
        Object* const script = BuildScript(resource);
        // Noted even when null; WriteBuiltinResources then leaves the skin out.
        if (std::strcmp(resource.name, kSkinScriptName) == 0)
            shared.skinScript = static_cast<MonoScript*>(script);
        return script;
    }
    if (resource.classID == ClassID(Mesh))
        return BuildMesh(resource);
    if (resource.classID == ClassID(Shader))
    {
        for (const char* name : kBuiltinShaders)
        {
            if (std::strcmp(name, resource.name) == 0)
                return shared.GetShader(name);
        }
        // A shader entry that kBuiltinShaders does not list is skipped.
        return nullptr;
    }
    if (resource.classID == ClassID(Texture2D) && std::strcmp(resource.name, kSpotCookieName) == 0)
        return BuildSpotCookie();
    if (resource.classID == ClassID(Texture2D) && std::strcmp(resource.name, kWarningSignName) == 0)
        return BuildWarningSign();
    // Only the prefix is tested here; BuildSkinTexture knows the exact names and gives null for
    // one it has no recipe for.
    if (resource.classID == ClassID(Texture2D) && std::strncmp(resource.name, kSkinFolder, std::strlen(kSkinFolder)) == 0)
    {
        Texture2D* const texture = BuildSkinTexture(resource.name);
        shared.skinTextures[resource.name] = texture;
        return texture;
    }
    if (std::strcmp(resource.name, kBuiltinFontName) == 0)
    {
        if (resource.classID == ClassID(Font))
            return shared.FontAssets().font;
        if (resource.classID == ClassID(Texture2D))
            return shared.FontAssets().texture;
        if (resource.classID == ClassID(Material))
        {
            // Called for its effect: the material is made along with the font.
            shared.FontAssets();
            return shared.fontMaterial;
        }
    }
    if (resource.classID == ClassID(Material) && std::strcmp(resource.name, kSpriteMaterialName) == 0)
        return BuildSpriteMaterial(shared.GetShader(kSpriteShaderName));
    return nullptr;
}
}

bool WriteBuiltinResources(std::string_view folder)
{
    BuiltinResourceManager table;
    RegisterBuiltinResources(table);
    // Lists each object handed to the writer, so that all can be destroyed once the file is
    // written.
    dynamic_array<Object*> built(kMemTempAlloc);
    SerializedFileWriter writer;
    SharedAssets shared;
    const BuiltinResourceManager::Resource* skinEntry = nullptr;
    for (const BuiltinResourceManager::Resource& resource : table.GetResources())
    {
        // The skin's entry is only remembered here, so its place in the table, before or after its
        // script and textures, does not matter.
        if (resource.classID == ClassID(MonoBehaviour) && std::strcmp(resource.name, kSkinResourceName) == 0)
            skinEntry = &resource;
        else if (Object* object = BuildResource(resource, shared))
        {
            built.push_back(object);
            writer.AddObject(*object, resource.localID);
        }
    }
    // Without the scripting runtime there is no skin: nothing could draw with it.
    if (skinEntry != nullptr && shared.skinScript != nullptr)
    {
        // A null skin is no failure: the file is written without it, and the result still depends
        // on WriteToFile alone.
        if (Object* skin = BuildBuiltinSkin(*shared.skinScript, shared.skinTextures))
        {
            built.push_back(skin);
            writer.AddObject(*skin, skinEntry->localID);
        }
    }
    const EngineString path = AppendPathName(folder, kFileName);
    const bool written = writer.WriteToFile(path.c_str());
    if (!written)
        ErrorString(FormatString("Data builder: cannot write %s", path.c_str()).c_str());
    // Runs after a failed write too. Shared objects are listed by the entry that returned them, so
    // a class and name may stand in the table only once; a second such entry for a shader would
    // put the same object here twice.
    for (Object* object : built)
        DestroyAndDeleteObject(object);
    return written;
}
