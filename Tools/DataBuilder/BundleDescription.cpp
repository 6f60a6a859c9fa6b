/*
 * Turns the text of a bundle description into the structures of BundleDescription.h, one line at a
 * time and without opening the files it names. ParseBundleDescription cuts the text into lines,
 * strips comments and hands each line to ParseLine, which picks a handler by the first word. Order
 * in the text carries meaning: a handler either appends a new record or fills in the one at the
 * back of a list, so a detail line applies to the latest record of its kind. A handler that fails
 * writes a message to fault and returns false, which ends the parse with the line number put in
 * front. The two functions at the end answer questions about a finished description.
 */
#include "Tools/DataBuilder/BundleDescription.h"

#include <charconv>
#include <cstdint>
#include <tuple>
#include <utility>

#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/AnimationDescriptionLines.h"
#include "Tools/DataBuilder/AtlasDescriptionLines.h"
#include "Tools/DataBuilder/DescriptionText.h"
#include "Tools/DataBuilder/TerrainDescriptionLines.h"

namespace DescriptionLines
{
namespace
{
// Maps the keywords whose whole argument is a single name to the list that collects those names.
// ParseLine asks here last, so null means that no handler knows the keyword.
BundleNames* ListFor(BundleFileDescription& file, std::string_view keyword)
{
    if (keyword == "manager")
        return &file.managers;
    if (keyword == "level")
        return &file.levels;
    if (keyword == "assembly")
        return &file.assemblies;
    if (keyword == "shader")
        return &file.shaders;
    if (keyword == "audioclip")
        return &file.audioClips;
    if (keyword == "textasset")
        return &file.textAssets;
    if (keyword == "navmesh")
        return &file.navMeshes;
    return nullptr;
}

// The lines that place the last game object: false for another keyword.
bool ParsePlacementLine(std::string_view keyword, std::string_view argument, BundleGameObject& gameObject, EngineString& fault,
                        bool& parsed)
{
    // Separates "not my keyword" from "my keyword with a bad argument", as both return false. It
    // stays true for every keyword handled below and is cleared only at the end, where the caller
    // goes on to try its own keywords.
    parsed = true;
    if (keyword == "position" || keyword == "scale")
    {
        Vector3f& vector = keyword == "position" ? gameObject.position : gameObject.scale;
        float values[3];
        // The numbers go into a local array first, so a failed line leaves the vector as it was.
        if (!ParseFloats(argument, values, 3))
        {
            fault = FormatString("'%s' needs three numbers", ToEngineString(keyword).c_str());
            return false;
        }
        vector = Vector3f(values[0], values[1], values[2]);
        return true;
    }
    if (keyword == "rotation")
    {
        float values[4];
        if (!ParseFloats(argument, values, 4))
        {
            fault = "'rotation' needs four numbers (x y z w)";
            return false;
        }
        gameObject.rotation = Quaternionf(values[0], values[1], values[2], values[3]);
        return true;
    }
    if (keyword == "layer")
    {
        // Both bounds are allowed, which gives the 32 layers 0 to 31.
        if (!ParseIntInRange(argument, 0, 31, gameObject.layer))
        {
            fault = "'layer' needs a number from 0 to 31";
            return false;
        }
        return true;
    }
    // The whole argument is taken, not its first word, so "parent Maze Root" names one object
    // called "Maze Root".
    if (keyword == "parent" || keyword == "tag")
    {
        (keyword == "parent" ? gameObject.parent : gameObject.tag) = ToEngineString(argument);
        return true;
    }
    parsed = false;
    return false;
}

// The uncompressed formats a texture line may name.
bool ParseTextureFormatName(std::string_view name, int& format)
{
    // Names are compared exactly, case included: "RGB24" matches and "rgb24" does not. Without a
    // match format keeps its value.
    static const std::pair<std::string_view, int> kFormats[] = {
        {"Alpha8", kTexFormatAlpha8}, {"RGB24", kTexFormatRGB24}, {"RGBA32", kTexFormatRGBA32}, {"ARGB32", kTexFormatARGB32}};
    for (const auto& [formatName, code] : kFormats)
    {
        if (name == formatName)
        {
            format = code;
            return true;
        }
    }
    return false;
}

// "path key=value ...": the texture's file and its options.
bool ParseTextureLine(std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    // The path ends at the first blank, as the options follow it on the same line, so a texture
    // path cannot hold blanks.
    auto [path, options] = SplitWord(argument);
    // Filled locally with the defaults of BundleTexture and appended only after each option has
    // passed, so a rejected line adds no texture. When an option is repeated, the later one wins.
    BundleTexture texture;
    texture.path = ToEngineString(path);
    while (!options.empty())
    {
        const auto [option, rest] = SplitWord(options);
        options = rest;
        // "wrap=1" has its sign at index 4, which gives the key "wrap" and the value "1". Without
        // a sign find returns npos: the key is then the whole word and the value is empty, a case
        // that must be tested because equals + 1 would wrap round to 0.
        const size_t equals = option.find('=');
        const std::string_view key = option.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
        int number = 0;
        // Stays false for a key that no branch below takes, so an unknown option and a bad value
        // end in the same message.
        bool valid = false;
        if (key == "format")
            valid = ParseTextureFormatName(value, texture.format);
        else if (key == "mipmaps" || key == "readable" || key == "wrap")
        {
            // The fields are set before valid is tested; that has no effect on a bad value, since
            // the texture is then dropped.
            valid = ParseIntInRange(value, 0, 1, number);
            if (key == "mipmaps")
                texture.mipMaps = number == 1;
            else if (key == "readable")
                texture.readable = number == 1;
            else
                texture.wrapMode = static_cast<TextureWrapMode>(number);
        }
        else if (key == "filter")
        {
            valid = ParseIntInRange(value, 0, 2, number);
            // The cast relies on the enum numbering the filters as the text does: 0 point, 1
            // bilinear, 2 trilinear.
            texture.filterMode = static_cast<TextureFilterMode>(number);
        }
        if (!valid)
        {
            fault = FormatString("'texture2d' does not take the option '%s'", ToEngineString(option).c_str());
            return false;
        }
    }
    file.textures.push_back(texture);
    return true;
}

// The lines that describe a material.
bool ParseMaterialLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    // Opens a new material; the lines after it describe this one until the next 'material' line.
    if (keyword == "material")
    {
        file.materials.emplace_back().name = ToEngineString(argument);
        return true;
    }
    if (file.materials.empty())
    {
        fault = FormatString("a '%s' line must follow a 'material' line", ToEngineString(keyword).c_str());
        return false;
    }
    // The reference holds for the rest of the call because nothing below adds to file.materials,
    // which could move its elements.
    BundleMaterial& material = file.materials.back();
    // Only the lines that start with a property name use this split. 'shadername' and 'keyword'
    // take the whole argument, so a shader name may hold blanks.
    const auto [first, rest] = SplitWord(argument);
    if (keyword == "shadername")
    {
        material.shaderName = ToEngineString(argument);
        return true;
    }
    if (keyword == "keyword")
    {
        material.keywords.push_back(ToEngineString(argument));
        return true;
    }
    if (keyword == "queue")
    {
        // from_chars stops at the first character that is not part of the number, so end must also
        // reach the end of the argument: "2000x" parses as 2000 but stops one character short and
        // is refused. "-2" is read in full and fails the lower bound, while -1 stands for the
        // shader's own queue.
        const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), material.queue);
        if (error == std::errc() && end == argument.data() + argument.size() && material.queue >= -1)
            return true;
        fault = "'queue' needs a number of -1 or more";
        return false;
    }
    if (keyword == "color")
    {
        // The property is the first word and the four numbers are the rest: "_Color 1 0.5 0 1"
        // gives "_Color" and {1, 0.5, 0, 1}. The colour is appended only once its numbers are
        // read.
        BundleMaterialColor color{ToEngineString(first), {}};
        if (ParseFloats(rest, color.rgba, 4))
        {
            material.colors.push_back(color);
            return true;
        }
        fault = "'color' needs a property and four numbers (r g b a)";
        return false;
    }
    if (keyword == "float")
    {
        BundleMaterialFloat value{ToEngineString(first), 0.0f};
        if (ParseFloats(rest, &value.value, 1))
        {
            material.floats.push_back(value);
            return true;
        }
        fault = "'float' needs a property and a number";
        return false;
    }
    // ParseLine sends no other keyword here, so what is left is 'texture'. The reference is
    // everything after the property and may hold blanks.
    if (rest.empty())
    {
        fault = "'texture' needs a property and a texture name";
        return false;
    }
    material.textures.push_back(BundleMaterialTexture{ToEngineString(first), ToEngineString(rest)});
    return true;
}

// Finds a combine mode by its exact name; mode is written only on a match, so callers must not
// read it after false.
bool ParseCombineMode(std::string_view name, BundleCombineMode& mode)
{
    static const std::pair<std::string_view, BundleCombineMode> kModes[] = {{"Average", kBundleCombineAverage},
                                                                            {"Multiply", kBundleCombineMultiply},
                                                                            {"Minimum", kBundleCombineMinimum},
                                                                            {"Maximum", kBundleCombineMaximum}};
    for (const auto& [modeName, value] : kModes)
    {
        if (name == modeName)
        {
            mode = value;
            return true;
        }
    }
    return false;
}

// The lines that describe a physic material.
bool ParsePhysicMaterialLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                             EngineString& fault)
{
    if (keyword == "physicmaterial")
    {
        file.physicMaterials.emplace_back().name = ToEngineString(argument);
        return true;
    }
    // Guards the back() below, which is undefined on an empty vector.
    if (file.physicMaterials.empty())
    {
        fault = FormatString("a '%s' line must follow a 'physicmaterial' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundlePhysicMaterial& material = file.physicMaterials.back();
    if (keyword == "friction")
    {
        float values[2];
        // Dynamic friction comes first and static second; zero is allowed for both. The material's
        // fields are set only after both numbers pass.
        if (!ParseFloats(argument, values, 2) || values[0] < 0.0f || values[1] < 0.0f)
        {
            fault = "'friction' needs two numbers of 0 or more (dynamic static)";
            return false;
        }
        // Assigning makes these optionals present. A material without a 'friction' line leaves
        // them absent, which is how its default is told apart from a given 0.
        material.dynamicFriction = values[0];
        material.staticFriction = values[1];
        return true;
    }
    if (keyword == "bounciness")
    {
        float value = 0.0f;
        // Both ends are allowed, so 0 and 1 are valid.
        if (!ParseFloats(argument, &value, 1) || value < 0.0f || value > 1.0f)
        {
            fault = "'bounciness' needs a number from 0 to 1";
            return false;
        }
        material.bounciness = value;
        return true;
    }
    // What is left is 'combine'. "Average Maximum" gives Average for friction and Maximum for
    // bounciness. With one word bounceName is empty, and with three it holds two words; neither
    // matches a mode, so both are refused.
    const auto [frictionName, bounceName] = SplitWord(argument);
    BundleCombineMode friction;
    BundleCombineMode bounce;
    // Both names are read into locals first, so one bad name leaves both of the material's modes
    // unset.
    if (!ParseCombineMode(frictionName, friction) || !ParseCombineMode(bounceName, bounce))
    {
        fault = "'combine' needs the friction's and the bounciness's combine mode: Average, Multiply, Minimum or Maximum";
        return false;
    }
    material.frictionCombine = friction;
    material.bounceCombine = bounce;
    return true;
}

// The lines that add to the last game object and its last script or component.
bool ParseGameObjectLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    // Starts a new object with the defaults of BundleGameObject: at the origin, unrotated, scale
    // 1, layer 0, no parent and no tag.
    if (keyword == "gameobject")
    {
        file.gameObjects.emplace_back().name = ToEngineString(argument);
        return true;
    }
    if (file.gameObjects.empty())
    {
        fault = FormatString("a '%s' line must follow a 'gameobject' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleGameObject& gameObject = file.gameObjects.back();
    // Set by ParsePlacementLine on every path, so it needs no initial value.
    bool placement;
    const bool placed = ParsePlacementLine(keyword, argument, gameObject, fault, placement);
    // When the line was a placement line its result is final, good or bad; otherwise the keyword
    // is one of those below and fault has not been touched.
    if (placement)
        return placed;
    const auto [first, rest] = SplitWord(argument);
    if (keyword == "component")
    {
        gameObject.components.emplace_back().className = ToEngineString(argument);
        return true;
    }
    if (keyword == "value")
    {
        std::string_view key;
        std::string_view value;
        // The order matters: a component must exist before the line is split, and the key and
        // value mean something only after SplitKey succeeds. The line value "field of view" 60
        // gives the key "field of view" and the value "60".
        if (gameObject.components.empty())
            fault = "a 'value' line must follow a 'component' line";
        else if (!SplitKey(argument, key, value))
            fault = "the key of a 'value' line has no closing quote";
        else if (key.empty() || value.empty())
            fault = "'value' needs a key and a value";
        else
        {
            gameObject.components.back().values.push_back(BundleComponentValue{ToEngineString(key), ToEngineString(value)});
            return true;
        }
        return false;
    }
    if (keyword == "mesh" || keyword == "materials")
    {
        if (gameObject.components.empty())
        {
            fault = FormatString("a '%s' line must follow a 'component' line", ToEngineString(keyword).c_str());
            return false;
        }
        BundleComponent& component = gameObject.components.back();
        if (keyword == "mesh")
            component.builtinMesh = ToEngineString(argument);
        // The keyword test in the condition keeps a 'mesh' line out of the loop. For "Red Blue"
        // the first pass adds Red and leaves "Blue", the second adds Blue and leaves nothing. A
        // second 'materials' line adds slots after the first ones and does not replace them.
        for (std::string_view names = argument; keyword == "materials" && !names.empty();)
        {
            const auto [name, others] = SplitWord(names);
            component.materials.push_back(ToEngineString(name));
            names = others;
        }
        return true;
    }
    if (keyword == "script")
    {
        // The first word is the assembly, so a line with one word has no class and is refused
        // before a script is added.
        if (rest.empty())
            fault = "'script' needs an assembly and a class";
        else
        {
            BundleScript& script = gameObject.scripts.emplace_back();
            script.assembly = ToEngineString(first);
            script.className = ToEngineString(rest);
            return true;
        }
        return false;
    }
    // What is left is 'field'. Scripts and components are kept in separate lists, so a 'component'
    // line in between does not change which script a field goes to.
    if (gameObject.scripts.empty())
        fault = "a 'field' line must follow a 'script' line";
    else if (rest.empty())
        fault = "'field' needs a name and a value";
    else
    {
        gameObject.scripts.back().fields.push_back(BundleScriptField{ToEngineString(first), ToEngineString(rest)});
        return true;
    }
    return false;
}

// "scriptasset NAME ASSEMBLY CLASS" and the "assetfield NAME VALUE" lines of the last one.
bool ParseScriptAssetLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    const auto [first, rest] = SplitWord(argument);
    if (keyword == "scriptasset")
    {
        const auto [assembly, className] = SplitWord(rest);
        // An empty class name also covers a missing assembly, as the words are split from left to
        // right. A blank inside it means a fourth word: "Sheet Game.dll Maze.Sheet" passes and the
        // same line with another word after it does not.
        if (className.empty() || className.find_first_of(" \t") != std::string_view::npos)
        {
            fault = "'scriptasset' needs a name, an assembly and a class";
            return false;
        }
        BundleScriptAsset& asset = file.scriptAssets.emplace_back();
        asset.name = ToEngineString(first);
        asset.script.assembly = ToEngineString(assembly);
        asset.script.className = ToEngineString(className);
        return true;
    }
    // What is left is 'assetfield', which goes to the latest script asset and not to a game
    // object's script.
    if (file.scriptAssets.empty())
        fault = "an 'assetfield' line must follow a 'scriptasset' line";
    else if (rest.empty())
        fault = "'assetfield' needs a name and a value";
    else
    {
        file.scriptAssets.back().script.fields.push_back(BundleScriptField{ToEngineString(first), ToEngineString(rest)});
        return true;
    }
    return false;
}

// Opens an asset bundle. Its members are not listed here; ParseFileLine counts them as the 'file'
// lines follow.
bool ParseAssetBundleLine(std::string_view argument, BundleDescription& description, EngineString& fault)
{
    const auto [path, rest] = SplitWord(argument);
    const auto [packing, mainAsset] = SplitWord(rest);
    if (packing != "raw" && packing != "web")
    {
        fault = "'bundle' needs a path and the packing, raw or web";
        return false;
    }
    // Checks the bundle before this one, which is complete now that a new one starts. The last
    // bundle has no successor, so ParseBundleDescription repeats the check at the end of the text.
    if (!description.assetBundles.empty() && description.assetBundles.back().fileCount == 0)
    {
        fault = "a bundle needs at least one member file";
        return false;
    }
    BundleAssetBundle& bundle = description.assetBundles.emplace_back();
    bundle.path = ToEngineString(path);
    bundle.compressed = packing == "web";
    bundle.mainAsset = ToEngineString(mainAsset);
    // The next file to be added will get this index. With two files described so far the bundle
    // starts at 2, and after two more 'file' lines its members are files 2 and 3.
    bundle.firstFile = description.files.size();
    return true;
}

// "file NAME": a new file, a member of the last bundle when one is open (its first named "CAB-...").
bool ParseFileLine(std::string_view argument, BundleDescription& description, EngineString& fault)
{
    // File names must be unique across the whole description, bundle members included, since
    // references name an object by its file.
    for (const BundleFileDescription& file : description.files)
    {
        if (file.name == argument)
        {
            fault = FormatString("file '%s' is described twice", file.name.c_str());
            return false;
        }
    }
    description.files.emplace_back().name = ToEngineString(argument);
    // Nothing closes a bundle except the next 'bundle' line, so files meant for the data folder
    // itself must stand before the first bundle.
    if (!description.assetBundles.empty())
    {
        BundleAssetBundle& bundle = description.assetBundles.back();
        // The count is raised only below, so 0 here means that this file is the first member.
        if (bundle.fileCount == 0 && !argument.starts_with("CAB-"))
        {
            fault = "the first member of a bundle must be named \"CAB-...\"";
            return false;
        }
        ++bundle.fileCount;
    }
    return true;
}

// The lines that add to the file's last manager: "networkprefab REFERENCE" after the network
// manager, "setting KEY VALUE" after any.
bool ParseManagerLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    if (keyword == "networkprefab")
    {
        // Only the latest manager counts: another 'manager' line in between makes this line a
        // fault, even if the file has a NetworkManager further up.
        if (file.managers.empty() || file.managers.back() != "NetworkManager")
            fault = "a 'networkprefab' line must follow a 'manager NetworkManager' line";
        else if (argument.empty())
            fault = "'networkprefab' needs a reference to a prefab";
        else
        {
            file.networkPrefabs.push_back(ToEngineString(argument));
            return true;
        }
        return false;
    }
    if (keyword == "resource")
    {
        const auto [path, reference] = SplitWord(argument);
        if (file.managers.empty() || file.managers.back() != "ResourceManager")
            fault = "a 'resource' line must follow a 'manager ResourceManager' line";
        else if (reference.empty())
            fault = "'resource' needs a path and a reference to an asset";
        else
        {
            // Path and reference are pushed together, which keeps paths at even indexes and their
            // references at odd ones. Adding one without the other would shift every later pair.
            file.resources.push_back(ToEngineString(path));
            file.resources.push_back(ToEngineString(reference));
            return true;
        }
        return false;
    }
    std::string_view key;
    std::string_view value;
    if (file.managers.empty())
        fault = "a 'setting' line must follow a 'manager' line";
    else if (!SplitKey(argument, key, value))
        fault = "the key of a 'setting' line has no closing quote";
    else if (key.empty() || value.empty())
        fault = "'setting' needs a key and a value";
    else
    {
        // The settings of all managers of a file share one list, so each entry carries its
        // manager's class name. After "manager TimeManager", the line setting "Fixed Timestep"
        // 0.02 is stored as TimeManager, "Fixed Timestep" and "0.02".
        file.managerSettings.push_back(
            BundleManagerSetting{file.managers.back(), BundleComponentValue{ToEngineString(key), ToEngineString(value)}});
        return true;
    }
    return false;
}

// Chooses the handler for one trimmed line that is not empty. Several handlers treat the last
// keyword of their group as the case left over, so a keyword added to a condition here also needs
// its own branch in the handler, or it is read as that last one.
bool ParseLine(std::string_view line, BundleDescription& description, EngineString& fault)
{
    const auto [keyword, argument] = SplitWord(line);
    // Tested once for all keywords, so the handlers can count on an argument with at least one
    // character.
    if (argument.empty())
    {
        fault = FormatString("'%s' needs an argument", ToEngineString(keyword).c_str());
        return false;
    }
    // 'file' and 'bundle' come before the test for an open file because they are the two lines
    // that can stand without one.
    if (keyword == "file")
        return ParseFileLine(argument, description, fault);
    if (keyword == "bundle")
        return ParseAssetBundleLine(argument, description, fault);
    // Every branch below uses files.back(), which needs at least one file.
    if (description.files.empty())
    {
        fault = "a 'file' line must come first";
        return false;
    }
    if (keyword == "networkprefab" || keyword == "resource" || keyword == "setting")
        return ParseManagerLine(keyword, argument, description.files.back(), fault);
    if (keyword == "gameobject" || keyword == "script" || keyword == "field" || keyword == "component" || keyword == "value" ||
        keyword == "mesh" || keyword == "materials" || keyword == "position" || keyword == "rotation" || keyword == "scale" || keyword == "layer" || keyword == "parent" ||
        keyword == "tag")
        return ParseGameObjectLine(keyword, argument, description.files.back(), fault);
    if (keyword == "animationclip" || keyword == "animationtype" || keyword == "clipavatar" || keyword == "wrapmode" || keyword == "samplerate" ||
        keyword == "compressed" || IsCurveKeyword(keyword) || keyword == "key" || keyword == "event")
        return ParseAnimationClipLine(keyword, argument, description.files.back(), fault);
    if (keyword == "avatar" || keyword == "avatartype" || keyword == "avatarflags" || keyword == "rootmotion" || keyword == "humanbone")
        return ParseAvatarLine(keyword, argument, description.files.back(), fault);
    if (keyword == "animatorcontroller" || keyword == "controllerlayer" || keyword == "controllerstate" || keyword == "defaultstate" ||
        keyword == "controllerparameter" || keyword == "controllertransition")
        return ParseAnimatorControllerLine(keyword, argument, description.files.back(), fault);
    if (IsSkinnedMeshKeyword(keyword))
        return ParseSkinnedMeshLine(keyword, argument, description.files.back().skinnedMeshes, fault);
    if (keyword == "texture2d")
        return ParseTextureLine(argument, description.files.back(), fault);
    if (keyword == "spriteatlas" || keyword == "atlascamera" || keyword == "atlascollision" || keyword == "atlassprite" ||
        keyword == "atlaspicture")
        return ParseSpriteAtlasLine(keyword, argument, description.files.back(), fault);
    if (keyword == "bitmapfont")
        return ParseBitmapFontLine(argument, description.files.back(), fault);
    if (keyword == "scriptasset" || keyword == "assetfield")
        return ParseScriptAssetLine(keyword, argument, description.files.back(), fault);
    if (keyword == "physicmaterial" || keyword == "friction" || keyword == "bounciness" || keyword == "combine")
        return ParsePhysicMaterialLine(keyword, argument, description.files.back(), fault);
    if (keyword == "terraindata" || keyword == "resolution" || keyword == "size" || keyword == "heights" ||
        keyword == "treeprototype" || keyword == "tree" || keyword == "splat" || keyword == "alphamap" ||
        keyword == "detailresolution" || keyword == "detail" || keyword == "detaildensity")
        return ParseTerrainDataLine(keyword, argument, description.files.back(), fault);
    if (keyword == "material" || keyword == "shadername" || keyword == "color" || keyword == "float" ||
        keyword == "texture" || keyword == "keyword" || keyword == "queue")
        return ParseMaterialLine(keyword, argument, description.files.back(), fault);
    // Must stay after the other keywords, since a null list is reported as an unknown keyword.
    BundleNames* list = ListFor(description.files.back(), keyword);
    if (list == nullptr)
    {
        fault = FormatString("unknown keyword '%s'", ToEngineString(keyword).c_str());
        return false;
    }
    list->push_back(ToEngineString(argument));
    return true;
}
}
}

bool ParseBundleDescription(std::string_view text, BundleDescription& description, EngineString& error)
{
    // Only the parsed lists are reset. sourceFolder and generatedFolder do not come from the text
    // and keep what the caller put in them.
    description.files.clear();
    description.assetBundles.clear();
    int lineNumber = 0;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may have no line break. end is then npos, and end + 1 would wrap to 0,
        // remove nothing and loop for ever, so the whole rest is removed instead.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the text, starting at 1.
        ++lineNumber;

        // The sign starts a comment wherever it stands, inside quotes too, so no name or value can
        // hold one: "field title Room #3" is read as "field title Room". Without a sign comment is
        // npos and substr keeps the full line.
        const size_t comment = line.find('#');
        line = DescriptionLines::Trim(line.substr(0, comment));
        if (line.empty())
            continue;
        EngineString fault;
        if (!DescriptionLines::ParseLine(line, description, fault))
        {
            error = FormatString("line %d: %s", lineNumber, fault.c_str());
            return false;
        }
    }
    if (!description.assetBundles.empty() && description.assetBundles.back().fileCount == 0)
    {
        error = "a bundle needs at least one member file";
        return false;
    }
    return true;
}

// Bundle ranges do not overlap, because a bundle starts where the files read so far end, so the
// first match is the only one. The pointer refers to an element of description.assetBundles and is
// valid only while that list is unchanged.
const BundleAssetBundle* AssetBundleOfFile(const BundleDescription& description, size_t fileIndex)
{
    for (const BundleAssetBundle& bundle : description.assetBundles)
    {
        // The end is exclusive: firstFile 2 with fileCount 2 takes in 2 and 3 but not 4.
        if (fileIndex >= bundle.firstFile && fileIndex < bundle.firstFile + bundle.fileCount)
            return &bundle;
    }
    return nullptr;
}

bool DescribesScripts(const BundleDescription& description)
{
    for (const BundleFileDescription& file : description.files)
    {
        // Sprite atlases and bitmap fonts count although no 'script' line names them, since each
        // becomes a game object with a script of the sprite kit. Script assets are script objects
        // without a game object, so the loop below would miss them.
        if (!file.spriteAtlases.empty() || !file.bitmapFonts.empty() || !file.scriptAssets.empty())
            return true;
        for (const BundleGameObject& gameObject : file.gameObjects)
        {
            if (!gameObject.scripts.empty())
                return true;
        }
    }
    return false;
}
