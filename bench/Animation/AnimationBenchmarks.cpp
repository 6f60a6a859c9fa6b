/*
 * Measures how long sampling two blended legacy animation states takes, and compares it with a
 * hand-written loop over copies of the same curves. MakeClip builds the clips from Wave's keys,
 * and the benchmark binds them to a small hierarchy whose object names match the curve paths. Each
 * iteration times SampleAnimation and then DirectLoop::Evaluate at the same animation time. The
 * first is the reported time, and the quotient of the two sums becomes a counter.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Legacy/AnimationSampling.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "bench/Support/ThreadTime.h"

namespace
{
constexpr int kTransformCount = 60;
constexpr int kKeyCount = 30;

// The library may call a benchmark function several times while it looks for a suitable iteration
// count, so the setup hangs on a static that is initialized once. The order matters: the classes
// are registered before the class registry is initialized, the class callbacks run after that, and
// message registration is closed last.
void StartObjectModel()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        RegisterAllClasses();
        RegisterSceneClasses();
        SupplyLegacyAnimationClassImplementations();
        RecordEngineClassList(kLegacyAnimationClassList);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        return true;
    }();
    (void)started;
}

// Keys of a wave whose phase and size depend on the curve, with its slopes.
template<class T, class Make>
AnimationCurveTpl<T> Wave(Make&& make)
{
    std::vector<KeyframeTpl<T>> keys;
    for (int k = 0; k < kKeyCount; ++k)
    {
        // Dividing by 29 spreads the 30 keys over 0 to 1 with both ends included.
        const float time = static_cast<float>(k) / (kKeyCount - 1);
        KeyframeTpl<T> key(time, make(time));
        keys.push_back(key);
    }
    // A second pass, because a slope needs the value of the key that follows.
    for (int k = 0; k < kKeyCount; ++k)
    {
        // Inner keys take the slope between their two neighbours; the first and last have only one
        // neighbour and use themselves as the other end. Key 0 uses keys 0 and 1, key 5 uses keys
        // 4 and 6, key 29 uses keys 28 and 29. The two times differ in each case, so the division
        // is by a nonzero span.
        const int before = k > 0 ? k - 1 : k;
        const int after = k + 1 < kKeyCount ? k + 1 : k;
        const T slope = (keys[after].value - keys[before].value) * (1.0f / (keys[after].time - keys[before].time));
        keys[k].inSlope = slope;
        keys[k].outSlope = slope;
    }
    AnimationCurveTpl<T> curve;
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
    return curve;
}

// Produces a clip with a rotation, a position and a scale curve for each of the 60 bones, and adds
// it to objects, through which the caller deletes it. The phase sets two clips apart: with phase
// 1, bone 10 has the offset 1 + 0.1 * 10 = 2.
AnimationClip& MakeClip(const char* name, float phase, std::vector<Object*>& objects)
{
    AnimationClip& clip = *static_cast<AnimationClip*>(Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault));
    objects.push_back(&clip);
    clip.SetName(name);
    for (int i = 0; i < kTransformCount; ++i)
    {
        // Must equal the name the benchmark gives the bone's GameObject, as the curve finds its
        // target by this path.
        const std::string path = "Bone" + std::to_string(i);
        const float offset = phase + 0.1f * i;
        QuaternionCurve rotation;
        rotation.path = path.c_str();
        rotation.curve = Wave<Quaternionf>([offset](float t) {
            const float angle = std::sin(6.0f * t + offset);
            // A turn about the y axis by angle. The sine and cosine of the same half angle make it
            // a unit quaternion.
            return Quaternionf(0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f));
        });
        clip.GetRotationCurves().push_back(rotation);
        Vector3Curve position;
        position.path = path.c_str();
        position.curve = Wave<Vector3f>([offset](float t) { return Vector3f(std::sin(4.0f * t + offset), t, std::cos(3.0f * t)); });
        clip.GetPositionCurves().push_back(position);
        Vector3Curve scale;
        scale.path = path.c_str();
        scale.curve = Wave<Vector3f>([offset](float t) { return Vector3f(1.0f + 0.1f * std::sin(5.0f * t + offset), 1.0f, 1.0f); });
        clip.GetScaleCurves().push_back(scale);
    }
    // Called once the curves are all in place, so that the clip takes account of them.
    clip.ClipWasModified();
    return clip;
}

// Copies of the same keys (with caches of their own) evaluated and blended by hand into plain
// arrays.
struct DirectLoop
{
    // The first index is the state and the second the transform; the curve at i belongs to "Bone"
    // i.
    std::vector<AnimationCurveQuat> rotations[2];
    std::vector<AnimationCurveVec3> positions[2];
    std::vector<AnimationCurveVec3> scales[2];
    std::vector<Quaternionf> rotationOut = std::vector<Quaternionf>(kTransformCount);
    std::vector<Vector3f> positionOut = std::vector<Vector3f>(kTransformCount);
    std::vector<Vector3f> scaleOut = std::vector<Vector3f>(kTransformCount);

    void Evaluate(const float times[2], const float weights[2])
    {
        for (int i = 0; i < kTransformCount; ++i)
        {
            // Starts from zero, not identity, because the weighted rotations are summed into it.
            Quaternionf q(0, 0, 0, 0);
            Vector3f p(0, 0, 0);
            Vector3f s(0, 0, 0);
            for (int j = 0; j < 2; ++j)
            {
                const Quaternionf r = rotations[j][i].EvaluateClamped(times[j]);
                // A quaternion and its negative are the same rotation, so one pointing away from
                // the sum is added negated; otherwise the two would partly cancel. For the first
                // state the dot product is 0 and the weight keeps its sign.
                q = q + r * (Dot(q, r) < 0.0f ? -weights[j] : weights[j]);
                p += positions[j][i].EvaluateClamped(times[j]) * weights[j];
                s += scales[j][i].EvaluateClamped(times[j]) * weights[j];
            }
            // The sum of weighted unit quaternions is in general shorter than 1 and has to be
            // normalized. Positions and scales need no division, because the weights passed in add
            // up to 1: values of 1 and 2 at 0.7 and 0.3 give 1.3.
            rotationOut[i] = NormalizeSafe(q);
            positionOut[i] = p;
            scaleOut[i] = s;
        }
    }
};

// One component's two states over 60 transforms, each with position, rotation and scale curves
// of 30 keys, sampled at advancing times; in turn with the direct loop over the same keys.
void BM_LegacySampleTwoStatesOver60Transforms(benchmark::State& state)
{
    StartObjectModel();
    std::vector<Object*> objects;
    Tamso::GameObject& root = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    // Everything created goes into objects in order of creation, which the deletion at the end
    // relies on.
    objects.push_back(&root);
    Transform& rootTransform = *static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
    rootTransform.Reset();
    root.AddComponentInternal(&rootTransform);
    objects.push_back(&rootTransform);
    // Activated only after the transform has been added, as is each bone below.
    root.Activate();
    for (int i = 0; i < kTransformCount; ++i)
    {
        Tamso::GameObject& bone = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        bone.SetName(("Bone" + std::to_string(i)).c_str());
        Transform& transform = *static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
        transform.Reset();
        bone.AddComponentInternal(&transform);
        bone.Activate();
        transform.SetParent(&rootTransform);
        objects.push_back(&bone);
        objects.push_back(&transform);
    }
    AnimationClip* clips[2] = {&MakeClip("Walk", 0.0f, objects), &MakeClip("Run", 1.0f, objects)};

    AnimationStateSet set;
    // Marks the new set as neither bound nor sorted, so the first sample does both.
    set.dirty = AnimationStateSet::kDirtyBoundCurves | AnimationStateSet::kDirtyOrder;
    const float weights[2] = {0.7f, 0.3f};
    DirectLoop direct;
    for (int j = 0; j < 2; ++j)
    {
        set.states.push_back(TAMSO_NEW_OWNED(AnimationState, kMemAnimation)());
        AnimationState& animationState = *set.states.back();
        animationState.InitState(clips[j], clips[j]->GetName(), 0.0, kWrapLoop, false);
        animationState.SetEnabled(true);
        animationState.SetWeight(weights[j]);
        for (int i = 0; i < kTransformCount; ++i)
        {
            // Copied curve by curve in the clip's order, so index i means the same bone here as in
            // MakeClip.
            direct.rotations[j].push_back(clips[j]->GetRotationCurves()[i].curve);
            direct.positions[j].push_back(clips[j]->GetPositionCurves()[i].curve);
            direct.scales[j].push_back(clips[j]->GetScaleCurves()[i].curve);
        }
    }
    // Done ahead of the measured loop, so the cost of binding does not enter the times.
    SampleAnimation(set, &rootTransform);  // binds once

    double sampled = 0.0;
    double looped = 0.0;
    float time = 0.0f;
    for (auto _ : state)
    {
        // Keeps the time within 0 to 1, the range of the keys. The step does not divide 1 evenly:
        // the 73rd lands on about 0.0001 instead of 0, so later rounds sample slightly different
        // points.
        time = std::fmod(time + 0.0137f, 1.0f);
        // Setting the times happens before the clock is read and is not part of the measurement.
        for (const AnimationStateSet::StatePtr& animationState : set.states)
            animationState->SetTime(time);
        const float times[2] = {time, time};
        double start = ThreadSeconds();
        SampleAnimation(set, &rootTransform);
        const double seconds = ThreadSeconds() - start;
        // Only the time of SampleAnimation is reported; the direct loop runs in the same iteration
        // but counts only towards looped.
        state.SetIterationTime(seconds);
        sampled += seconds;
        start = ThreadSeconds();
        direct.Evaluate(times, weights);
        benchmark::DoNotOptimize(direct.positionOut.data());
        looped += ThreadSeconds() - start;
    }
    // Sampling sums of 30 ms against 20 ms give 1.5, meaning that SampleAnimation takes half as
    // long again as the direct loop. The check avoids a division by zero.
    state.counters["times_direct_loop"] = looped > 0.0 ? sampled / looped : 0.0;
    // The states refer to the clips, so they go before the clips are deleted.
    set.states.clear();
    // Deletes in reverse order of creation: the clips, then each bone's transform ahead of its
    // GameObject, and the root's transform and the root last.
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
        DeleteObject(*object);
}
// Manual time makes the library use the values given to SetIterationTime instead of timing the
// whole loop body, which also holds the direct loop.
BENCHMARK(BM_LegacySampleTwoStatesOver60Transforms)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
