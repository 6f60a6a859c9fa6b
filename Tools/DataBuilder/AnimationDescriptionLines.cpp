/*
 * Turns lines of a bundle description, already split into keyword and argument, into the animation
 * clips, avatars and animator controllers of a file description. A heading line appends an entry
 * and the lines after it fill in the last one, so line order carries the nesting: a key goes to
 * the last curve of the last clip, a state to the last layer of the last controller. A parser that
 * refuses a line sets the fault text and returns false. The last branch of each public parser
 * takes whatever keyword is left, so a caller must pass only keywords that belong to that parser.
 */
#include "Tools/DataBuilder/AnimationDescriptionLines.h"

#include <charconv>
#include <cstdint>

#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/BundleDescription.h"
#include "Tools/DataBuilder/DescriptionText.h"

namespace DescriptionLines
{
namespace
{
// The values a key of the curve kind holds.
int KeyValueCount(BundleCurveKind kind)
{
    // The count decides how many numbers a 'key' line needs after its time: 'key 0.5 1 2 3' suits
    // a position or scale curve, 'key 0.5 1' a float curve.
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
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind lacks a case.
    return 1;
}

// "rotationcurve PATH", "positioncurve PATH", "scalecurve PATH", "floatcurve PATH CLASS ATTRIBUTE",
// "musclecurve NAME" (a muscle-clip curve of the Animator, by its name, spaces and all).
bool ParseCurveLine(std::string_view keyword, std::string_view argument, BundleAnimationClip& clip, EngineString& fault)
{
    BundleAnimationCurve curve;
    if (keyword == "musclecurve")
    {
        if (argument.empty())
        {
            fault = "'musclecurve' needs the name of a muscle-clip curve";
            return false;
        }
        // A muscle curve is stored as a float curve of the class Animator with no path set, so its
        // keys take one number each.
        curve.kind = BundleCurveKind::kFloat;
        curve.className = "Animator";
        curve.attribute = ToEngineString(argument);
        clip.curves.push_back(curve);
        return true;
    }
    auto [path, rest] = SplitWord(argument);
    if (keyword == "floatcurve")
    {
        curve.kind = BundleCurveKind::kFloat;
        const auto [className, attribute] = SplitWord(rest);
        // The words fill up from the left, so an empty attribute also covers a missing path or
        // class, and a blank inside it means a word too many. 'Arm/Hand Light m_Intensity' gives
        // the path 'Arm/Hand', the class 'Light' and the attribute 'm_Intensity'.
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
        // Anything after the first word means the path holds a blank; the line is refused rather
        // than the path cut short.
        if (!rest.empty())
        {
            fault = FormatString("'%s' needs one path", ToEngineString(keyword).c_str());
            return false;
        }
    }
    // A lone '.' is stored as the empty path. A 'floatcurve' line needs such a word, since its
    // class would otherwise be read as the path.
    curve.path = path == "." ? EngineString() : ToEngineString(path);
    clip.curves.push_back(curve);
    return true;
}

// "event TIME FUNCTION [float N | int N | string TEXT]".
bool ParseEventLine(std::string_view argument, BundleAnimationClip& clip, EngineString& fault)
{
    const auto [time, rest] = SplitWord(argument);
    const auto [function, parameter] = SplitWord(rest);
    // The last split leaves the rest of the line whole, so 'event 0.5 Say string Hello there'
    // gives the kind 'string' and the text 'Hello there'.
    const auto [kind, value] = SplitWord(parameter);
    BundleAnimationEvent event;
    // The event is a local that joins the clip only at the end, so a refused line leaves the
    // clip's events as they were.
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
        // Comes here with no kind, an unknown kind or an earlier fault, and only the first is
        // accepted: 'event 1 Stop' passes, 'event 1 Stop bool 1' does not.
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

// "controllerparameter float|int|bool|trigger NAME [DEFAULT]".
bool ParseControllerParameterLine(std::string_view argument, BundleAnimatorController& controller, EngineString& fault)
{
    const auto [type, rest] = SplitWord(argument);
    const auto [name, value] = SplitWord(rest);
    BundleControllerParameter parameter;
    parameter.name = ToEngineString(name);
    // The default may be left out, and then the parameter keeps its initial value. It is read as a
    // float whatever the type, so a bool is written as a number: 'bool Grounded 1'.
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
    // 'Idle Run Speed 0.5 0.25' leaves '0.5 0.25' as the numbers: the threshold 0.5, then the
    // duration 0.25.
    const auto [parameter, numbers] = SplitWord(condition);
    float values[2] = {};
    BundleControllerState* source = nullptr;
    // FROM must be a state already added to this layer, and the last one wins if a name occurs
    // twice. TO is only stored as a name, so it may be a state that is described further down.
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
    // The source pointer leads into layer.states and stays valid because no state is added between
    // the search and this line.
    source->transitions.push_back(BundleControllerTransition{ToEngineString(to), ToEngineString(parameter), values[0], values[1]});
    return true;
}
}

// Lists the five keywords that ParseCurveLine tells apart. One added here without a branch there
// would be read as a scale curve.
bool IsCurveKeyword(std::string_view keyword)
{
    return keyword == "rotationcurve" || keyword == "positioncurve" || keyword == "scalecurve" || keyword == "floatcurve" ||
           keyword == "musclecurve";
}

// The lines that describe an animation clip, its curves and their keys, and its events.
bool ParseAnimationClipLine(std::string_view keyword, std::string_view argument, BundleFileDescription& file, EngineString& fault)
{
    if (keyword == "animationclip")
    {
        file.animationClips.emplace_back().name = ToEngineString(argument);
        return true;
    }
    // The lines below work on the last clip, and back() on an empty list is undefined, so a line
    // before the first clip is refused here.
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
    if (keyword == "clipavatar")
    {
        // The name must be one word, because an 'avatar' line takes just its first word as the
        // avatar's name.
        if (!argument.empty() && argument.find_first_of(" \t") == std::string_view::npos)
        {
            clip.avatar = ToEngineString(argument);
            return true;
        }
        fault = "'clipavatar' needs the name of an avatar";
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
        // The comparison refuses zero, negative numbers and also NaN, for which it is false.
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
    // Whatever keyword is left counts as 'key'. Only this clip's curves are looked at, so a key
    // right after a new 'animationclip' line cannot land in a curve of the clip before.
    if (clip.curves.empty())
    {
        fault = "a 'key' line must follow a curve line";
        return false;
    }
    BundleAnimationCurve& curve = clip.curves.back();
    const auto [time, values] = SplitWord(argument);
    BundleCurveKey key;
    // The curve's kind sets the count, which the fault text repeats: '4 numbers' for a rotation,
    // '1 number' for a float curve.
    const int count = KeyValueCount(curve.kind);
    if (!ParseFloat(time, key.time) || !ParseFloats(values, key.value, count))
    {
        fault = FormatString("'key' needs a time and %d number%s", count, count == 1 ? "" : "s");
        return false;
    }
    // After a key at 0.5, one at 0.75 passes while 0.5 or 0.25 is refused. Written as a negated
    // 'greater than', the test refuses a NaN time too, which '<=' would let through.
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
        // The avatar's name is the first word and the game object the rest of the line, so only
        // the latter can hold blanks. The entry is added after the check, so a refused line leaves
        // no half-filled avatar.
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
        // The range alone would let 2 through. 257 is 256 + 1, so the mask leaves any other bit
        // standing: 2 & ~257 is 2 and refused, 256 & ~257 is 0 and accepted. The mask is tried
        // only once the number has been read.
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
    // Takes the remaining keyword, 'humanbone'. The first word is the transform and the rest the
    // bone, so 'Arm_L Left Hand' pairs 'Arm_L' with 'Left Hand'.
    const auto [transform, human] = SplitWord(argument);
    if (transform.empty() || human.empty())
    {
        fault = "'humanbone' needs a transform and a human bone name";
        return false;
    }
    avatar.humanBones.emplace_back(ToEngineString(transform), ToEngineString(human));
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
    // Parameters belong to the controller, not to a layer, so they are handled before the check
    // for a layer and may come ahead of the first one.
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
    // From here on the lines fill in the last layer. A new controller starts without one, so its
    // states cannot slip into a layer of the controller before.
    if (controller.layers.empty())
    {
        fault = FormatString("a '%s' line must follow a 'controllerlayer' line", ToEngineString(keyword).c_str());
        return false;
    }
    BundleControllerLayer& layer = controller.layers.back();
    if (keyword == "defaultstate")
    {
        // The name is not looked up here, so the default state may be named before its own
        // 'controllerstate' line.
        layer.defaultState = ToEngineString(argument);
        return true;
    }
    if (keyword == "controllertransition")
        return ParseControllerTransitionLine(argument, layer, fault);
    // The state's name is one word, which is what lets a 'controllertransition' line name it as
    // its first word; the clip's name is the rest of the line and may hold blanks.
    const auto [name, clip] = SplitWord(argument);
    if (name.empty() || clip.empty())
    {
        fault = "'controllerstate' needs a name and a clip";
        return false;
    }
    // A state starts with no transitions; later 'controllertransition' lines add them to it.
    layer.states.push_back(BundleControllerState{ToEngineString(name), ToEngineString(clip), {}});
    return true;
}
}
