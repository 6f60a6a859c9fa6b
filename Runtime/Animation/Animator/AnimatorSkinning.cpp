/*
 * Turns an Animator's skeleton pose into the matrices that skinned meshes need, and registers the
 * object through which they ask for them. A mesh first maps its bone name hashes to skeleton
 * nodes, and those 16-bit indices then select nodes in either of two paths. The job works from a
 * pose pointer and composes root and bind matrices in, while the direct call returns plain node
 * matrices and can build a pose from the avatar's defaults. Both make each matrix with
 * SkeletonNodeMatrix. The module is held in one static owner, which must be unregistered before it
 * is destroyed.
 */
#include "Runtime/Animation/Animator/AnimatorSkinning.h"

#include <cmath>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/BaseClasses/SkinningJobData.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobFunction.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
using namespace velmoro;

// 1 / sqrt(x): the processor's estimate refined by two Newton-Raphson steps.
float ReciprocalSqrt(float x)
{
#if defined(__SSE__) || defined(__x86_64__)
    // A fast estimate, good to roughly 12 bits; the steps below supply the missing precision.
    float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
#else
    float estimate = 1.0f / std::sqrt(x);
#endif
    // Each step roughly squares the relative error. For x = 4 and an estimate of 0.49, the first
    // step gives 0.49 * (1.5 - 2 * 0.2401) = 0.4997, and the second is within a millionth of 0.5.
    for (int step = 0; step < 2; ++step)
        estimate = estimate * (1.5f - 0.5f * x * estimate * estimate);
    return estimate;
}

// Compares the exact class ID, so any other component gives null, which the module's methods
// answer with null or false.
Animator* AsAnimator(Tamso::Component& component)
{
    return component.GetClassID() == ClassID(Animator) ? static_cast<Animator*>(&component) : nullptr;
}

class AnimatorSkinning final : public IAnimation
{
public:
    const SkeletonPose* GetGlobalSkeletonPose(Tamso::Component& animator) override
    {
        Animator* const self = AsAnimator(animator);
        return self != nullptr ? self->GetSkeletonPoseOutput() : nullptr;
    }
    bool CalculateBoneMatrices(Tamso::Component& animator, const uint16_t* boneIndices, int count, Matrix4x4f* output) override
    {
        Animator* const self = AsAnimator(animator);
        return self != nullptr && CalculateBoneMatricesFromAnimator(*self, boneIndices, output, count);
    }
    JobFunction GetSkinningJob() override { return &SkinningMatricesJob; }
    bool MapBonesToSkeleton(Tamso::Component& animator, const uint32_t* hashes, int count, uint16_t* output) override;
};

// Writes one node index per hash, for Animators without a transform hierarchy only. On false the
// output must not be used: it may be partly filled.
bool AnimatorSkinning::MapBonesToSkeleton(Tamso::Component& animator, const uint32_t* hashes, int count, uint16_t* output)
{
    Animator* const self = AsAnimator(animator);
    if (self == nullptr || self->GetHasTransformHierarchy())
        return false;
    const AvatarConstant* const constant = self->GetAvatarConstant();
    const Skeleton* const skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    for (int b = 0; b < count; ++b)
    {
        const int32_t node = SkeletonFindNode(*skeleton, hashes[b]);
        // Indices are stored in 16 bits, so a missing node (-1) is stored as 65535. The test below
        // therefore looks at the signed value.
        output[b] = uint16_t(node);
        if (node != -1)
            continue;
        // The first unmatched bone ends the mapping, so one call logs at most one message. The
        // avatar may be null here, hence the empty name.
        const Avatar* const avatar = self->GetAvatar();
        const EngineString message = FormatString(
            "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated in optimized mode, or "
            "if the Avatar is valid for the attached SkinnedMeshRenderer.",
            avatar != nullptr ? avatar->GetName() : "");
        ErrorStringObject(message.c_str(), avatar);
        return false;
    }
    return true;
}

OwnedPtr<AnimatorSkinning, kMemAnimation> s_Module;
}

void CreateAnimatorSkinningModule()
{
    // Any earlier module is removed first, so calling this twice still leaves a single one
    // registered.
    DestroyAnimatorSkinningModule();
    s_Module = TAMSO_NEW_OWNED(AnimatorSkinning, kMemAnimation)();
    Seams::Set<IAnimation>(s_Module.get());
}

void DestroyAnimatorSkinningModule()
{
    // The interface is cleared only if it still points at this module, so another implementation
    // registered since then stays. This happens before the destruction, which would otherwise
    // leave a dangling pointer registered.
    if (Seams::Get<IAnimation>() == s_Module.get())
        Seams::Set<IAnimation>(nullptr);
    DestroyOwned(s_Module);
}

void SkeletonNodeMatrix(const SkeletonPose& pose, uint32_t node, Matrix4x4f& output)
{
    // An index the pose does not have (a mapping made for another avatar) gives the identity.
    if (node >= pose.m_Count)
    {
        output.SetIdentity();
        return;
    }
    const math::xform& x = pose.m_X[node];
    // The rotation is brought to unit length before it enters the matrix. A quaternion (0, 0, 0,
    // 2) has squared length 4, so the factor is 0.5 and the result (0, 0, 0, 1).
    const float scale = ReciprocalSqrt(x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w);
    output.SetTranslationRotationScale(Vector3f(x.t.x, x.t.y, x.t.z),
                                       Quaternionf(x.q.x * scale, x.q.y * scale, x.q.z * scale, x.q.w * scale),
                                       Vector3f(x.s.x, x.s.y, x.s.z));
}

// The job data holds pointers, not copies, so the pose, indices, bind poses and output must stay
// alive until the job has ended.
int SkinningMatricesJob(void* data)
{
    const SkinningJobData& job = *static_cast<const SkinningJobData*>(data);
    // This also keeps a negative count from becoming a huge one in the unsigned cast below.
    if (job.boneCount <= 0)
        return 0;
    for (int32_t b = 0; b < job.boneCount; ++b)
        SkeletonNodeMatrix(*job.pose, job.boneIndices[b], job.output[b]);
    // Works in place: the node matrices just written are both an input and the destination, so the
    // loop above must have finished for all bones.
    ComposeMatrixArrays(job.rootMatrix, job.output, job.bindPoses, job.output, unsigned(job.boneCount));
    return 0;
}

bool CalculateBoneMatricesFromAnimator(Animator& animator, const uint16_t* indices, Matrix4x4f* output, int count)
{
    if (const SkeletonPose* const pose = animator.GetSkeletonPoseOutput())
    {
        for (int b = 0; b < count; ++b)
            SkeletonNodeMatrix(*pose, indices[b], output[b]);
        return true;
    }
    // The Animator's own constant comes first; if it is absent or has no skeleton, the avatar
    // asset's is used.
    const AvatarConstant* constant = animator.GetAvatarConstant();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
    {
        const Avatar* const avatar = animator.GetAvatar();
        constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    }
    const Skeleton* const skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    const SkeletonPose* const defaults = constant != nullptr ? constant->m_DefaultPose.Get() : nullptr;
    const Tamso::GameObject* const gameObject = animator.GetGameObject();
    if (skeleton == nullptr || skeleton->m_Count == 0 || defaults == nullptr || gameObject == nullptr || gameObject->GetTransform() == nullptr)
        return false;
    // Both poses live in this local allocator and vanish on return; only the matrices leave the
    // function.
    memory::ChainedAllocator allocator(4096);
    SkeletonPose* const local = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* const global = CreateSkeletonPose(*skeleton, allocator);
    if (local == nullptr || global == nullptr)
        return false;
    SkeletonPoseCopy(*defaults, *local);
    const Transform& transform = *gameObject->GetTransform();
    const Vector3f position = transform.GetPosition();
    const Quaternionf rotation = transform.GetRotation();
    const Vector3f scale = transform.GetWorldScaleLossy();
    // The default root is replaced by the object's world transform, and the global pass carries it
    // to every node. With the object at (10, 0, 0), unrotated and unscaled, a child of the root at
    // (0, 1, 0) ends at (10, 1, 0).
    local->m_X[0].t = math::float4(position.x, position.y, position.z, 0.0f);
    local->m_X[0].q = math::float4(rotation.x, rotation.y, rotation.z, rotation.w);
    local->m_X[0].s = math::float4(scale.x, scale.y, scale.z, 1.0f);
    SkeletonPoseComputeGlobal(*skeleton, *local, *global);
    for (int b = 0; b < count; ++b)
        SkeletonNodeMatrix(*global, indices[b], output[b]);
    return true;
}
