/*
 * Samples the curves of a set of animation states, blends them and writes the results straight
 * into the bound targets. SampleAnimation first repairs what is out of date: RebuildBoundCurves
 * gives each state a curve table indexed like the set's bound curves, and SortAnimationStates puts
 * higher layers first. It then blends the normal states, by cached state masks where they fit and
 * state by state otherwise, adds the additive states on top, and last tells the affected
 * transforms. Rebuilding and sorting both clear the active state cache, because its masks depend
 * on the bound curves and on the order of the states.
 */
#include "Runtime/Animation/Legacy/AnimationSampling.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/Bindings/CurveID.h"
#include "Runtime/Animation/Legacy/SamplingScratch.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
constexpr float kContributingWeight = 0.0001f;
constexpr float kSmallestTotalWeight = 0.0001f;
constexpr size_t kCurveIDRoom = 1024;

bool IsAdditiveState(const AnimationState& state)
{
    return IsContributingState(state) && state.GetBlendMode() == kBlendModeAdditive;
}

bool IsNormalBlendState(const AnimationState& state)
{
    return IsContributingState(state) && state.GetBlendMode() == kBlendModeBlend;
}

// The weights of the walked states that take part in one bound curve: shared out by layer,
// higher layers first, and normalised to a sum of 1 (all 0 when they weigh almost nothing).
// takesPart(j) tells whether walked state j takes part.
template<class TakesPart>
void ComputeBlendWeights(AnimationState* const* walked, int count, TakesPart&& takesPart, float* weights,
                         SamplingScratch<int>& groups, SamplingScratch<float>& groupSums)
{
    // With nothing to walk, walked[0] below must not be read, and the scratch arrays may have no
    // elements.
    if (count == 0)
        return;
    int group = 0;
    int previousLayer = walked[0]->GetLayer();
    groupSums[0] = 0.0f;
    for (int j = 0; j < count; ++j)
    {
        const AnimationState& state = *walked[j];
        if (takesPart(j))
        {
            if (state.GetLayer() != previousLayer)
                groupSums[++group] = 0.0f;
            groupSums[group] += state.GetWeight();
            groups[j] = group;
            weights[j] = state.GetWeight();
        }
        else
        {
            groups[j] = -1;
            weights[j] = 0.0f;
        }
        previousLayer = state.GetLayer();
    }
    // The first group takes its share and the rest goes down. Weight 0.25 above weight 1 gives
    // 0.25 and leaves 0.75 for the lower one. Weights 1 and 3 in one group sum to 4, so each is
    // divided by 4, giving 0.25 and 0.75, and nothing is left for the groups below.
    float remaining = 1.0f;
    for (int g = 0; g <= group; ++g)
    {
        const float sum = groupSums[g];
        groupSums[g] = remaining / std::max(sum, 1.0f);
        remaining = std::max(0.0f, remaining - remaining * sum);
    }
    float total = 0.0f;
    for (int j = 0; j < count; ++j)
    {
        if (groups[j] >= 0)
        {
            weights[j] *= groupSums[groups[j]];
            total += weights[j];
        }
    }
    // A lone state of weight 0.5 is scaled up to 1, so a low weight fades a state against other
    // states and not against the target's present value.
    const float normalise = total > kSmallestTotalWeight ? 1.0f / total : 0.0f;
    for (int j = 0; j < count; ++j)
        weights[j] *= normalise;
}

// The sum of the weighted values of one bound curve, q and -q aligned for rotations.
struct BlendSum
{
    Vector3f vector{0.0f, 0.0f, 0.0f};
    // Starts at zero, not at identity, since it is a sum. The first sample gives a dot product of
    // 0 and is added unflipped.
    Quaternionf rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float value = 0.0f;
    bool added = false;

    void Add(const AnimationBoundCurve& bound, const AnimationStateCurve& curve, float time, float weight)
    {
        added = true;
        switch (bound.GetKind())
        {
        case kBindLocalPosition:
        case kBindLocalScale:
            vector += curve.vector3->EvaluateClamped(time) * weight;
            break;
        case kBindLocalRotation:
        {
            const Quaternionf sample = curve.rotation->EvaluateClamped(time);
            // q and -q are the same rotation, but adding them would cancel out. A sample that
            // points away from the sum so far is therefore added with its weight negated.
            rotation = rotation + sample * (Dot(rotation, sample) < 0.0f ? -weight : weight);
            break;
        }
        default:
            value += curve.value->EvaluateClamped(time) * weight;
            break;
        }
    }
};

// Writes blended values, and tells a float or bool field's owner once its fields are written.
class BlendWriter
{
public:
    BlendWriter() = default;
    BlendWriter(const BlendWriter&) = delete;
    BlendWriter& operator=(const BlendWriter&) = delete;
    // The last owner has no following curve to trigger its notification, so it is told here. The
    // writer keeps a pointer into the bound curves, which must stay in place until it is
    // destroyed.
    ~BlendWriter()
    {
        if (m_LastNotified != nullptr)
            NotifyPropertyChanged(*m_LastNotified);
    }

    void Write(const AnimationBoundCurve& bound, const BlendSum& sum)
    {
        switch (bound.GetKind())
        {
        case kBindLocalPosition:
            *static_cast<Vector3f*>(bound.value) = sum.vector;
            break;
        case kBindLocalScale:
            *static_cast<Vector3f*>(bound.value) = sum.vector;
            // The scale was stored directly through the bound pointer, so the transform has to
            // work out its type again.
            static_cast<Transform*>(bound.target)->RecalculateTransformType();
            break;
        case kBindLocalRotation:
            *static_cast<Quaternionf*>(bound.value) = NormalizeSafe(sum.rotation);
            break;
        default:
            SetFloatValue(bound, sum.value);
            if (bound.GetKind() == kBindFloat || bound.GetKind() == kBindBool)
            {
                // Curves of the same target that follow each other share one notification, sent
                // when a curve of another target comes up. Three fields of target A and then one
                // of target B tell A once, just before the pointer moves to B.
                if (m_LastNotified != nullptr && m_LastNotified->target != bound.target)
                    NotifyPropertyChanged(*m_LastNotified);
                m_LastNotified = &bound;
            }
            break;
        }
    }

private:
    const AnimationBoundCurve* m_LastNotified = nullptr;
};

// Whether the cache can be used: false when more than 32 states would contribute. Recomputes
// the state masks when the contributing states changed.
bool UpdateActiveStateCache(AnimationStateSet& set)
{
    int count = 0;
    bool changed = false;
    const size_t stateCount = set.states.size();
    for (size_t i = 0; i < stateCount; ++i)
    {
        // Tested before the state is looked at: once the cache is full, one further state in the
        // list, contributing or not, sends the whole set to BlendUncached. The count of -1 matches
        // no real count, so the masks are computed anew when the cache fits again.
        if (count == AnimationStateSet::kActiveStateCapacity)
        {
            set.activeStateCount = -1;
            return false;
        }
        AnimationState* const state = set.states[i].get();
        if (!IsNormalBlendState(*state))
            continue;
        // Slots are compared in place. Going from A, B, C to A, C changes slot 1; going from A, B,
        // C to A, B changes no slot, and only the differing count shows it.
        if (set.activeStates[count] != state)
        {
            set.activeStates[count] = state;
            changed = true;
        }
        ++count;
    }
    // Weights and times are not compared, because the masks only say which states have a curve. A
    // change of weight alone keeps them as long as the same states contribute.
    if (count == set.activeStateCount && !changed)
        return true;
    set.activeStateCount = count;
    for (size_t b = 0; b < set.boundCurves.size(); ++b)
    {
        uint32_t mask = 0;
        for (int j = 0; j < count; ++j)
        {
            // Bit j stands for activeStates[j]. If states 0 and 2 have a curve for this binding,
            // the mask is 1 + 4 = 5.
            if (set.activeStates[j]->GetCurves()[b].any != nullptr)
                mask |= 1u << j;
        }
        set.boundCurves[b].stateMask = mask;
    }
    return true;
}

void BlendCached(AnimationStateSet& set)
{
    const int count = set.activeStateCount;
    float weights[AnimationStateSet::kActiveStateCapacity];
    SamplingScratch<int> groups(static_cast<size_t>(count));
    SamplingScratch<float> groupSums(static_cast<size_t>(count));
    BlendWriter writer;
    uint32_t weightedMask = 0;
    for (size_t b = 0; b < set.boundCurves.size(); ++b)
    {
        const AnimationBoundCurve& bound = set.boundCurves[b];
        const uint32_t mask = bound.stateMask;
        // A curve that no active state drives is not written, so its target keeps its present
        // value.
        if (mask == 0 || bound.GetKind() == kBindUnbound)
            continue;
        // The weights depend only on which states take part, so neighbouring curves with the same
        // mask reuse them. Starting from 0 makes the first curve compute its weights, since zero
        // masks were skipped above.
        if (mask != weightedMask)
        {
            ComputeBlendWeights(set.activeStates, count, [mask](int j) { return (mask & (1u << j)) != 0; }, weights, groups,
                                groupSums);
            weightedMask = mask;
        }
        BlendSum sum;
        for (int j = 0; j < count; ++j)
        {
            if ((mask & (1u << j)) != 0)
                sum.Add(bound, set.activeStates[j]->GetCurves()[b], set.activeStates[j]->GetWrappedTime(), weights[j]);
        }
        writer.Write(bound, sum);
    }
}

// Does the work of BlendCached without masks, for sets with too many states. Participation is
// tested for each state and curve, and the weights are computed again for each curve.
void BlendUncached(AnimationStateSet& set)
{
    const size_t count = set.states.size();
    SamplingScratch<AnimationState*> walked(count);
    SamplingScratch<float> weights(count);
    SamplingScratch<int> groups(count);
    SamplingScratch<float> groupSums(count);
    for (size_t j = 0; j < count; ++j)
        walked[j] = set.states[j].get();
    BlendWriter writer;
    for (size_t b = 0; b < set.boundCurves.size(); ++b)
    {
        const AnimationBoundCurve& bound = set.boundCurves[b];
        if (bound.GetKind() == kBindUnbound)
            continue;
        const auto takesPart = [&walked, b](int j) { return IsNormalBlendState(*walked[j]) && walked[j]->GetCurves()[b].any != nullptr; };
        ComputeBlendWeights(&walked[0], static_cast<int>(count), takesPart, &weights[0], groups, groupSums);
        BlendSum sum;
        for (size_t j = 0; j < count; ++j)
        {
            // The weight here is the share after layering: a state that contributes by its own
            // weight can still end up at 0 under a full higher layer, and its curve is then not
            // evaluated.
            if (takesPart(static_cast<int>(j)) && weights[j] > kContributingWeight)
                sum.Add(bound, walked[j]->GetCurves()[b], walked[j]->GetWrappedTime(), weights[j]);
        }
        // Writing an empty sum would set the target to zero, so a curve without any added sample
        // is left alone.
        if (sum.added)
            writer.Write(bound, sum);
    }
}

// Additive states add the change of their curves since the first key to the blended transforms.
void AddAdditiveStates(AnimationStateSet& set)
{
    SamplingScratch<AnimationState*> additive(set.states.size());
    size_t count = 0;
    for (const AnimationStateSet::StatePtr& state : set.states)
    {
        if (IsAdditiveState(*state))
            additive[count++] = state.get();
    }
    if (count == 0)
        return;
    // The targets are read back as the base, so this has to run after the blend has written them.
    // Only positions, scales and rotations are handled; float and other bindings get nothing from
    // additive states.
    for (size_t b = 0; b < set.boundCurves.size(); ++b)
    {
        const AnimationBoundCurve& bound = set.boundCurves[b];
        const uint32_t kind = bound.GetKind();
        if (kind == kBindLocalPosition || kind == kBindLocalScale)
        {
            Vector3f& target = *static_cast<Vector3f*>(bound.value);
            Vector3f value = target;
            bool added = false;
            for (size_t j = 0; j < count; ++j)
            {
                const AnimationCurveVec3* const curve = additive[j]->GetCurves()[b].vector3;
                if (curve == nullptr)
                    continue;
                const float amount = std::min(std::max(additive[j]->GetWeight(), 0.0f), 1.0f);
                // A curve that starts at 1 and is now at 3 adds 1 at weight 0.5. Each state adds
                // its own clamped weight, with no sharing between layers and no normalising. Key 0
                // exists because RebuildBoundCurves only hands out curves with at least two keys.
                value += (curve->EvaluateClamped(additive[j]->GetWrappedTime()) - curve->GetKey(0).value) * amount;
                added = true;
            }
            if (!added)
                continue;
            target = value;
            if (kind == kBindLocalScale)
                static_cast<Transform*>(bound.target)->RecalculateTransformType();
        }
        else if (kind == kBindLocalRotation)
        {
            Quaternionf& target = *static_cast<Quaternionf*>(bound.value);
            Quaternionf rotation = target;
            bool added = false;
            for (size_t j = 0; j < count; ++j)
            {
                const AnimationCurveQuat* const curve = additive[j]->GetCurves()[b].rotation;
                if (curve == nullptr)
                    continue;
                const float amount = std::min(std::max(additive[j]->GetWeight(), 0.0f), 1.0f);
                // The rotation from the first key to the present sample. A negative w is flipped
                // so that the partial turn below takes the shorter way round.
                Quaternionf change = Conjugate(curve->GetKey(0).value) * curve->EvaluateClamped(additive[j]->GetWrappedTime());
                if (change.w < 0.0f)
                    change = -change;
                // Blends from identity (0, 0, 0, 1) towards the change and normalises. For a 90
                // degree turn about z at amount 0.5, z is 0.354 and w is 0.854, which normalise to
                // 0.383 and 0.924, a turn of 45 degrees. Quaternion products depend on their
                // order, so the order of the states matters here, unlike for positions.
                rotation = rotation * Normalize(Quaternionf(change.x * amount, change.y * amount, change.z * amount,
                                                            1.0f + (change.w - 1.0f) * amount));
                added = true;
            }
            if (added)
                target = NormalizeSafe(rotation);
        }
    }
}

// True when every bound target is still the object it was bound to.
bool BoundTargetsAlive(const AnimationStateSet& set)
{
    for (const AnimationBoundCurve& bound : set.boundCurves)
    {
        // The stored pointer is only compared, never followed, as its object may be gone. The
        // instance ID is looked up to see whether it still leads to the same address.
        if (Object::IDToPointer(bound.targetInstanceID) != bound.target)
            return false;
    }
    return true;
}

// The binding hash a clip curve caches, computed on first use.
uint32_t CachedCurveHash(uint32_t& hash, const char* path, const char* attribute)
{
    // Zero marks a hash not yet computed. The value is stored in the clip's own curve, so code
    // that changes a curve's path or attribute has to set it back to 0.
    if (hash == 0)
        hash = CurveIDHash(path, attribute);
    return hash;
}

// Calls visit(id, curve) for each clip curve with at least two keys, or (withAll) every curve,
// in the clip's order: rotations, positions, scales, floats.
template<class Visit>
void ForEachClipCurve(AnimationClip& clip, bool withAll, Visit&& visit)
{
    // The entry handed to visit points into the clip's curve arrays. A state's table therefore
    // goes stale when those arrays change, and the bound curves must be rebuilt.
    AnimationStateCurve entry;
    for (QuaternionCurve& curve : clip.GetRotationCurves())
    {
        if (!withAll && curve.curve.GetKeyCount() < 2)
            continue;
        entry.rotation = &curve.curve;
        visit(CurveID(curve.path.c_str(), ClassID(Transform), "m_LocalRotation", nullptr,
                      CachedCurveHash(curve.hash, curve.path.c_str(), "m_LocalRotation")),
              entry);
    }
    for (const auto& [curves, attribute] : {std::pair{&clip.GetPositionCurves(), "m_LocalPosition"}, std::pair{&clip.GetScaleCurves(), "m_LocalScale"}})
    {
        for (Vector3Curve& curve : *curves)
        {
            if (!withAll && curve.curve.GetKeyCount() < 2)
                continue;
            entry.vector3 = &curve.curve;
            visit(CurveID(curve.path.c_str(), ClassID(Transform), attribute, nullptr, CachedCurveHash(curve.hash, curve.path.c_str(), attribute)),
                  entry);
        }
    }
    for (FloatCurve& curve : clip.GetFloatCurves())
    {
        if (!withAll && curve.curve.GetKeyCount() < 2)
            continue;
        entry.value = &curve.curve;
        Object* const script = PPtr<Object>(curve.script.GetInstanceID());
        visit(CurveID(curve.path.c_str(), curve.classID, curve.attribute.c_str(), script,
                      CachedCurveHash(curve.hash, curve.path.c_str(), curve.attribute.c_str())),
              entry);
    }
}
}

bool IsContributingState(const AnimationState& state)
{
    // Strictly above the limit, so a weight of exactly 0.0001 does not contribute. The additive
    // and normal tests both build on this one.
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kContributingWeight;
}

void AnimationStateSet::ClearActiveStates()
{
    std::fill(std::begin(activeStates), std::end(activeStates), nullptr);
    // With a count of 0, the next contributing state makes the counts differ and forces new masks.
    activeStateCount = 0;
}

// Leaves the states' own curve tables as they are, sized for the old bindings. The bound curves
// must be marked dirty and rebuilt before the next blend.
void AnimationStateSet::FreeBoundCurves()
{
    boundCurves.clear_dealloc();
    affectedRoots.clear_dealloc();
    affectedMask = 0;
}

void RebuildBoundCurves(AnimationStateSet& set, Transform* root)
{
    set.FreeBoundCurves();
    CurveIDLookup ids(kCurveIDRoom);
    if (root != nullptr)
    {
        for (const AnimationStateSet::StatePtr& state : set.states)
        {
            // This pass takes curves of any length, while the one below skips those with fewer
            // than two keys. A curve with a single key is thus bound, but no state gets an entry
            // for it and blending never writes it.
            if (AnimationClip* const clip = state->GetClip())
                ForEachClipCurve(*clip, true, [&ids](const CurveID& id, const AnimationStateCurve&) { ids.Insert(id); });
        }
        GetAnimationBinder().BindCurves(ids, *root, set.boundCurves, set.affectedRoots, set.affectedMask);
    }
    AnimationStateCurve none;
    none.any = nullptr;
    for (const AnimationStateSet::StatePtr& state : set.states)
    {
        AnimationState::Curves& curves = state->GetCurves();
        curves.clear();
        // Each state, even one without a clip, gets a table as long as the bound curves, because
        // blending indexes it by the bound curve's number without checking. A null entry means the
        // state does not take part.
        curves.resize_initialized(set.boundCurves.size(), none);
        AnimationClip* const clip = state->GetClip();
        if (clip == nullptr || root == nullptr)
            continue;
        ForEachClipCurve(*clip, false, [&](const CurveID& id, const AnimationStateCurve& curve) {
            // The lookup succeeds because the first pass inserted the IDs of all these curves, and
            // the index it gives is also the position in the bound curves.
            const int index = ids.Find(id);
            const AnimationBoundCurve& bound = set.boundCurves[static_cast<size_t>(index)];
            // A transform that the state does not mix keeps a null entry, so for that curve the
            // other states share the full weight.
            if (bound.IsTransformChannel() && !state->ShouldMixTransform(*static_cast<const Transform*>(bound.target)))
                return;
            curves[static_cast<size_t>(index)] = curve;
        });
    }
    // The cached masks were computed for the old bindings and would pick wrong curves now.
    set.ClearActiveStates();
    set.dirty &= ~AnimationStateSet::kDirtyBoundCurves;
}

void SortAnimationStates(AnimationStateSet& set)
{
    std::sort(set.states.begin(), set.states.end(), [](const AnimationStateSet::StatePtr& a, const AnimationStateSet::StatePtr& b) {
        // Higher layers come first because the weights are handed down in that order. Within a
        // layer, names run backwards by their bytes: "walk" before "run", and "run2" before "run".
        // Equal names compare false both ways, as std::sort requires.
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        const EngineString& first = a->GetName();
        const EngineString& second = b->GetName();
        const size_t common = std::min(first.size(), second.size());
        const int order = std::memcmp(first.data(), second.data(), common);
        return order != 0 ? order > 0 : first.size() > second.size();
    });
    set.ClearActiveStates();
    set.dirty &= ~AnimationStateSet::kDirtyOrder;
}

void SampleAnimation(AnimationStateSet& set, Transform* root)
{
    // One dead or replaced target drops all the bindings, since writing through its stored pointer
    // would touch memory that is no longer its own. This check has to come before anything is
    // written.
    if (!BoundTargetsAlive(set))
    {
        set.FreeBoundCurves();
        set.dirty |= AnimationStateSet::kDirtyBoundCurves;
    }
    if ((set.dirty & AnimationStateSet::kDirtyBoundCurves) != 0)
        RebuildBoundCurves(set, root);
    if ((set.dirty & AnimationStateSet::kDirtyOrder) != 0)
        SortAnimationStates(set);
    if (set.boundCurves.empty())
        return;
    if (!UpdateActiveStateCache(set))
        BlendUncached(set);
    else if (set.activeStateCount > 0)
        BlendCached(set);
    // Runs even when no normal state is active, in which case the changes go on top of the values
    // the targets already hold.
    AddAdditiveStates(set);
    const int flags = static_cast<int>(set.affectedMask) | (set.animatePhysics ? TransformChangeAnimatePhysics : 0);
    // The values were stored directly in the transforms, so the change is announced here, once for
    // each affected root and only after the last write.
    for (Transform* transform : set.affectedRoots)
        transform->SendTransformChanged(flags);
}
