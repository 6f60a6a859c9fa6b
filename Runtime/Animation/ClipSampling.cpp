#include "Runtime/Animation/ClipSampling.h"

#include "Runtime/Animation/Bindings/AnimationBinder.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Bindings/CurveID.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
template<class Curve, class Store>
void SampleTransformCurves(AnimationVector<TransformCurve<Curve>>& curves, const char* attribute, Transform& root, float time,
                           Store&& store)
{
    for (TransformCurve<Curve>& curve : curves)
    {
        if (curve.curve.GetKeyCount() < 2)
            continue;
        AnimationBoundCurve bound;
        if (!GetAnimationBinder().BindCurve(CurveID(curve.path.c_str(), ClassID(Transform), attribute, nullptr), bound, root))
            continue;
        store(bound, curve.curve.EvaluateClamped(time));
        bound.target->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
}
}

void SampleAnimation(Tamso::GameObject& gameObject, AnimationClip& clip, float time, AnimationWrapMode wrapMode)
{
    const std::pair<float, float> range = clip.GetRange();
    const float wrapped = WrapTime(time, range.first, range.second, wrapMode);
    Transform* const root = gameObject.GetTransform();
    if (root == nullptr)
        return;
    // An Animator samples the clips made for it itself, at the time as given.
    Animator* const animator = static_cast<Animator*>(gameObject.QueryComponentDerivedFrom(ClassID(Animator)));
    if (animator != nullptr && animator->SampleClip(clip, time))
        return;
    SampleTransformCurves(clip.GetRotationCurves(), "m_LocalRotation", *root, wrapped,
                          [](const AnimationBoundCurve& bound, const Quaternionf& rotation) {
                              *static_cast<Quaternionf*>(bound.value) = NormalizeSafe(rotation);
                          });
    const auto storeVector = [](const AnimationBoundCurve& bound, const Vector3f& value) { *static_cast<Vector3f*>(bound.value) = value; };
    SampleTransformCurves(clip.GetPositionCurves(), "m_LocalPosition", *root, wrapped, storeVector);
    SampleTransformCurves(clip.GetScaleCurves(), "m_LocalScale", *root, wrapped, storeVector);
    for (FloatCurve& curve : clip.GetFloatCurves())
    {
        if (curve.curve.GetKeyCount() < 2)
            continue;
        Object* const script = PPtr<Object>(curve.script.GetInstanceID());
        AnimationBoundCurve bound;
        if (!GetAnimationBinder().BindCurve(CurveID(curve.path.c_str(), curve.classID, curve.attribute.c_str(), script), bound, *root))
            continue;
        SetFloatValue(bound, curve.curve.EvaluateClamped(wrapped));
        NotifyPropertyChanged(bound);
    }
}
