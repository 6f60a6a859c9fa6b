#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"
#include "Tools/DataBuilder/SkinnedMeshDescription.h"

// The text description of a bundle: one block per file of the data folder.
//
//     # comment
//     file mainData
//       manager TimeManager          a global or level manager of that class, with its defaults
//       setting m_Fog 1              a serialized field of the last manager, as 'value' below
//       setting "Fixed Timestep" 0.02
//                                    a key whose serialized name holds blanks is quoted
//       networkprefab sharedassets0.assets/Ball
//                                    a prefab the NetworkManager of the line above can instantiate
//                                    over the network: a reference to a root game object of an
//                                    assets file, listed under a GUID made from its name
//       resource crates/crate sharedassets0.assets/Crate
//                                    an entry of the ResourceManager of the line above: the path
//                                    Resources.Load finds the referenced asset under
//       level Assets/Scenes/Start    a level of the build settings (needs a BuildSettings here)
//       assembly TamsoEngine.dll     a managed assembly of the script manager (needs a MonoManager)
//       audioclip Sounds/Tone.wav    an audio clip of the stored bytes of that WAV file, named
//                                    after the file
//       textasset Levels/Maze.xml    a text asset of the stored bytes of that file, named after
//                                    the file
//       navmesh Maps/Hall.navmap     a navigation-mesh asset baked from that navigation map
//                                    (Tools/NavMeshTiles/NavigationMap.h), named after the file;
//                                    a level's NavMeshSettings names it with a setting m_NavMesh
//       texture2d Images/Tile.png format=RGB24 mipmaps=1 readable=0 wrap=1 filter=0
//                                    a 2D texture of the pixels of that PNG file, named after the
//                                    file; the options after the path, each optional: format
//                                    Alpha8, RGB24, RGBA32 or ARGB32 (ARGB32), mipmaps 0 or 1 (0),
//                                    readable 0 or 1 (1), wrap 0 repeat or 1 clamp (0), filter 0
//                                    point, 1 bilinear or 2 trilinear (1)
//       gameobject Main              a game object of that name with a transform; in an assets
//                                    file (sharedassets0.assets) a root game object is a prefab
//                                    that a reference from another file can name and a script
//                                    can clone
//       position 0 3 0               the last game object's local position, rotation (x y z w),
//       rotation 0 0 0 1             scale and layer (0-31), and its parent: a game object
//       scale 1 1 1                  named earlier in the same file
//       layer 8
//       parent Maze Root
//       tag holeTag                  the last game object's tag: a built-in tag (MainCamera, ...)
//                                    or a tag of the project, which the TagManager then lists
//       component SphereCollider     a native component of that class on the last game object
//       value m_Radius 0.5           a serialized field of the last component by its key (a dotted
//                                    path below the component; quoted when the name holds blanks,
//                                    as in value "field of view" 60): a number, the numbers of a field
//                                    made of numbers (a vector) separated by blanks, a text (the
//                                    rest of the line) for a string field, or a reference (below)
//                                    for an object field (a texture, a font, an audio clip)
//       mesh Cube.fbx                the last component's mesh (a mesh filter): a built-in mesh of
//                                    the built-in resource file, by its name
//       materials Red Blue           the last component's materials (a renderer): references to
//                                    materials, one slot each
//       script Game.dll Ball         a script component of the class (namespace.Class) of that
//                                    assembly on the last game object, with its script asset
//       field speed 2.5              a serialized field of the last script: an int, float or bool
//                                    (0, 1, false, true), a text (the rest of the line), the
//                                    elements of an array or list separated by blanks, or a
//                                    reference (below): the game object itself or its component
//                                    the field refers to, or the asset; an array of references
//                                    takes references separated by blanks
//       field tiles.0.ids 3 -1 4     a dotted name walks into serializable records, and into
//       field tints 255 0 0 255      arrays and lists of them by element index; a vector, colour
//                                    or 32-bit colour takes its numbers (bytes 0 to 255 for a
//                                    32-bit colour), an array of them the numbers of every element
//                                    one after the other
//       scriptasset Sheet Game.dll Maze.Sheet
//                                    an asset of that name made of a script class (namespace.Class)
//                                    of that assembly that derives from ScriptableObject, on no
//                                    game object; references name it like any asset
//       assetfield rows.0.name Top   a serialized field of the last script asset, as 'field' gives
//                                    one of a script
//       shader Shaders/Diffuse.shader
//                                    a shader asset of that ShaderScript file, named by its
//                                    Shader statement; the ScriptMapper of the same file, when it
//                                    has one, lists it under that name
//       material Ball                a material asset of that name; the lines below set the last
//       shadername Diffuse           material's shader (a shader of the same file, by its name),
//       color _Color 1 0.5 0 1       a saved colour (r g b a), a saved float, a saved texture (a
//       float _Shininess 0.7         reference to a texture), a shader keyword (one per line, in
//       texture _MainTex Tile        order) and its render queue (-1: the shader's)
//       keyword FOG_ON
//       queue 2000
//       physicmaterial Bouncy        a physic material asset of that name, which colliders (value
//       friction 0.2 0.3             m_Material Bouncy) and the physics manager (setting
//       bounciness 0.8               m_DefaultMaterial Bouncy) can name; the lines below set the last
//       combine Average Maximum      material's dynamic and static friction, its bounciness and how
//                                    friction and bounciness combine with another material's
//                                    (Average, Multiply, Minimum or Maximum); what no line sets
//                                    keeps the material's default
//       animationclip Walk           an animation clip asset of that name; the lines below describe
//       animationtype 1              the last clip: its animation type (1 legacy, 2 generic, 3
//       wrapmode 2                   humanoid; 1), wrap mode (0), frames per second (60) and
//       samplerate 30                whether its rotation curves are stored compressed (0 or 1; 0),
//       compressed 1                 then its curves and events
//       rotationcurve Hips/Arm       a curve of the transform at that path ("." for the animated
//       positioncurve .              object itself): its local rotation, position or scale
//       scalecurve Hips
//       floatcurve Lamp Light m_Intensity
//                                    a curve of a float property: the path, the component's class
//                                    (a name or a class ID) and the property (one word)
//       clipavatar HeroAvatar        a humanoid clip's avatar and its muscle-clip curves by name
//       musclecurve Left Arm Down-Up (Tools/DataBuilder/HumanoidDescription.h)
//       key 0.5 0 1 0                a key of the last curve: the time (seconds), then the value
//                                    (x y z w for a rotation, x y z for a position or scale, one
//                                    number for a float property); each key's slopes come from
//                                    its neighbours
//       event 0.5 Step float 1.5     an event: the time, the function, and at most one argument,
//                                    a kind (float, int or string) with its value (a string takes
//                                    the rest of the line)
//       terraindata Hills            a terrain asset of that name; the lines below set the last
//       resolution 65                asset's heightmap resolution (as the asset adjusts it, 33 by
//       size 200 30 200              default), its world size (x, height, z; without a line one
//       heights Images/Hills.png     unit a sample and 1 high), its heights from the red channel
//       treeprototype Pine 1         of a grey PNG file read as texture2d reads it, as many
//       tree 0.5 0.25 1 1.5 0        pixels as samples a side (column x, row y; all 0 without a
//                                    line), a tree prototype (a reference to its prefab game
//                                    object, its bend factor) and a tree (normalized x and z,
//                                    width and height scale, prototype index), white, standing
//                                    on the ground
//       splat Grass 15 15            a splat prototype: a reference to its texture and its tile
//                                    size in world units (x z)
//       alphamap Weights             the weights of splats 0..3: a reference to a square ARGB32
//                                    texture whose red, green, blue and alpha hold them; its size
//                                    is the alphamap resolution (without a line the first splat
//                                    covers everything)
//       detailresolution 64 8        the detail map: samples a side and samples a patch side
//                                    (without a line the asset has no detail patches)
//       detail Grass 2 1 0           a detail prototype: a reference to its grass texture, its
//                                    width and height in world units, its render mode (0
//                                    billboards, 1 lit meshes, 2 waving grass)
//       detaildensity Counts         the counts of details 0..3: a reference to a square ARGB32
//                                    texture as large as the detail map whose red, green, blue
//                                    and alpha hold them (column x, row z)
//       spriteatlas Kit Page PageMaterial
//                                    a sprite atlas of the sprite kit: a root game object of that
//                                    name (a prefab) with a Kit2dSpriteAtlas script of
//                                    Assembly-CSharp.dll, one entry per named rectangle of the
//                                    texture (a texture2d of this file, by name) drawn with the
//                                    material (a material of this file); the lines below describe it
//       atlascamera 5 960            the camera it is built for: orthographic size and screen height
//                                    in pixels, one texel then 2 × size / height units (without the
//                                    line one texel is one unit)
//       atlascollision 2 0.1         the collision kind (0 unset, 1 none, 2 box) and box depth of the
//                                    entries below (2 and 0.1 without a line)
//       atlassprite Red 0 0 16 16    an entry: its name and its rectangle in texels of the texture,
//                                    from the lower-left corner; optionally its world width and
//                                    height after it, in place of the camera's texel size
//       atlaspicture Red Images/Red.png 1 1
//                                    an entry of a whole PNG picture (read as texture2d reads
//                                    it), optionally with its world width and height; an atlas of
//                                    pictures packs them into a page of its own under the
//                                    atlas's texture name (clamped, bilinear, no mipmaps), which
//                                    its material names, and takes no 'atlassprite' lines
//       skinnedmesh Bar              a mesh asset of that name whose vertices follow bones, with
//                                    its 'meshbone', 'meshvertex' and 'meshtriangle' lines
//                                    (Tools/DataBuilder/SkinnedMeshDescription.h)
//       avatar RigAvatar Rig         an avatar asset of the first name, built from the game object
//       avatartype 3                 of this file the second names and the transforms below it; the
//       rootmotion Hips              lines below set the last avatar's type (2 generic, 3
//       humanbone Pelvis Hips        humanoid; 2), a generic avatar's root-motion transform (by
//       avatarflags 1                its name; none without the line), a humanoid's bones (a
//                                    transform's name, then the human bone it plays, by its
//                                    human-model name) and the build flags (0, 1, 256 or 257,
//                                    AvatarBuilder::BuildFlags; 0). An Animator names it with
//                                    value m_Avatar RigAvatar; one without a transform hierarchy
//                                    (value m_HasTransformHierarchy 0) names an avatar built from
//                                    the full hierarchy of a model, whose bones it then lacks.
//                                    The human bone names and a whole humanoid:
//                                    Tools/DataBuilder/HumanoidDescription.h
//       animatorcontroller Waving    an animator controller asset of that name, with its
//       controllerparameter float Speed 0
//       controllerlayer Base Layer   'controllerparameter', 'controllerlayer', 'controllerstate',
//       controllerstate Rest Rest    'defaultstate' and 'controllertransition' lines
//       defaultstate Rest            (Tools/DataBuilder/HumanoidDescription.h); an Animator names
//       controllertransition Rest Wave Speed 0.5 0.25
//                                    it with value m_Controller Waving
//       bitmapfont Kit FontPage FontMaterial 32
//                                    a bitmap font of the sprite kit: a root game object of that
//                                    name (a prefab) with a Kit2dBitmapFont script of
//                                    Assembly-CSharp.dll, the glyphs of the codes 32 to 126 of the
//                                    free sans face drawn at that pixel size (one font unit a
//                                    texel) into a page of their own under the texture name,
//                                    white with the glyphs' coverage as alpha, drawn with the
//                                    material (a material of this file, which names the page)
//     file sharedassets0.assets      a file may hold nothing
//     bundle Raw/Maze.bundle raw Maze
//                                    an asset bundle written to that path of the data folder,
//                                    packed "raw" (uncompressed, "TamsoRaw") or "web" ("TamsoWeb"),
//                                    with its main asset when a name follows; the file blocks after
//                                    it, up to the next bundle line, are its member files, written
//                                    into it and not into the folder. The first member's name
//                                    starts with "CAB-"; the bundle lists every root game object and
//                                    asset of its members under its name in lower case.
//
// Keywords and their argument are separated by blanks; the argument is the rest of the line.
//
// A reference names a game object or an asset (text asset, audio clip, texture, material,
// physic material, shader, navigation mesh, animation clip, terrain asset, skinned mesh, script asset) by its name: "Wall" in the same file, "sharedassets0.assets/Wall" in another file of
// the description, wherever it stands in the description. A name no file holds may name an
// object of the built-in resource file of the field's class ("Arial.ttf": the font, or its
// material for a renderer). A game object reference names the first game object of that name.
//
// The files that audioclip, textasset, texture2d, heights and shader lines name lie relative to the
// description's folder; a path that starts with "Generated/" lies relative to the folder of
// generated files instead, when the builder is given one.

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

// A script object that is an asset of its own, not a component of a game object.
struct BundleScriptAsset
{
    EngineString name;
    BundleScript script;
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
    EngineString tag;     // empty: untagged
    std::vector<BundleComponent, stl_allocator<BundleComponent, kMemString>> components;
    std::vector<BundleScript, stl_allocator<BundleScript, kMemString>> scripts;
};

struct BundleTexture
{
    EngineString path;
    int format = kTexFormatARGB32;
    bool mipMaps = false;
    bool readable = true;
    TextureWrapMode wrapMode = kTexWrapRepeat;
    TextureFilterMode filterMode = kTexFilterBilinear;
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

// How a physic material's friction or bounciness combines with another's, as scripts number it.
enum BundleCombineMode
{
    kBundleCombineAverage = 0,
    kBundleCombineMultiply = 1,
    kBundleCombineMinimum = 2,
    kBundleCombineMaximum = 3
};

// A physic material; a value no line gave is absent and keeps the material's default.
struct BundlePhysicMaterial
{
    EngineString name;
    std::optional<float> dynamicFriction;
    std::optional<float> staticFriction;
    std::optional<float> bounciness;
    std::optional<BundleCombineMode> frictionCombine;
    std::optional<BundleCombineMode> bounceCombine;
};

// What a clip's curve animates; the number of values a key holds follows from it.
enum class BundleCurveKind
{
    kRotation,
    kPosition,
    kScale,
    kFloat
};

struct BundleCurveKey
{
    float time = 0.0f;
    float value[4] = {};
};

struct BundleAnimationCurve
{
    BundleCurveKind kind = BundleCurveKind::kRotation;
    EngineString path;       // "" for the animated object itself
    EngineString className;  // float curves: the component's class, by name or ID
    EngineString attribute;  // float curves: the property
    std::vector<BundleCurveKey, stl_allocator<BundleCurveKey, kMemString>> keys;
};

// The argument an event passes, if any.
enum class BundleEventArgument
{
    kNone,
    kFloat,
    kInt,
    kString
};

struct BundleAnimationEvent
{
    float time = 0.0f;
    EngineString function;
    BundleEventArgument argument = BundleEventArgument::kNone;
    float floatValue = 0.0f;
    int intValue = 0;
    EngineString text;
};

struct BundleAnimationClip
{
    EngineString name;
    int animationType = 1;
    EngineString avatar; // humanoid clips: the humanoid avatar of the file they are baked for
    int wrapMode = 0;
    float sampleRate = 60.0f;
    bool compressed = false;
    std::vector<BundleAnimationCurve, stl_allocator<BundleAnimationCurve, kMemString>> curves;
    std::vector<BundleAnimationEvent, stl_allocator<BundleAnimationEvent, kMemString>> events;
};

// A state of a controller layer, playing one clip of its file by name.
// Leaves its state for `to` once the float parameter is above the threshold, cross-fading
// over the duration (normalized time of the state it leaves).
struct BundleControllerTransition
{
    EngineString to;
    EngineString parameter;
    float threshold = 0.0f;
    float duration = 0.0f;
};

struct BundleControllerState
{
    EngineString name;
    EngineString clip;
    std::vector<BundleControllerTransition, stl_allocator<BundleControllerTransition, kMemString>> transitions;
};

struct BundleControllerLayer
{
    EngineString name;
    std::vector<BundleControllerState, stl_allocator<BundleControllerState, kMemString>> states;
    EngineString defaultState; // empty: the first state
};

// The types of the controller's parameters, by the library's value types.
enum class BundleParameterType
{
    kFloat = 1,
    kInt = 3,
    kBool = 4,
    kTrigger = 9
};

struct BundleControllerParameter
{
    BundleParameterType type = BundleParameterType::kFloat;
    EngineString name;
    float value = 0.0f; // the default; integers and booleans by their value
};

// An avatar built from a game object of its file and the hierarchy below it: generic (type 2,
// with an optional root-motion transform) or humanoid (type 3, with its human bone map).
struct BundleAvatar
{
    EngineString name;
    EngineString gameObject;
    int type = 2;
    EngineString rootMotion;
    std::vector<std::pair<EngineString, EngineString>, stl_allocator<std::pair<EngineString, EngineString>, kMemString>>
        humanBones; // transform name, human bone name
    int flags = 0;
};

struct BundleAnimatorController
{
    EngineString name;
    std::vector<BundleControllerLayer, stl_allocator<BundleControllerLayer, kMemString>> layers;
    std::vector<BundleControllerParameter, stl_allocator<BundleControllerParameter, kMemString>> parameters;
};

struct BundleTreePrototype
{
    EngineString prefab;
    float bendFactor = 1.0f;
};

struct BundleSplat
{
    EngineString texture;
    float tileX = 15.0f;
    float tileZ = 15.0f;
};

struct BundleDetail
{
    EngineString texture;
    float width = 1.0f;
    float height = 1.0f;
    int renderMode = 2;
};

struct BundleTree
{
    float x = 0.0f;
    float z = 0.0f;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    int prototype = 0;
};

struct BundleTerrainData
{
    EngineString name;
    int resolution = 33;
    std::optional<Vector3f> size;
    EngineString heights;  // a PNG file; empty: every height 0
    std::vector<BundleTreePrototype, stl_allocator<BundleTreePrototype, kMemString>> treePrototypes;
    std::vector<BundleTree, stl_allocator<BundleTree, kMemString>> trees;
    std::vector<BundleSplat, stl_allocator<BundleSplat, kMemString>> splats;
    EngineString alphamap;  // a texture; empty: none
    int detailResolution = 0;
    int detailResolutionPerPatch = 8;
    std::vector<BundleDetail, stl_allocator<BundleDetail, kMemString>> details;
    EngineString detailDensity;  // a texture; empty: no counts
};

// One entry of a sprite atlas: a rectangle of the atlas's texture, in texels from the lower-left,
// or a picture packed into the atlas's page.
struct BundleAtlasSprite
{
    EngineString name;
    EngineString picture;  // a PNG file; empty: the rectangle of a texture2d
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::optional<float> worldWidth;  // absent: width texels of the atlas's texel size
    std::optional<float> worldHeight;
    int collisionKind = 2;
    float collisionDepth = 0.1f;
};

struct BundleSpriteAtlas
{
    EngineString name;
    EngineString texture;
    EngineString material;
    float orthographicSize = 0.0f;  // 0: one texel is one unit
    float screenHeight = 0.0f;
    int collisionKind = 2;
    float collisionDepth = 0.1f;
    std::vector<BundleAtlasSprite, stl_allocator<BundleAtlasSprite, kMemString>> sprites;
};

struct BundleBitmapFont
{
    EngineString name;
    EngineString texture;
    EngineString material;
    int pixelSize = 0;
};

struct BundleFileDescription
{
    EngineString name;
    BundleNames managers;
    std::vector<BundleManagerSetting, stl_allocator<BundleManagerSetting, kMemString>> managerSettings;
    BundleNames networkPrefabs;
    // Resource paths and the references stored under them, in pairs.
    BundleNames resources;
    BundleNames levels;
    BundleNames assemblies;
    BundleNames audioClips;
    BundleNames textAssets;
    BundleNames navMeshes;
    std::vector<BundleTexture, stl_allocator<BundleTexture, kMemString>> textures;
    BundleNames shaders;
    std::vector<BundleMaterial, stl_allocator<BundleMaterial, kMemString>> materials;
    std::vector<BundlePhysicMaterial, stl_allocator<BundlePhysicMaterial, kMemString>> physicMaterials;
    std::vector<BundleAnimationClip, stl_allocator<BundleAnimationClip, kMemString>> animationClips;
    std::vector<BundleAnimatorController, stl_allocator<BundleAnimatorController, kMemString>> animatorControllers;
    std::vector<BundleAvatar, stl_allocator<BundleAvatar, kMemString>> avatars;
    BundleSkinnedMeshes skinnedMeshes;
    std::vector<BundleTerrainData, stl_allocator<BundleTerrainData, kMemString>> terrainDatas;
    std::vector<BundleSpriteAtlas, stl_allocator<BundleSpriteAtlas, kMemString>> spriteAtlases;
    std::vector<BundleBitmapFont, stl_allocator<BundleBitmapFont, kMemString>> bitmapFonts;
    std::vector<BundleScriptAsset, stl_allocator<BundleScriptAsset, kMemString>> scriptAssets;
    std::vector<BundleGameObject, stl_allocator<BundleGameObject, kMemString>> gameObjects;
};

// An asset bundle and the files of the description that are its members.
struct BundleAssetBundle
{
    EngineString path;  // relative to the data folder
    bool compressed = false;
    EngineString mainAsset;  // empty: none
    size_t firstFile = 0;    // index of the first member in the description's files
    size_t fileCount = 0;
};

struct BundleDescription
{
    // Where the files the description names lie; empty: the current folder.
    EngineString sourceFolder;
    // Where the paths that start with "Generated/" lie; empty: the source folder.
    EngineString generatedFolder;
    std::vector<BundleFileDescription, stl_allocator<BundleFileDescription, kMemString>> files;
    std::vector<BundleAssetBundle, stl_allocator<BundleAssetBundle, kMemString>> assetBundles;
};

// The bundle the file at that index belongs to; null for a file of the data folder.
const BundleAssetBundle* AssetBundleOfFile(const BundleDescription& description, size_t fileIndex);

// False, with the line and its fault in error, for a line the format does not allow.
bool ParseBundleDescription(std::string_view text, BundleDescription& description, EngineString& error);
// Whether any file has a script component, which needs the scripting runtime to be written.
bool DescribesScripts(const BundleDescription& description);
