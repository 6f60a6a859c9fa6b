/*
 * Assigns or removes one curve of a clip, chosen by path, component class, script and attribute
 * name. Rotation, position and scale of a Transform live in lists of whole quaternion or vector
 * curves, so a float curve given for one of their letters is merged into the path's combined
 * curve, while other properties keep a float curve of their own. SetCurve picks the route by
 * looking the attribute up in a fixed name table, and the helper templates work on whichever list
 * it passes. A removal that finds nothing leaves the clip unmarked; edits that change a list end
 * in ClipWasModified.
 */
#include <cstring>
#include <string_view>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/CurveKeyUtilities.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
enum TransformProperty
{
    // Absent from the table below, so a found entry is rotation, position or scale, and the
    // switches in SetCurve can let default stand for scale.
    kNotTransformProperty,
    kRotationProperty,
    kPositionProperty,
    kScaleProperty
};

struct TransformPropertyName
{
    TransformProperty property;
    const char* stored;
    const char* scripted;
    const char* components;  // the letters a component curve may end in
    const char* removalKind;  // how the removal error names a component curve
};

constexpr TransformPropertyName kTransformProperties[] = {
    {kRotationProperty, "m_LocalRotation", "localRotation", "xyzw",
     "animation rotation curve"},
    {kPositionProperty, "m_LocalPosition", "localPosition", "xyz",
     "position animation curve"},
    {kScaleProperty, "m_LocalScale", "localScale", "xyz",
     "scale animation curve"},
};

// substr clips the count to the text's length, so a text shorter than the prefix compares unequal
// instead of being read past its end.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Matches by prefix, so "m_LocalPosition.y" and "localPosition.y" both find the position entry. No
// name in the table begins another, so the order of entries doesn't matter.
const TransformPropertyName* FindTransformProperty(const char* attribute)
{
    for (const TransformPropertyName& name : kTransformProperties)
    {
        if (StartsWith(attribute, name.stored) || StartsWith(attribute, name.scripted))
            return &name;
    }
    return nullptr;
}

// The component a transform attribute's last letter names; -1 for any other letter.
int ComponentOf(const TransformPropertyName& name, const char* attribute)
{
    const size_t length = std::strlen(attribute);
    if (length == 0)
        return -1;
    // The offset within the letters is the component index: "localRotation.w" gives 3 from "xyzw",
    // while "localScale.w" gives -1 because "xyz" has no w.
    const char* const letter = std::strchr(name.components, attribute[length - 1]);
    return letter != nullptr ? static_cast<int>(letter - name.components) : -1;
}

template<class Curves>
typename Curves::iterator FindByPath(Curves& curves, const char* path)
{
    for (auto curve = curves.begin(); curve != curves.end(); ++curve)
    {
        if (curve->path == path)
            return curve;
    }
    return curves.end();
}

// Merges the float curve into one component of the path's curve, adding the curve first when the
// path has none; an invalid component letter leaves that new curve empty.
template<class Curves>
void AssignTransformComponent(Curves& curves, const TransformPropertyName& name, const char* path, const char* attribute,
                              const AnimationCurve& curve)
{
    auto entry = FindByPath(curves, path);
    if (entry == curves.end())
    {
        typename Curves::value_type added;
        added.path = path;
        // Only a merge into component 0 replaces these modes, so a curve given just its y
        // component goes on clamping at both ends.
        added.curve.SetPreInfinity(kWrapClampForever);
        added.curve.SetPostInfinity(kWrapClampForever);
        curves.push_back(std::move(added));
        // push_back may move the records, so the iterator is taken again.
        entry = curves.end() - 1;
    }
    const int component = ComponentOf(name, attribute);
    if (component < 0)
    {
        ErrorString(FormatString("Can't assign curve because %s is not a valid Transform property.", attribute).c_str());
        return;
    }
    MergeComponentCurve(curve, component, entry->curve);
}

// False when there was nothing to remove.
template<class Curves>
bool RemoveTransformCurve(Curves& curves, const char* path)
{
    const auto entry = FindByPath(curves, path);
    if (entry == curves.end())
        return false;
    curves.erase(entry);
    return true;
}
}

void AnimationClip::SetCurve(const char* path, int classID, PPtr<MonoScript> script, const char* attribute, const AnimationCurve* curve)
{
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    // Other Transform attributes, and the same names on another class, go on to the float curves
    // below.
    const TransformPropertyName* const transformProperty = classID == ClassID(Transform) ? FindTransformProperty(attribute) : nullptr;
    if (transformProperty != nullptr)
    {
        if (curve == nullptr)
        {
            // Removal takes the whole name: "localRotation" passes and "localRotation.x" is
            // refused, since the components share their keys in one curve.
            if (std::strcmp(attribute, transformProperty->stored) != 0 && std::strcmp(attribute, transformProperty->scripted) != 0)
            {
                ErrorString(FormatString("Can't remove individual %s %s you must remove the entire animation curve with %s.",
                                         transformProperty->removalKind, attribute, transformProperty->stored)
                                .c_str());
                return;
            }
            bool removed = false;
            switch (transformProperty->property)
            {
            case kRotationProperty:
                removed = RemoveTransformCurve(m_RotationCurves, path);
                break;
            case kPositionProperty:
                removed = RemoveTransformCurve(m_PositionCurves, path);
                break;
            default:
                removed = RemoveTransformCurve(m_ScaleCurves, path);
                break;
            }
            if (!removed)
                return;
        }
        else
        {
            switch (transformProperty->property)
            {
            case kRotationProperty:
                AssignTransformComponent(m_RotationCurves, *transformProperty, path, attribute, *curve);
                break;
            case kPositionProperty:
                AssignTransformComponent(m_PositionCurves, *transformProperty, path, attribute, *curve);
                break;
            default:
                AssignTransformComponent(m_ScaleCurves, *transformProperty, path, attribute, *curve);
                break;
            }
        }
        ClipWasModified(true);
        return;
    }

    auto entry = m_FloatCurves.begin();
    for (; entry != m_FloatCurves.end(); ++entry)
    {
        // All four parts must agree; curves of two scripts on one path may differ in nothing but
        // the script's instance ID.
        if (entry->classID == classID && entry->path == path && entry->attribute == attribute &&
            entry->script.GetInstanceID() == script.GetInstanceID())
            break;
    }
    if (curve == nullptr)
    {
        if (entry == m_FloatCurves.end())
            return;
        m_FloatCurves.erase(entry);
    }
    else if (entry == m_FloatCurves.end())
    {
        FloatCurve added;
        added.path = path;
        added.attribute = attribute;
        added.classID = classID;
        added.script = script;
        added.curve = *curve;
        m_FloatCurves.push_back(std::move(added));
    }
    else
    {
        // The binding stays the same here, so the record's cached hash still fits it.
        entry->curve = *curve;
    }
    ClipWasModified(true);
}
