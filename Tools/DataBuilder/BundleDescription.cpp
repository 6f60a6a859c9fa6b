#include "Tools/DataBuilder/BundleDescription.h"

#include <charconv>
#include <cstdint>
#include <tuple>
#include <utility>

#include "Runtime/Utilities/Word.h"

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

EngineString ToEngineString(std::string_view text)
{
    return EngineString(text.data(), text.size());
}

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

// The first word of the text, and the rest after its blanks.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text)
{
    size_t split = 0;
    while (split < text.size() && !IsBlank(text[split]))
        ++split;
    return {text.substr(0, split), Trim(text.substr(split))};
}

// A field's key and the value after it. A key whose serialized name holds blanks is quoted
// ("Fixed Timestep"); false for a quote that is not closed.
bool SplitKey(std::string_view text, std::string_view& key, std::string_view& value)
{
    if (text.empty() || text.front() != '"')
    {
        std::tie(key, value) = SplitWord(text);
        return true;
    }
    const size_t close = text.find('"', 1);
    if (close == std::string_view::npos)
        return false;
    key = text.substr(1, close - 1);
    value = Trim(text.substr(close + 1));
    return true;
}

// A whole number within first..last.
bool ParseIntInRange(std::string_view text, int first, int last, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= first && value <= last;
}

// Exactly count numbers separated by blanks.
bool ParseFloats(std::string_view text, float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const auto [word, rest] = SplitWord(text);
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), values[i]);
        if (word.empty() || error != std::errc() || end != word.data() + word.size())
            return false;
        text = rest;
    }
    return text.empty();
}

// The lines that place the last game object: false for another keyword.
bool ParsePlacementLine(std::string_view keyword, std::string_view argument, BundleGameObject& gameObject, EngineString& fault,
                        bool& parsed)
{
    parsed = true;
    if (keyword == "position" || keyword == "scale")
    {
        Vector3f& vector = keyword == "position" ? gameObject.position : gameObject.scale;
        float values[3];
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
        if (!ParseIntInRange(argument, 0, 31, gameObject.layer))
        {
            fault = "'layer' needs a number from 0 to 31";
            return false;
        }
        return true;
    }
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
    auto [path, options] = SplitWord(argument);
    BundleTexture texture;
    texture.path = ToEngineString(path);
    while (!options.empty())
    {
        const auto [option, rest] = SplitWord(options);
        options = rest;
        const size_t equals = option.find('=');
        const std::string_view key = option.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
        int number = 0;
        bool valid = false;
        if (key == "format")
            valid = ParseTextureFormatName(value, texture.format);
        else if (key == "mipmaps" || key == "readable" || key == "wrap")
        {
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
    BundleMaterial& material = file.materials.back();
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
        const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), material.queue);
        if (error == std::errc() && end == argument.data() + argument.size() && material.queue >= -1)
            return true;
        fault = "'queue' needs a number of -1 or more";
        return false;
    }
    if (keyword == "color")
    {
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
    if (rest.empty())
    {
        fault = "'texture' needs a property and a texture name";
        return false;
    }
    material.textures.push_back(BundleMaterialTexture{ToEngineString(first), ToEngineString(rest)});
    return true;
}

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
    if (file.physicMaterials.empty())
    {
        fault = FormatString("a '%s' line must follow a 'physicmaterial' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundlePhysicMaterial& material = file.physicMaterials.back();
    if (keyword == "friction")
    {
        float values[2];
        if (!ParseFloats(argument, values, 2) || values[0] < 0.0f || values[1] < 0.0f)
        {
            fault = "'friction' needs two numbers of 0 or more (dynamic static)";
            return false;
        }
        material.dynamicFriction = values[0];
        material.staticFriction = values[1];
        return true;
    }
    if (keyword == "bounciness")
    {
        float value = 0.0f;
        if (!ParseFloats(argument, &value, 1) || value < 0.0f || value > 1.0f)
        {
            fault = "'bounciness' needs a number from 0 to 1";
            return false;
        }
        material.bounciness = value;
        return true;
    }
    const auto [frictionName, bounceName] = SplitWord(argument);
    BundleCombineMode friction;
    BundleCombineMode bounce;
    if (!ParseCombineMode(frictionName, friction) || !ParseCombineMode(bounceName, bounce))
    {
        fault = "'combine' needs the friction's and the bounciness's combine mode: Average, Multiply, Minimum or Maximum";
        return false;
    }
    material.frictionCombine = friction;
    material.bounceCombine = bounce;
    return true;
}

// One number, all of the text.
bool ParseFloat(std::string_view text, float& value)
{
    return ParseFloats(text, &value, 1);
}

// The values a key of the curve kind holds.
int KeyValueCount(BundleCurveKind kind)
{
    switch (kind)
    {
    case BundleCurveKind::kRotation:
        return 4;
    case BundleCurveKind::kPosition:
    case BundleCurveKind::kScale:
        return 3;
    case BundleCurveKind::kFloat:
        return 1;
    }
    return 1;
}

bool IsCurveKeyword(std::string_view keyword)
{
    return keyword == "rotationcurve" || keyword == "positioncurve" || keyword == "scalecurve" || keyword == "floatcurve";
}

// "rotationcurve PATH", "positioncurve PATH", "scalecurve PATH", "floatcurve PATH CLASS ATTRIBUTE".
bool ParseCurveLine(std::string_view keyword, std::string_view argument, BundleAnimationClip& clip, EngineString& fault)
{
    BundleAnimationCurve curve;
    auto [path, rest] = SplitWord(argument);
    if (keyword == "floatcurve")
    {
        curve.kind = BundleCurveKind::kFloat;
        const auto [className, attribute] = SplitWord(rest);
        if (attribute.empty() || attribute.find_first_of(" \t") != std::string_view::npos)
        {
            fault = "'floatcurve' needs a path, a class and a property";
            return false;
        }
        curve.className = ToEngineString(className);
        curve.attribute = ToEngineString(attribute);
    }
    else
    {
        curve.kind = keyword == "rotationcurve" ? BundleCurveKind::kRotation
                     : keyword == "positioncurve" ? BundleCurveKind::kPosition
                                                  : BundleCurveKind::kScale;
        if (!rest.empty())
        {
            fault = FormatString("'%s' needs one path", ToEngineString(keyword).c_str());
            return false;
        }
    }
    curve.path = path == "." ? EngineString() : ToEngineString(path);
    clip.curves.push_back(curve);
    return true;
}

// "event TIME FUNCTION [float N | int N | string TEXT]".
bool ParseEventLine(std::string_view argument, BundleAnimationClip& clip, EngineString& fault)
{
    const auto [time, rest] = SplitWord(argument);
    const auto [function, parameter] = SplitWord(rest);
    const auto [kind, value] = SplitWord(parameter);
    BundleAnimationEvent event;
    bool valid = ParseFloat(time, event.time) && !function.empty();
    event.function = ToEngineString(function);
    if (valid && kind == "float")
    {
        event.argument = BundleEventArgument::kFloat;
        valid = ParseFloat(value, event.floatValue);
    }
    else if (valid && kind == "int")
    {
        event.argument = BundleEventArgument::kInt;
        valid = ParseIntInRange(value, INT32_MIN, INT32_MAX, event.intValue);
    }
    else if (valid && kind == "string")
    {
        event.argument = BundleEventArgument::kString;
        event.text = ToEngineString(value);
    }
    else
    {
        valid = valid && kind.empty();
    }
    if (!valid)
    {
        fault = "'event' needs a time, a function and at most one argument: float, int or string and its value";
        return false;
    }
    clip.events.push_back(event);
    return true;
}

// The lines that describe an animation clip, its curves and their keys, and its events.
bool ParseAnimationClipLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    if (keyword == "animationclip")
    {
        file.animationClips.emplace_back().name = ToEngineString(argument);
        return true;
    }
    if (file.animationClips.empty())
    {
        fault = FormatString("a '%s' line must follow an 'animationclip' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleAnimationClip& clip = file.animationClips.back();
    if (keyword == "animationtype")
    {
        if (ParseIntInRange(argument, 1, 3, clip.animationType))
            return true;
        fault = "'animationtype' needs 1 (legacy), 2 (generic) or 3 (humanoid)";
        return false;
    }
    if (keyword == "wrapmode")
    {
        if (ParseIntInRange(argument, 0, 8, clip.wrapMode))
            return true;
        fault = "'wrapmode' needs a number from 0 to 8";
        return false;
    }
    if (keyword == "samplerate")
    {
        if (ParseFloat(argument, clip.sampleRate) && clip.sampleRate > 0.0f)
            return true;
        fault = "'samplerate' needs a number of frames per second above 0";
        return false;
    }
    if (keyword == "compressed")
    {
        int compressed = 0;
        if (!ParseIntInRange(argument, 0, 1, compressed))
        {
            fault = "'compressed' needs 0 or 1";
            return false;
        }
        clip.compressed = compressed == 1;
        return true;
    }
    if (IsCurveKeyword(keyword))
        return ParseCurveLine(keyword, argument, clip, fault);
    if (keyword == "event")
        return ParseEventLine(argument, clip, fault);
    if (clip.curves.empty())
    {
        fault = "a 'key' line must follow a curve line";
        return false;
    }
    BundleAnimationCurve& curve = clip.curves.back();
    const auto [time, values] = SplitWord(argument);
    BundleCurveKey key;
    const int count = KeyValueCount(curve.kind);
    if (!ParseFloat(time, key.time) || !ParseFloats(values, key.value, count))
    {
        fault = FormatString("'key' needs a time and %d number%s", count, count == 1 ? "" : "s");
        return false;
    }
    if (!curve.keys.empty() && !(key.time > curve.keys.back().time))
    {
        fault = "the keys of a curve need rising times";
        return false;
    }
    curve.keys.push_back(key);
    return true;
}

// "avatar NAME GAMEOBJECT", then "avatartype 2|3", "rootmotion TRANSFORM", "humanbone TRANSFORM
// HUMAN BONE NAME" and "avatarflags 0|1|256|257".
bool ParseAvatarLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    if (keyword == "avatar")
    {
        const auto [name, gameObject] = SplitWord(argument);
        if (name.empty() || gameObject.empty())
        {
            fault = "'avatar' needs a name and a game object";
            return false;
        }
        BundleAvatar& avatar = file.avatars.emplace_back();
        avatar.name = ToEngineString(name);
        avatar.gameObject = ToEngineString(gameObject);
        return true;
    }
    if (file.avatars.empty())
    {
        fault = FormatString("a '%s' line must follow an 'avatar' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleAvatar& avatar = file.avatars.back();
    if (keyword == "avatartype")
    {
        if (ParseIntInRange(argument, 2, 3, avatar.type))
            return true;
        fault = "'avatartype' needs 2 (generic) or 3 (humanoid)";
        return false;
    }
    if (keyword == "avatarflags")
    {
        if (ParseIntInRange(argument, 0, 257, avatar.flags) && (avatar.flags & ~257) == 0)
            return true;
        fault = "'avatarflags' needs 0, 1, 256 or 257";
        return false;
    }
    if (keyword == "rootmotion")
    {
        avatar.rootMotion = ToEngineString(argument);
        return true;
    }
    const auto [transform, human] = SplitWord(argument);
    if (transform.empty() || human.empty())
    {
        fault = "'humanbone' needs a transform and a human bone name";
        return false;
    }
    avatar.humanBones.emplace_back(ToEngineString(transform), ToEngineString(human));
    return true;
}

// "controllerparameter float|int|bool|trigger NAME [DEFAULT]".
bool ParseControllerParameterLine(std::string_view argument, BundleAnimatorController& controller, EngineString& fault)
{
    const auto [type, rest] = SplitWord(argument);
    const auto [name, value] = SplitWord(rest);
    BundleControllerParameter parameter;
    parameter.name = ToEngineString(name);
    bool valid = !name.empty() && (value.empty() || ParseFloat(value, parameter.value));
    if (type == "float")
        parameter.type = BundleParameterType::kFloat;
    else if (type == "int")
        parameter.type = BundleParameterType::kInt;
    else if (type == "bool")
        parameter.type = BundleParameterType::kBool;
    else if (type == "trigger")
        parameter.type = BundleParameterType::kTrigger;
    else
        valid = false;
    if (!valid)
    {
        fault = "'controllerparameter' needs a type (float, int, bool or trigger), a name and at most a default";
        return false;
    }
    controller.parameters.push_back(parameter);
    return true;
}

// "controllertransition FROM TO PARAMETER THRESHOLD DURATION", FROM a state of the layer.
bool ParseControllerTransitionLine(std::string_view argument, BundleControllerLayer& layer, EngineString& fault)
{
    const auto [from, rest] = SplitWord(argument);
    const auto [to, condition] = SplitWord(rest);
    const auto [parameter, numbers] = SplitWord(condition);
    float values[2] = {};
    BundleControllerState* source = nullptr;
    for (BundleControllerState& state : layer.states)
    {
        if (state.name == ToEngineString(from))
            source = &state;
    }
    if (source == nullptr || to.empty() || parameter.empty() || !ParseFloats(numbers, values, 2))
    {
        fault = "'controllertransition' needs a state of the layer, a state to go to, a float parameter, a threshold and a duration";
        return false;
    }
    source->transitions.push_back(BundleControllerTransition{ToEngineString(to), ToEngineString(parameter), values[0], values[1]});
    return true;
}

// The lines that describe an animator controller: its layers, their states with the clip each
// plays, their default states, and the parameters.
bool ParseAnimatorControllerLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                                 EngineString& fault)
{
    if (keyword == "animatorcontroller")
    {
        file.animatorControllers.emplace_back().name = ToEngineString(argument);
        return true;
    }
    if (file.animatorControllers.empty())
    {
        fault = FormatString("a '%s' line must follow an 'animatorcontroller' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleAnimatorController& controller = file.animatorControllers.back();
    if (keyword == "controllerparameter")
        return ParseControllerParameterLine(argument, controller, fault);
    if (keyword == "controllerlayer")
    {
        if (argument.empty())
        {
            fault = "'controllerlayer' needs a name";
            return false;
        }
        controller.layers.emplace_back().name = ToEngineString(argument);
        return true;
    }
    if (controller.layers.empty())
    {
        fault = FormatString("a '%s' line must follow a 'controllerlayer' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleControllerLayer& layer = controller.layers.back();
    if (keyword == "defaultstate")
    {
        layer.defaultState = ToEngineString(argument);
        return true;
    }
    if (keyword == "controllertransition")
        return ParseControllerTransitionLine(argument, layer, fault);
    const auto [name, clip] = SplitWord(argument);
    if (name.empty() || clip.empty())
    {
        fault = "'controllerstate' needs a name and a clip";
        return false;
    }
    layer.states.push_back(BundleControllerState{ToEngineString(name), ToEngineString(clip), {}});
    return true;
}

// The lines that describe a terrain asset.
bool ParseTerrainDataLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                          EngineString& fault)
{
    if (keyword == "terraindata")
    {
        file.terrainDatas.emplace_back().name = ToEngineString(argument);
        return true;
    }
    if (file.terrainDatas.empty())
    {
        fault = FormatString("a '%s' line must follow a 'terraindata' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleTerrainData& terrain = file.terrainDatas.back();
    if (keyword == "resolution")
    {
        if (!ParseIntInRange(argument, 33, 4097, terrain.resolution))
        {
            fault = "'resolution' needs a whole number from 33 to 4097";
            return false;
        }
        return true;
    }
    if (keyword == "size")
    {
        float values[3];
        if (!ParseFloats(argument, values, 3) || !(values[0] > 0.0f) || !(values[1] > 0.0f) || !(values[2] > 0.0f))
        {
            fault = "'size' needs three numbers above 0 (x height z)";
            return false;
        }
        terrain.size = Vector3f(values[0], values[1], values[2]);
        return true;
    }
    if (keyword == "heights")
    {
        terrain.heights = ToEngineString(argument);
        return true;
    }
    if (keyword == "splat")
    {
        const auto [texture, tiles] = SplitWord(argument);
        BundleSplat splat;
        splat.texture = ToEngineString(texture);
        float values[2];
        if (texture.empty() || !ParseFloats(tiles, values, 2) || !(values[0] > 0.0f) || !(values[1] > 0.0f))
        {
            fault = "'splat' needs a texture and its tile size (x z, above 0)";
            return false;
        }
        splat.tileX = values[0];
        splat.tileZ = values[1];
        terrain.splats.push_back(splat);
        return true;
    }
    if (keyword == "alphamap")
    {
        terrain.alphamap = ToEngineString(argument);
        return true;
    }
    if (keyword == "detailresolution")
    {
        const auto [resolution, perPatch] = SplitWord(argument);
        if (!ParseIntInRange(resolution, 1, 4096, terrain.detailResolution) ||
            !ParseIntInRange(perPatch, 8, 1000, terrain.detailResolutionPerPatch) ||
            terrain.detailResolution % terrain.detailResolutionPerPatch != 0)
        {
            fault = "'detailresolution' needs the samples a side (1 to 4096) and a patch side (8 to 1000) that divides them";
            return false;
        }
        return true;
    }
    if (keyword == "detail")
    {
        const auto [texture, sizes] = SplitWord(argument);
        const auto [width, rest] = SplitWord(sizes);
        const auto [height, mode] = SplitWord(rest);
        BundleDetail detail;
        detail.texture = ToEngineString(texture);
        if (texture.empty() || !ParseFloats(width, &detail.width, 1) || !ParseFloats(height, &detail.height, 1) ||
            !(detail.width > 0.0f) || !(detail.height > 0.0f) || !ParseIntInRange(mode, 0, 2, detail.renderMode))
        {
            fault = "'detail' needs a texture, its width and height (above 0) and its render mode (0 to 2)";
            return false;
        }
        terrain.details.push_back(detail);
        return true;
    }
    if (keyword == "detaildensity")
    {
        terrain.detailDensity = ToEngineString(argument);
        return true;
    }
    if (keyword == "treeprototype")
    {
        const auto [prefab, bend] = SplitWord(argument);
        BundleTreePrototype prototype;
        prototype.prefab = ToEngineString(prefab);
        if (!bend.empty() && !ParseFloats(bend, &prototype.bendFactor, 1))
        {
            fault = "'treeprototype' needs a prefab and, optionally, its bend factor";
            return false;
        }
        terrain.treePrototypes.push_back(prototype);
        return true;
    }
    // Four numbers, then the prototype's index.
    std::string_view rest = argument;
    for (int i = 0; i < 4; ++i)
        rest = SplitWord(rest).second;
    const std::string_view numbers = Trim(argument.substr(0, argument.size() - rest.size()));
    float values[4];
    BundleTree tree;
    if (!ParseFloats(numbers, values, 4) || !ParseIntInRange(rest, 0, int(terrain.treePrototypes.size()) - 1, tree.prototype) ||
        values[0] < 0.0f || values[0] > 1.0f || values[1] < 0.0f || values[1] > 1.0f)
    {
        fault = "'tree' needs x and z from 0 to 1, the width and height scale and the index of a tree prototype of the asset";
        return false;
    }
    tree.x = values[0];
    tree.z = values[1];
    tree.widthScale = values[2];
    tree.heightScale = values[3];
    terrain.trees.push_back(tree);
    return true;
}

// A picture of an atlas: its path and, optionally, its world width and height.
bool ParseAtlasPicture(std::string_view argument, BundleAtlasSprite& sprite, BundleSpriteAtlas& atlas, EngineString& fault)
{
    const auto [path, size] = SplitWord(argument);
    float values[2];
    if (path.empty() || (!size.empty() && (!ParseFloats(size, values, 2) || !(values[0] > 0.0f) || !(values[1] > 0.0f))))
    {
        fault = "'atlaspicture' needs a name, a PNG file and optionally a world width and height above 0";
        return false;
    }
    sprite.picture = ToEngineString(path);
    if (!size.empty())
    {
        sprite.worldWidth = values[0];
        sprite.worldHeight = values[1];
    }
    atlas.sprites.push_back(sprite);
    return true;
}

// A bitmap font: its name, page, material and pixel size.
bool ParseBitmapFontLine(std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    const auto [name, afterName] = SplitWord(argument);
    const auto [texture, afterTexture] = SplitWord(afterName);
    const auto [material, size] = SplitWord(afterTexture);
    BundleBitmapFont font;
    if (material.empty() || !ParseIntInRange(size, 4, 256, font.pixelSize))
    {
        fault = "'bitmapfont' needs a name, a texture, a material and a pixel size from 4 to 256";
        return false;
    }
    font.name = ToEngineString(name);
    font.texture = ToEngineString(texture);
    font.material = ToEngineString(material);
    file.bitmapFonts.push_back(font);
    return true;
}

// The lines that describe a sprite atlas.
bool ParseSpriteAtlasLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file,
                          EngineString& fault)
{
    if (keyword == "spriteatlas")
    {
        const auto [name, rest] = SplitWord(argument);
        const auto [texture, material] = SplitWord(rest);
        if (texture.empty() || material.empty() || material.find(' ') != std::string_view::npos)
        {
            fault = "'spriteatlas' needs a name, a texture and a material";
            return false;
        }
        BundleSpriteAtlas& atlas = file.spriteAtlases.emplace_back();
        atlas.name = ToEngineString(name);
        atlas.texture = ToEngineString(texture);
        atlas.material = ToEngineString(material);
        return true;
    }
    if (file.spriteAtlases.empty())
    {
        fault = FormatString("a '%s' line must follow a 'spriteatlas' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleSpriteAtlas& atlas = file.spriteAtlases.back();
    if (keyword == "atlascamera")
    {
        float values[2];
        if (!ParseFloats(argument, values, 2) || !(values[0] > 0.0f) || !(values[1] > 0.0f))
        {
            fault = "'atlascamera' needs an orthographic size and a screen height above 0";
            return false;
        }
        atlas.orthographicSize = values[0];
        atlas.screenHeight = values[1];
        return true;
    }
    if (keyword == "atlascollision")
    {
        const auto [kind, depth] = SplitWord(argument);
        if (!ParseIntInRange(kind, 0, 2, atlas.collisionKind) || !ParseFloats(depth, &atlas.collisionDepth, 1) ||
            !(atlas.collisionDepth >= 0.0f))
        {
            fault = "'atlascollision' needs a kind from 0 to 2 and a depth of at least 0";
            return false;
        }
        return true;
    }
    const auto [name, numbers] = SplitWord(argument);
    BundleAtlasSprite sprite;
    sprite.name = ToEngineString(name);
    sprite.collisionKind = atlas.collisionKind;
    sprite.collisionDepth = atlas.collisionDepth;
    const bool picture = keyword == "atlaspicture";
    if (!atlas.sprites.empty() && atlas.sprites.front().picture.empty() == picture)
    {
        fault = "an atlas takes either 'atlassprite' or 'atlaspicture' lines, not both";
        return false;
    }
    if (picture)
        return ParseAtlasPicture(numbers, sprite, atlas, fault);
    float values[6];
    const bool sized = ParseFloats(numbers, values, 6);
    if (!sized && !ParseFloats(numbers, values, 4))
    {
        fault = "'atlassprite' needs a name, x, y, width and height in texels, and optionally a world width and height";
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (values[i] < 0.0f || values[i] != static_cast<float>(static_cast<int>(values[i])) || (i >= 2 && values[i] == 0.0f))
        {
            fault = "'atlassprite' needs whole texels, a width and height above 0";
            return false;
        }
    }
    sprite.x = static_cast<int>(values[0]);
    sprite.y = static_cast<int>(values[1]);
    sprite.width = static_cast<int>(values[2]);
    sprite.height = static_cast<int>(values[3]);
    if (sized)
    {
        sprite.worldWidth = values[4];
        sprite.worldHeight = values[5];
    }
    atlas.sprites.push_back(sprite);
    return true;
}

// The lines that add to the last game object and its last script or component.
bool ParseGameObjectLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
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
    bool placement;
    const bool placed = ParsePlacementLine(keyword, argument, gameObject, fault, placement);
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

bool ParseAssetBundleLine(std::string_view argument, BundleDescription& description, EngineString& fault)
{
    const auto [path, rest] = SplitWord(argument);
    const auto [packing, mainAsset] = SplitWord(rest);
    if (packing != "raw" && packing != "web")
    {
        fault = "'bundle' needs a path and the packing, raw or web";
        return false;
    }
    if (!description.assetBundles.empty() && description.assetBundles.back().fileCount == 0)
    {
        fault = "a bundle needs at least one member file";
        return false;
    }
    BundleAssetBundle& bundle = description.assetBundles.emplace_back();
    bundle.path = ToEngineString(path);
    bundle.compressed = packing == "web";
    bundle.mainAsset = ToEngineString(mainAsset);
    bundle.firstFile = description.files.size();
    return true;
}

bool ParseLine(std::string_view line, BundleDescription& description, EngineString& fault)
{
    const auto [keyword, argument] = SplitWord(line);
    if (argument.empty())
    {
        fault = FormatString("'%s' needs an argument", ToEngineString(keyword).c_str());
        return false;
    }
    if (keyword == "file")
    {
        for (const BundleFileDescription& file : description.files)
        {
            if (file.name == argument)
            {
                fault = FormatString("file '%s' is described twice", file.name.c_str());
                return false;
            }
        }
        description.files.emplace_back().name = ToEngineString(argument);
        if (!description.assetBundles.empty())
        {
            BundleAssetBundle& bundle = description.assetBundles.back();
            if (bundle.fileCount == 0 && !argument.starts_with("CAB-"))
            {
                fault = "the first member of a bundle must be named \"CAB-...\"";
                return false;
            }
            ++bundle.fileCount;
        }
        return true;
    }
    if (keyword == "bundle")
        return ParseAssetBundleLine(argument, description, fault);
    if (description.files.empty())
    {
        fault = "a 'file' line must come first";
        return false;
    }
    if (keyword == "networkprefab")
    {
        BundleFileDescription& file = description.files.back();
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
    if (keyword == "setting")
    {
        BundleFileDescription& file = description.files.back();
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
            file.managerSettings.push_back(
                BundleManagerSetting{file.managers.back(), BundleComponentValue{ToEngineString(key), ToEngineString(value)}});
            return true;
        }
        return false;
    }
    if (keyword == "gameobject" || keyword == "script" || keyword == "field" || keyword == "component" || keyword == "value" ||
        keyword == "mesh" || keyword == "materials" || keyword == "position" || keyword == "rotation" || keyword == "scale" || keyword == "layer" || keyword == "parent" ||
        keyword == "tag")
        return ParseGameObjectLine(keyword, argument, description.files.back(), fault);
    if (keyword == "animationclip" || keyword == "animationtype" || keyword == "wrapmode" || keyword == "samplerate" ||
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

bool ParseBundleDescription(std::string_view text, BundleDescription& description, EngineString& error)
{
    description.files.clear();
    description.assetBundles.clear();
    int lineNumber = 0;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;

        const size_t comment = line.find('#');
        line = Trim(line.substr(0, comment));
        if (line.empty())
            continue;
        EngineString fault;
        if (!ParseLine(line, description, fault))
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

const BundleAssetBundle* AssetBundleOfFile(const BundleDescription& description, size_t fileIndex)
{
    for (const BundleAssetBundle& bundle : description.assetBundles)
    {
        if (fileIndex >= bundle.firstFile && fileIndex < bundle.firstFile + bundle.fileCount)
            return &bundle;
    }
    return nullptr;
}

bool DescribesScripts(const BundleDescription& description)
{
    for (const BundleFileDescription& file : description.files)
    {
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
