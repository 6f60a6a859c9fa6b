#pragma once

#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"

// The text description of a bundle: one block per file of the data folder.
//
//     # comment
//     file mainData
//       manager TimeManager          a global or level manager of that class, with its defaults
//       setting m_Fog 1              a serialized field of the last manager, as 'value' below
//       level Assets/Scenes/Start    a level of the build settings (needs a BuildSettings here)
//       assembly TamsoEngine.dll     a managed assembly of the script manager (needs a MonoManager)
//       audioclip Sounds/Tone.wav    an audio clip of the stored bytes of that WAV file (relative to
//                                    the description's folder), named after the file
//       textasset Levels/Maze.xml    a text asset of the stored bytes of that file (relative to the
//                                    description's folder), named after the file
//       texture2d Images/Tile.png format=RGB24 mipmaps=1 readable=0 wrap=1 filter=0
//                                    a 2D texture of the pixels of that PNG file (relative to the
//                                    description's folder), named after the file; the options
//                                    after the path, each optional: format Alpha8, RGB24, RGBA32
//                                    or ARGB32 (ARGB32), mipmaps 0 or 1 (0), readable 0 or 1 (1),
//                                    wrap 0 repeat or 1 clamp (0), filter 0 point, 1 bilinear or
//                                    2 trilinear (1)
//       gameobject Main              a game object of that name with a transform
//       position 0 3 0               the last game object's local position, rotation (x y z w),
//       rotation 0 0 0 1             scale and layer (0-31), and its parent: a game object
//       scale 1 1 1                  named earlier in the same file
//       layer 8
//       parent Maze Root
//       component SphereCollider     a native component of that class on the last game object
//       value m_Radius 0.5           a serialized field of the last component by its key (a dotted
//                                    path below the component): a number, or the numbers of a
//                                    field made of numbers (a vector) separated by blanks; the
//                                    text of a text field (the rest of the line); for a reference
//                                    field the name of an asset of the same file of the field's
//                                    class (a texture2d, text asset, audio clip or material)
//       mesh Cube.fbx                the last component's mesh (a mesh filter): a built-in mesh of
//                                    the built-in resource file, by its name
//       materials Red Blue           the last component's materials (a renderer): materials of the
//                                    same file, by name, one slot each; a name that no material
//                                    of the file has names a material of the built-in resource
//                                    file (the built-in font's is "Arial.ttf")
//       script Game.dll Ball         a script component of the class (namespace.Class) of that
//                                    assembly on the last game object, with its script asset
//       field speed 2.5              a serialized field of the last script: an int or float, a text
//                                    (the rest of the line), the elements of an array or list
//                                    separated by blanks, or the name of a game object of the same
//                                    file (the object itself or its component the field refers to)
//                                    or of a text asset or audio clip of the same file; an array of
//                                    references takes such names separated by blanks
//       shader Shaders/Diffuse.shader
//                                    a shader asset of that ShaderScript file (relative to the
//                                    description's folder), named by its Shader statement; the
//                                    ScriptMapper of the same file, when it has one, lists it
//                                    under that name
//       material Ball                a material asset of that name; the lines below set the last
//       shadername Diffuse           material's shader (a shader of the same file, by its name),
//       color _Color 1 0.5 0 1       a saved colour (r g b a), a saved float, a saved texture (a
//       float _Shininess 0.7         texture2d of the same file, by its name), a shader keyword
//       texture _MainTex Tile        (one per line, in order) and its render queue (-1: the
//       keyword FOG_ON               shader's)
//       queue 2000
//     file sharedassets0.assets      a file may hold nothing
//
// Keywords and their argument are separated by blanks; the argument is the rest of the line.

typedef std::vector<EngineString, stl_allocator<EngineString, kMemString>> BundleNames;

struct BundleScriptField
{
    EngineString name;
    EngineString value;
};

struct BundleScript
{
    EngineString assembly;
    EngineString className;
    std::vector<BundleScriptField, stl_allocator<BundleScriptField, kMemString>> fields;
};

struct BundleComponentValue
{
    EngineString key;
    EngineString value;
};

struct BundleComponent
{
    EngineString className;
    std::vector<BundleComponentValue, stl_allocator<BundleComponentValue, kMemString>> values;
    EngineString builtinMesh;  // empty: none
    BundleNames materials;
};

// A field of the manager of that class in the same file.
struct BundleManagerSetting
{
    EngineString manager;
    BundleComponentValue value;
};

struct BundleGameObject
{
    EngineString name;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::identity();
    Vector3f scale = Vector3f(1.0f, 1.0f, 1.0f);
    int layer = 0;
    EngineString parent;  // empty: a root
    std::vector<BundleComponent, stl_allocator<BundleComponent, kMemString>> components;
    std::vector<BundleScript, stl_allocator<BundleScript, kMemString>> scripts;
};

struct BundleTexture
{
    EngineString path;
    int format = kTexFormatARGB32;
    bool mipMaps = false;
    bool readable = true;
    int wrapMode = 0;
    int filterMode = 1;
};

struct BundleMaterialColor
{
    EngineString property;
    float rgba[4];
};

struct BundleMaterialFloat
{
    EngineString property;
    float value;
};

struct BundleMaterialTexture
{
    EngineString property;
    EngineString texture;
};

struct BundleMaterial
{
    EngineString name;
    EngineString shaderName;
    std::vector<BundleMaterialColor, stl_allocator<BundleMaterialColor, kMemString>> colors;
    std::vector<BundleMaterialFloat, stl_allocator<BundleMaterialFloat, kMemString>> floats;
    std::vector<BundleMaterialTexture, stl_allocator<BundleMaterialTexture, kMemString>> textures;
    BundleNames keywords;
    int queue = -1;
};

struct BundleFileDescription
{
    EngineString name;
    BundleNames managers;
    std::vector<BundleManagerSetting, stl_allocator<BundleManagerSetting, kMemString>> managerSettings;
    BundleNames levels;
    BundleNames assemblies;
    BundleNames audioClips;
    BundleNames textAssets;
    std::vector<BundleTexture, stl_allocator<BundleTexture, kMemString>> textures;
    BundleNames shaders;
    std::vector<BundleMaterial, stl_allocator<BundleMaterial, kMemString>> materials;
    std::vector<BundleGameObject, stl_allocator<BundleGameObject, kMemString>> gameObjects;
};

struct BundleDescription
{
    // Where the files the description names lie; empty: the current folder.
    EngineString sourceFolder;
    std::vector<BundleFileDescription, stl_allocator<BundleFileDescription, kMemString>> files;
};

// False, with the line and its fault in error, for a line the format does not allow.
bool ParseBundleDescription(std::string_view text, BundleDescription& description, EngineString& error);
// Whether any file has a script component, which needs the scripting runtime to be written.
bool DescribesScripts(const BundleDescription& description);
