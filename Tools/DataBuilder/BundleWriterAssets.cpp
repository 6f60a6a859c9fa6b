/*
 * Loads audio, text, navigation maps, images and shaders from source files, and builds materials
 * and physic materials from values in the description. The file loaders share one path: resolve
 * the path with SourcePath, read the whole file, check or convert the content, then produce the
 * object and register it with AddAsset. Most assets are named after their file, but a shader takes
 * the name written in its text. Materials need two steps: AddMaterial stores plain values, and
 * ResolveMaterial later connects the shader and textures by name, when those objects exist.
 */
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleFileBuilder.h"
#include "Tools/NavMeshTiles/NavigationMap.h"

namespace BundleWriting
{
bool BundleFileBuilder::AddAudioClip(const EngineString& path)
{
    const EngineString source = SourcePath(path);
    EngineString bytes;
    if (!ReadStringFromFile(&bytes, source))
        return Fail(m_File, FormatString("the audio file '%s' cannot be read", source.c_str()));
    // The type is judged by the extension alone; the bytes are not inspected here.
    const AudioClip::Type type = AudioClip::GetTypeFromExtension(GetPathNameExtension(path));
    if (type != AudioClip::kTypeWAV)
        return Fail(m_File, FormatString("the audio file '%s' is not a WAV file", path.c_str()));
    AudioClip& clip = Produce<AudioClip>();
    // The asset name is the file name without folder and extension: "sounds/hit.wav" becomes
    // "hit". The text, navigation and image loaders name their assets the same way, so files of
    // one name in two folders give assets of one name.
    clip.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
    clip.SetAudioData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), type, AudioKit::kSoundFormatNone, true);
    AddAsset(clip, clip.GetName());
    return true;
}

bool BundleFileBuilder::AddTextAsset(const EngineString& path)
{
    const EngineString source = SourcePath(path);
    EngineString bytes;
    if (!ReadStringFromFile(&bytes, source))
        return Fail(m_File, FormatString("the text file '%s' cannot be read", source.c_str()));
    TextAsset& asset = Produce<TextAsset>();
    asset.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
    // The length is passed along with the pointer, so a zero byte inside the file does not cut the
    // text short.
    asset.SetScript(TextAsset::ScriptString(bytes.data(), bytes.size()), true);
    AddAsset(asset, asset.GetName());
    return true;
}

bool BundleFileBuilder::AddNavMesh(const EngineString& path)
{
    const EngineString source = SourcePath(path);
    EngineString text;
    if (!ReadStringFromFile(&text, source))
        return Fail(m_File, FormatString("the navigation map '%s' cannot be read", source.c_str()));
    NavigationMap map;
    std::string fault;
    if (!ParseNavigationMap(std::string_view(text.data(), text.size()), map, fault))
        return Fail(m_File, FormatString("the navigation map '%s': %s", path.c_str(), fault.c_str()));
    // The parsed map is converted to tile set bytes, and it is these bytes, not the map text, that
    // the NavMesh receives.
    const std::vector<uint8_t> tiles = WriteNavigationMapTileSet(map);
    NavMesh& navMesh = Produce<NavMesh>();
    navMesh.SetName(DeletePathNameExtension(GetLastPathNameComponent(path)).c_str());
    navMesh.SetMeshData(tiles.data(), tiles.size());
    AddAsset(navMesh, navMesh.GetName());
    return true;
}

// The picture is decoded into a buffer of its own first, because the texture's width and height
// come from it. Whether the file is a PNG is decided by decoding it, whatever its extension.
bool BundleFileBuilder::AddTexture(const BundleTexture& description)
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
    // The storage takes the format the description asks for, which may differ from the decoded
    // picture's; an allocation that fails ends the build with a message.
    if (!texture.AllocateImage(picture.GetWidth(), picture.GetHeight(), format,
                               description.mipMaps ? Texture2D::kMipmapMask : 0, 1))
        return Fail(m_File, FormatString("the image file '%s' does not fit a texture", path.c_str()));
    ImageRef level;
    texture.GetWriteImageRef(level, 0, 0);
    // The picture fills the top level, and RebuildMipMaps then derives the smaller levels from it.
    // Swapping the two calls would leave the smaller levels without the picture's content.
    BlitImage(level, picture, 0);
    texture.RebuildMipMaps();
    texture.SetIsReadable(description.readable);
    texture.SetWrapMode(description.wrapMode);
    texture.SetFilterMode(description.filterMode);
    AddAsset(texture, texture.GetName());
    return true;
}

// The shader is stored as source text under its declared name. Materials must therefore refer to
// it by that name, not by the file name.
bool BundleFileBuilder::AddShader(const EngineString& path)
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
    // This keeps the path as the description gives it, not the resolved source path.
    shader.SetPathName(path);
    AddAsset(shader, name);
    return true;
}

// Runs the shader parser just to learn the declared name. The parser leaves it in a parse context
// that outlives this call, so the name is cleared first; otherwise a text that declares none would
// return the name of the shader parsed before it. The result is a copy, because the next parse
// clears the context again. An empty result means no name was found.
EngineString BundleFileBuilder::ShaderNameOf(const EngineString& text)
{
    ShaderScript::ParserString& name = ShaderScript::GetShaderParseContext().shaderName;
    name.clear();
    ShaderErrors errors;
    ShaderScript::ShaderTextParse parse(text.data(), text.size(), kGfxRendererOpenGLES20, errors);
    parse.Run();
    return EngineString(name.c_str());
}

// Stores what needs no other object: colors, floats, keywords and the render queue. The shader and
// textures are left to ResolveMaterial because they are references.
void BundleFileBuilder::AddMaterial(const BundleMaterial& description)
{
    Tamso::Material& material = Produce<Tamso::Material>();
    material.SetName(description.name.c_str());
    Tamso::TamsoPropertySheet& saved = material.GetSavedProperties();
    // Entries are assigned by property name, so a property listed twice keeps its last value. The
    // floats below follow the same rule.
    for (const BundleMaterialColor& color : description.colors)
        saved.m_Colors[PropertyName(color.property)] = ColorRGBAf(color.rgba[0], color.rgba[1], color.rgba[2], color.rgba[3]);
    for (const BundleMaterialFloat& value : description.floats)
        saved.m_Floats[PropertyName(value.property)] = value.value;
    material.SetShaderKeywords(std::vector<EngineString>(description.keywords.begin(), description.keywords.end()));
    material.SetCustomRenderQueue(description.queue);
    AddAsset(material, material.GetName());
    m_Materials.push_back(&material);
}

// The values are optional. One that the description leaves out is not set, so the material keeps
// what Produce gave it, and an explicit zero stays distinct from no value.
void BundleFileBuilder::AddPhysicMaterial(const BundlePhysicMaterial& description)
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

// Needs the named shader and textures to exist already, in this file, in another file of the build
// or among the built-in resources. The first reference that cannot be resolved ends the work with
// a message.
bool BundleFileBuilder::ResolveMaterial(Tamso::Material& material, const BundleMaterial& description)
{
    Object* shader = ObjectNamed(description.shaderName, ClassID(Shader));
    if (shader == nullptr)
        return Fail(m_File, FormatString("the material '%s' names no shader of %s ('%s')", description.name.c_str(),
                                         Whose(description.shaderName), description.shaderName.c_str()));
    // The cast holds because ObjectNamed returns only objects derived from the class asked for.
    // The texture cast below relies on the same rule.
    material.SetShader(static_cast<Shader*>(shader));
    Tamso::TamsoPropertySheet& saved = material.GetSavedProperties();
    for (const BundleMaterialTexture& texture : description.textures)
    {
        // The base class Texture is asked for, so any kind of texture is accepted, not just a
        // Texture2D.
        Object* found = ObjectNamed(texture.texture, ClassID(Texture));
        if (found == nullptr)
            return Fail(m_File, FormatString("the material '%s' names no texture of %s ('%s')", description.name.c_str(),
                                             Whose(texture.texture), texture.texture.c_str()));
        // Only the texture of the entry is set; its other members stay as they are.
        saved.m_TexEnvs[PropertyName(texture.property)].m_Texture = PPtr<Texture>(static_cast<Texture*>(found));
    }
    return true;
}

FastPropertyName BundleFileBuilder::PropertyName(const EngineString& name)
{
    FastPropertyName property;
    property.Init(name.c_str());
    return property;
}
}
