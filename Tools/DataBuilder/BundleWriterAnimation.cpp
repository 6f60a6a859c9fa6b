/*
 * Turns the animation part of a bundle description into engine objects: skinned meshes, avatars,
 * clips and animator controllers. Builders that can fail report through Fail and return false, and
 * an object is registered with AddAsset once it has been filled. Two lists carry results from one
 * step to the next: m_AnimationClips feeds the controllers and the humanoid baking, and m_Avatars
 * feeds the humanoid baking. So clips come before controllers, and clips and avatars both come
 * before BakeHumanoidClips.
 */
#include <algorithm>
#include <charconv>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Animation/Clips/CurveKeyUtilities.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/AnimatorAssetBuilder.h"
#include "Tools/DataBuilder/BundleFileBuilder.h"
#include "Tools/DataBuilder/HumanoidClipBaker.h"
#include "Tools/DataBuilder/SkinnedMeshAsset.h"

namespace BundleWriting
{
bool BundleFileBuilder::AddSkinnedMesh(const BundleSkinnedMesh& description)
{
    Mesh& mesh = Produce<Mesh>();
    EngineString fault;
    if (!FillSkinnedMesh(mesh, description, fault))
        return Fail(m_File, fault);
    AddAsset(mesh, description.name);
    return true;
}

// The avatar is built from a game object hierarchy, so the named object must have been added to
// this file already. The name is matched whole; a "file/name" reference is not split here.
bool BundleFileBuilder::AddAvatar(const BundleAvatar& description)
{
    Tamso::GameObject* const gameObject = GameObjectNamed(description.gameObject);
    if (gameObject == nullptr)
        return Fail(m_File, FormatString("the avatar '%s' names no game object '%s' of this file", description.name.c_str(),
                                         description.gameObject.c_str()));
    Avatar& avatar = Produce<Avatar>();
    avatar.SetName(description.name.c_str());
    HumanDescription human;
    human.rootMotionTransformName = description.rootMotion;
    // Each pair maps a transform name to a human bone name, with default-constructed limits for
    // the bone.
    for (const auto& [transform, bone] : description.humanBones)
        human.human.push_back({transform, bone, HumanLimitDescription()});
    // BuildAvatar answers with a message, and an empty one means success.
    const EngineString message = AvatarBuilder::BuildAvatar(avatar, *gameObject, human, AvatarBuilder::AvatarType(description.type),
                                                            uint32_t(description.flags));
    if (!message.empty())
        return Fail(m_File, message);
    m_Avatars.push_back(&avatar);
    AddAsset(avatar, avatar.GetName());
    return true;
}

// Runs after all clips and avatars are added, because a humanoid clip needs the finished avatar it
// names. Clips of other animation types are passed over. If two avatars share a name, the first
// one added is used.
bool BundleFileBuilder::BakeHumanoidClips()
{
    for (size_t i = 0; i < m_File.animationClips.size(); ++i)
    {
        const BundleAnimationClip& description = m_File.animationClips[i];
        if (description.animationType != AnimationClip::kHumanoid)
            continue;
        const auto avatar = std::find_if(m_Avatars.begin(), m_Avatars.end(),
                                         [&description](const Avatar* built) { return description.avatar == built->GetName(); });
        if (avatar == m_Avatars.end())
            return Fail(m_File, FormatString("the humanoid clip '%s' names no avatar '%s' of this file", description.name.c_str(),
                                             description.avatar.c_str()));
        EngineString fault;
        // The same index serves the description and the built clip, which holds because
        // AddAnimationClip appends one clip for each description it completes. Adding clips in
        // another order than the description lists them would bake the wrong clip.
        if (!BakeHumanoidMuscleClip(*m_AnimationClips[i], **avatar, fault))
            return Fail(m_File, fault);
    }
    return true;
}

bool BundleFileBuilder::AddAnimationClip(const BundleAnimationClip& description)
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
    // The curves went straight into the clip's own containers, so the clip is told of the change
    // before the baking below reads it.
    clip.ClipWasModified();
    // This runs for humanoid clips too; their muscle data follows later in BakeHumanoidClips.
    if (!BakeGenericMuscleClip(clip))
        return Fail(m_File, FormatString("the generic clip '%s' cannot be made ready for the animator", clip.GetName()));
    m_AnimationClips.push_back(&clip);
    AddAsset(clip, clip.GetName());
    return true;
}

bool BundleFileBuilder::AddAnimatorController(const BundleAnimatorController& description)
{
    AnimatorController& controller = Produce<AnimatorController>();
    controller.SetName(description.name.c_str());
    EngineString fault;
    // The controller gets the clips built so far, so a clip added after it is not in the list.
    if (!BuildAnimatorController(description, m_AnimationClips, controller, fault))
        return Fail(m_File, FormatString("the animator controller '%s': %s", description.name.c_str(), fault.c_str()));
    AddAsset(controller, controller.GetName());
    return true;
}

bool BundleFileBuilder::AddClipCurve(AnimationClip& clip, const BundleAnimationCurve& description)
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
        // Position and scale curves have the same type and differ only in the list that takes
        // them.
        Vector3Curves& curves = description.kind == BundleCurveKind::kPosition ? clip.GetPositionCurves() : clip.GetScaleCurves();
        Vector3Curve& curve = curves.emplace_back();
        curve.path = description.path;
        FillCurve(curve.curve, description, [](const float* v) { return Vector3f(v[0], v[1], v[2]); });
        return true;
    }
    case BundleCurveKind::kFloat:
    {
        int classID = 0;
        // The class is resolved before a curve is appended, so an unknown class leaves no empty
        // curve in the clip.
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

// Accepts a class as a number or a name. Text that is a number from end to end, such as "23", must
// be the ID of a registered class. Text such as "23x" stops the parse early, and empty or
// overflowing text sets an error, so these are looked up as names instead.
bool BundleFileBuilder::ParseClassName(const EngineString& name, int& classID)
{
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), classID);
    if (error == std::errc() && end == name.data() + name.size())
        return Object::FindClassRecord(classID) != nullptr;
    classID = Object::StringToClassID(name);
    return classID != -1;
}

// The callback turns a key's float array into the curve's value type, which lets one routine serve
// rotation, vector and float curves.
template<class T, class Value>
void BundleFileBuilder::FillCurve(AnimationCurveTpl<T>& curve, const BundleAnimationCurve& description, Value&& value)
{
    for (const BundleCurveKey& key : description.keys)
        curve.AddKey(KeyframeTpl<T>(key.time, value(key.value)));
    // Slopes are worked out in a second pass, when all keys are in place, since a key's slope can
    // depend on its neighbours.
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        RecalculateSplineSlope(curve, i, 0.0f);
    curve.InvalidateCache();
}

// Copies just the argument that the description's kind selects; the other parameters keep the
// values a new AnimationEvent has.
AnimationEvent BundleFileBuilder::ClipEvent(const BundleAnimationEvent& description)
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
}
