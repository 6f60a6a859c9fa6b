/*
 * Builds an avatar constant from a game object's transform hierarchy and a description, then hands
 * it to the avatar. BuildAvatar validates the description and collects the transforms into a list
 * whose indices serve as the avatar skeleton's node indices. Skeleton and poses come first; from
 * them either a human or a root-motion chain is derived, depending on the type. The pieces sit in
 * a temporary allocator and are linked by a Build record until SetAsset copies the finished
 * constant. Errors travel back as text, with an empty string for success.
 */
#include "Runtime/Animation/Avatar/AvatarBuilder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/HumanSetup.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Avatar/HumanTrait.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"

namespace AvatarBuilder
{
namespace
{
using namespace velmoro;

constexpr uint32_t kBuildBlockSize = 30720;
constexpr float kDegreesToRadians = 0.017453292f;

// One collected transform. Its position in the list is also its node index in the avatar skeleton,
// its poses, the name IDs and the bone maps, so the list must not change order once the build has
// begun.
struct TransformEntry
{
    EngineString name;
    EngineString path;
    Transform* transform = nullptr;
};

typedef std::vector<TransformEntry, stl_allocator<TransformEntry, kMemTempAlloc>> TransformList;

// Used for whole paths, which become the node IDs, and for single names, which become the name
// IDs. The same text gives the same hash, and the later steps match nodes between skeletons by
// that.
uint32_t PathHash(const EngineString& text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
}

EngineString NameOf(const Transform& transform)
{
    const Tamso::GameObject* const gameObject = transform.GetGameObject();
    return gameObject != nullptr ? EngineString(gameObject->GetName()) : EngineString();
}

// Depth first from the transform; with a filter only the transforms it names are listed, their
// children are visited all the same.
void CollectTransforms(Transform& transform, EngineString& path, TransformList& list, const HumanDescription* filter)
{
    // The filter compares bare names, not paths, so any transform with a listed name is taken.
    const EngineString name = NameOf(transform);
    bool listed = filter == nullptr;
    for (size_t i = 0; !listed && i < filter->skeleton.size(); ++i)
        listed = filter->skeleton[i].name == name;
    // The parent is added before its children, so a listed ancestor has a smaller index than its
    // descendants. BuildHumanSkeleton relies on that order to find parents already placed.
    if (listed)
        list.push_back({name, path, &transform});
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
    {
        Transform* const child = transform.GetChild(c);
        if (child == nullptr)
            continue;
        // One path buffer serves the whole recursion. From "Root/Hips" (length 9) the child makes
        // "Root/Hips/Spine", and the resize cuts it back to 9 for the next sibling. An empty path
        // gets no leading slash.
        const size_t length = path.size();
        if (!path.empty())
            path += "/";
        path += NameOf(*child);
        CollectTransforms(*child, path, list, filter);
        path.resize(length);
    }
}

const HumanBoneDescription* FindHumanBone(const HumanDescription& description, const EngineString& humanName)
{
    for (const HumanBoneDescription& bone : description.human)
    {
        if (bone.humanName == humanName)
            return &bone;
    }
    return nullptr;
}

// Names need not be unique in a hierarchy; the first match at or after `first` wins, and -1 means
// none.
int32_t FindTransformByName(const TransformList& list, const EngineString& name, size_t first = 0)
{
    for (size_t i = first; i < list.size(); ++i)
    {
        if (list[i].name == name)
            return int32_t(i);
    }
    return -1;
}

EngineString HumanBoneName(int32_t bone)
{
    return HumanTrait::GetBoneNames()[size_t(bone)];
}

// The transform that plays the human bone, or null.
Transform* FindHumanBoneTransform(const HumanDescription& description, const TransformList& list, int32_t bone)
{
    // Two lookups: human bone name to description entry, then the entry's transform name to the
    // list. A missing entry and a missing transform both give null.
    const HumanBoneDescription* const human = FindHumanBone(description, HumanBoneName(bone));
    const int32_t entry = human != nullptr ? FindTransformByName(list, human->transformName) : -1;
    return entry != -1 ? list[size_t(entry)].transform : nullptr;
}

// Looks at the description alone, before any transform is collected. An empty result means no
// fault was found, and the first fault ends the check.
EngineString ValidateHumanDescription(const HumanDescription& description)
{
    for (int32_t bone = 0; bone < HumanTrait::kBodyBoneCount; ++bone)
    {
        if (HumanTrait::RequiredBone(bone) && FindHumanBone(description, HumanBoneName(bone)) == nullptr)
            return FormatString("Required human bone '%s' not found", HumanBoneName(bone).c_str());
    }
    const auto& bones = description.human;
    for (size_t j = 0; j < bones.size(); ++j)
    {
        // The test on the transform name is part of the loop condition, so an entry without one is
        // compared with none of those after it.
        for (size_t k = j + 1; !bones[j].transformName.empty() && k < bones.size(); ++k)
        {
            if (bones[k].humanName == bones[j].humanName)
                return FormatString("Found duplicate human bone '%s' with transform '%s' and '%s'", bones[j].humanName.c_str(),
                                    bones[k].transformName.c_str(), bones[j].transformName.c_str());
        }
    }
    for (size_t j = 0; j < bones.size(); ++j)
    {
        // A transform shared by two bones must be turned down, since the maps of MapBones hold one
        // bone per node and the later one would replace the earlier.
        for (size_t k = j + 1; !bones[j].transformName.empty() && k < bones.size(); ++k)
        {
            if (bones[k].transformName == bones[j].transformName)
                return FormatString("Found duplicate transform '%s' for human bone '%s' and '%s'", bones[j].transformName.c_str(),
                                    bones[k].humanName.c_str(), bones[j].humanName.c_str());
        }
    }
    return EngineString();
}

// Checks the description against the collected list. When the list was filtered, a required bone's
// transform has to be named in the description's skeleton too, or it is not found here.
EngineString ValidateHumanHierarchy(const HumanDescription& description, const TransformList& list)
{
    for (int32_t bone = 0; bone < HumanTrait::kBodyBoneCount; ++bone)
    {
        if (!HumanTrait::RequiredBone(bone))
            continue;
        const HumanBoneDescription* const human = FindHumanBone(description, HumanBoneName(bone));
        if (human == nullptr)
            return FormatString("Required human bone '%s' not found", HumanBoneName(bone).c_str());
        if (FindTransformByName(list, human->transformName) == -1)
            return FormatString("Transform '%s' for human bone '%s' not found", human->transformName.c_str(), HumanBoneName(bone).c_str());
    }
    // Bone 0 is the hips, the same number BuildHumanSkeleton looks for in the body map.
    if (Transform* const hips = FindHumanBoneTransform(description, list, 0))
    {
        Transform* const parent = hips->GetParent();
        if (parent == nullptr)
            return FormatString("Hips bone '%s' must have a parent", NameOf(*hips).c_str());
        // The human root takes its ID from the hips' parent, so that parent has to be a node of
        // the avatar skeleton.
        if (FindTransformByName(list, NameOf(*parent)) == -1)
            return FormatString("Hips bone parent '%s' must be included in the HumanDescription Skeleton", NameOf(*parent).c_str());
    }
    for (int32_t bone = 0; bone < HumanTrait::kBoneCount; ++bone)
    {
        Transform* const transform = FindHumanBoneTransform(description, list, bone);
        // A bone that maps to no transform has no place in the hierarchy to check; a required one
        // was already turned down by the first loop.
        if (transform == nullptr)
            continue;
        // Optional parents may be unmapped, so the walk goes on up to a required one. If a bone's
        // parent is optional and its grandparent required, the bone is tested against the
        // grandparent.
        int32_t ancestor = HumanTrait::GetParentBone(bone);
        while (ancestor != -1 && !HumanTrait::RequiredBone(ancestor))
            ancestor = HumanTrait::GetParentBone(ancestor);
        if (ancestor == -1)
            continue;
        Transform* const required = FindHumanBoneTransform(description, list, ancestor);
        // The test is against the real hierarchy, so unmapped helper transforms between the two
        // bones do no harm.
        if (required != nullptr && !transform->IsChildOf(*required))
            return FormatString("Transform '%s' is not an ancestor of '%s'", NameOf(*required).c_str(), NameOf(*transform).c_str());
    }
    return EngineString();
}

EngineString ValidateAndCollectTransforms(Tamso::GameObject& gameObject, const HumanDescription& description, AvatarType type,
                                          uint32_t flags, TransformList& list)
{
    if (type == kHumanoid)
    {
        const EngineString message = ValidateHumanDescription(description);
        if (!message.empty())
            return message;
    }
    Transform& root = *gameObject.GetTransform();
    const EngineString rootPath = CalculateTransformPath(&root, &root.GetRoot());
    // The full hierarchy is collected even when a filtered list is asked for, so the hips or the
    // root-motion transform are looked up among all transforms first.
    TransformList all;
    EngineString path = rootPath;
    CollectTransforms(root, path, all, nullptr);
    if (type == kHumanoid)
    {
        const HumanBoneDescription* const hips = FindHumanBone(description, "Hips");
        if (FindTransformByName(all, hips->transformName) == -1)
            return FormatString("Transform '%s' for human bone '%s' not found", hips->transformName.c_str(), "Hips");
    }
    else if (!description.rootMotionTransformName.empty() && FindTransformByName(all, description.rootMotionTransformName) == -1)
    {
        return FormatString("Cannot find root motion transform '%s'", description.rootMotionTransformName.c_str());
    }
    if ((flags & kSkeletonListOnly) != 0)
    {
        path = rootPath;
        // The second pass lists the transforms the description's skeleton names, with the same
        // full paths as before, so a node's ID does not depend on the filter.
        CollectTransforms(root, path, list, &description);
    }
    else
    {
        list.swap(all);
    }
    // Runs last because it needs the final list, filtered or not.
    return type == kHumanoid ? ValidateHumanHierarchy(description, list) : EngineString();
}

math::xform ReadLocalPose(const Transform& transform)
{
    const Vector3f& t = transform.GetLocalPosition();
    const Quaternionf& q = transform.GetLocalRotation();
    const Vector3f& s = transform.GetLocalScale();
    math::xform x;
    x.t = math::float4(t.x, t.y, t.z, 0.0f);
    x.q = math::float4(q.x, q.y, q.z, q.w);
    x.s = math::float4(s.x, s.y, s.z, 1.0f);
    return x;
}

// Same layout as ReadLocalPose, so poses from the description and from the transforms can stand
// side by side in one pose array.
math::xform PoseOf(const SkeletonBoneDescription& bone)
{
    math::xform x;
    x.t = math::float4(bone.position.x, bone.position.y, bone.position.z, 0.0f);
    x.q = math::float4(bone.rotation.x, bone.rotation.y, bone.rotation.z, bone.rotation.w);
    x.s = math::float4(bone.scale.x, bone.scale.y, bone.scale.z, 1.0f);
    return x;
}

// Everything of one build, in its temporary allocator.
struct Build
{
    // The list, description and allocator are borrowed and must outlive the record. The pointers
    // below lead into the allocator and stay null until their step has run or when it had no
    // memory.
    const TransformList& list;
    const HumanDescription& description;
    memory::Allocator& allocator;
    Avatar::PathTable paths;
    Skeleton* skeleton = nullptr;
    SkeletonPose* referencePose = nullptr;
    SkeletonPose* globalPose = nullptr;
    SkeletonPose* defaultPose = nullptr;
    SkeletonPose* rootMotionPose = nullptr;
    // The hash of each node's last path part, in node order.
    uint32_t* nameIDs = nullptr;
};

// Must run before the human or root-motion steps, which read the skeleton and poses it leaves in
// the record. False means memory ran out.
bool BuildSkeletonAndPoses(Build& build, uint32_t flags)
{
    const TransformList& list = build.list;
    const uint32_t count = uint32_t(list.size());
    build.skeleton = CreateSkeleton(count, 0, build.allocator);
    build.nameIDs = memory::NewArray<uint32_t>(build.allocator, count);
    if (build.skeleton == nullptr || build.nameIDs == nullptr)
        return false;
    for (uint32_t n = 0; n < count; ++n)
    {
        const Transform* const parent = list[n].transform->GetParent();
        int32_t parentNode = -1;
        // The parent is searched among listed transforms only. A node whose direct parent was
        // filtered out gets -1 and becomes a root, even if a grandparent is listed.
        for (uint32_t p = 0; parent != nullptr && p < count && parentNode == -1; ++p)
            parentNode = list[p].transform == parent ? int32_t(p) : -1;
        build.skeleton->m_Node[n].m_ParentId = parentNode;
        build.skeleton->m_ID[n] = PathHash(list[n].path);
        // Siblings of the same name share path and hash; emplace keeps the first entry and the
        // table stays one path per ID.
        build.paths.emplace(build.skeleton->m_ID[n], list[n].path);
        // For "Root/Hips" the slash is at 4, so the name hashed is "Hips"; a path without a slash
        // is hashed whole.
        const size_t slash = list[n].path.rfind('/');
        build.nameIDs[n] = PathHash(slash == EngineString::npos ? list[n].path : list[n].path.substr(slash + 1));
    }
    build.referencePose = CreateSkeletonPose(*build.skeleton, build.allocator);
    build.globalPose = CreateSkeletonPose(*build.skeleton, build.allocator);
    build.defaultPose = CreateSkeletonPose(*build.skeleton, build.allocator);
    if (build.referencePose == nullptr || build.globalPose == nullptr || build.defaultPose == nullptr)
        return false;
    for (uint32_t n = 0; n < count; ++n)
    {
        // The default pose comes from the transforms in any case. The reference pose starts from
        // it when the flag is set, and the description's bones are laid over it below.
        build.defaultPose->m_X[n] = ReadLocalPose(*list[n].transform);
        if ((flags & kReadTransformPose) != 0)
            build.referencePose->m_X[n] = build.defaultPose->m_X[n];
    }
    const auto& bones = build.description.skeleton;
    for (size_t b = 0; b < bones.size(); ++b)
    {
        // The description's first bone can match only node 0, and the others search from node 1. A
        // child that shares the root's name thus neither receives the root's pose nor passes its
        // own to the root. Bones without a node are skipped.
        const int32_t node = b == 0 ? (count != 0 && bones[0].name == list[0].name ? 0 : -1) : FindTransformByName(list, bones[b].name, 1);
        if (node != -1)
            build.referencePose->m_X[node] = PoseOf(bones[b]);
    }
    // Has to follow the overrides above, because the global pose is made from the finished
    // reference pose and later feeds the human's set-up and the root-motion transform.
    SkeletonPoseComputeGlobal(*build.skeleton, *build.referencePose, *build.globalPose);
    return true;
}

// The chain from the avatar root to the root-motion transform, or null without one.
Skeleton* BuildRootMotionSkeleton(Build& build, int32_t& rootMotionIndex, math::xform& rootMotionX)
{
    // With no name given, or no listed transform of that name, the index is -1, rootMotionX keeps
    // the caller's value and no skeleton is made.
    rootMotionIndex = build.description.rootMotionTransformName.empty() ? -1 : FindTransformByName(build.list, build.description.rootMotionTransformName);
    if (rootMotionIndex == -1)
        return nullptr;
    rootMotionX = build.globalPose->m_X[rootMotionIndex];
    std::vector<int32_t, stl_allocator<int32_t, kMemTempAlloc>> chain;
    // The walk goes upward and inserts at the front, so the chain ends up root first: node 5 under
    // 2 under 0 gives {0, 2, 5}.
    for (int32_t node = rootMotionIndex; node != -1; node = build.skeleton->m_Node[node].m_ParentId)
        chain.insert(chain.begin(), node);
    Skeleton* const skeleton = CreateSkeleton(uint32_t(chain.size()), 0, build.allocator);
    for (uint32_t i = 0; skeleton != nullptr && i < chain.size(); ++i)
    {
        // The chain has no branches, so the parent is the entry before: -1, 0, 1 and so on. The
        // avatar's IDs are kept so that poses can be copied by ID.
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        skeleton->m_ID[i] = build.skeleton->m_ID[chain[i]];
    }
    if (skeleton != nullptr)
    {
        SkeletonPose* const pose = CreateSkeletonPose(*skeleton, build.allocator);
        // Local poses can be taken over as they are, since the chain leaves out no node between
        // the root and the target.
        if (pose != nullptr)
            SkeletonPoseCopyByID(*build.skeleton, *build.referencePose, *skeleton, *pose);
        build.rootMotionPose = pose;
    }
    return skeleton;
}

// The human node of the avatar node's ID among the first `count` human nodes, or -1.
int32_t HumanNodeOf(const Skeleton& human, uint32_t count, uint32_t id)
{
    // Searching just the first `count` nodes lets BuildHumanSkeleton call this while the skeleton
    // is still being filled, without reading IDs that are not set yet.
    for (uint32_t j = 0; j < count; ++j)
    {
        if (human.m_ID[j] == id)
            return int32_t(j);
    }
    return -1;
}

// Which human bone each avatar node plays: body, left-hand and right-hand maps (-1 for none).
struct BoneMaps
{
    // Each map has one entry per avatar node and holds a bone number of its own group, so 0 in
    // `body` is the hips while 0 in `left` is the first left-hand bone.
    std::vector<int32_t, stl_allocator<int32_t, kMemTempAlloc>> body, left, right;
    // Numbers of nodes assigned to each hand; 0 means BuildHuman makes no hand for that side.
    uint32_t leftAssigned = 0;
    uint32_t rightAssigned = 0;

    bool HasBone(size_t node) const { return body[node] != -1 || left[node] != -1 || right[node] != -1; }
};

BoneMaps MapBones(const Build& build)
{
    const size_t count = build.list.size();
    BoneMaps maps;
    maps.body.assign(count, -1);
    maps.left.assign(count, -1);
    maps.right.assign(count, -1);
    // Goes from bone name to transform name to nodes. A bone the description lacks, or whose
    // transform is not listed, leaves the map at -1.
    const auto assign = [&](const EngineString& humanName, int32_t bone, std::vector<int32_t, stl_allocator<int32_t, kMemTempAlloc>>& map,
                            uint32_t* assigned) {
        const HumanBoneDescription* const human = FindHumanBone(build.description, humanName);
        for (size_t n = 0; human != nullptr && n < count; ++n)
        {
            if (build.list[n].name != human->transformName)
                continue;
            map[n] = bone;
            if (assigned != nullptr)
                ++*assigned;
        }
    };
    for (int32_t bone = 0; bone < HumanTrait::kBodyBoneCount; ++bone)
        assign(HumanTrait::GetBodyBoneName(bone), bone, maps.body, nullptr);
    for (int32_t bone = 0; bone < HumanTrait::kHandBoneCount; ++bone)
    {
        assign(HumanTrait::GetLeftHandBoneName(bone), bone, maps.left, &maps.leftAssigned);
        assign(HumanTrait::GetRightHandBoneName(bone), bone, maps.right, &maps.rightAssigned);
    }
    return maps;
}

// The human skeleton: node 0 the human root (the ID of the hips' parent, 0 when the hips have
// none listed), then every node that plays a bone or lies between one and the hips, in node
// order, with a frame for each that plays a bone.
Skeleton* BuildHumanSkeleton(const Build& build, const BoneMaps& maps)
{
    // Works in two passes: mark the nodes to keep, which gives the size to create, then fill them
    // in. Both passes go by avatar node index.
    const Skeleton& avatar = *build.skeleton;
    const uint32_t count = avatar.m_Count;
    int32_t hips = -1;
    uint32_t axesCount = 0;
    for (uint32_t n = 0; n < count; ++n)
    {
        hips = maps.body[n] == 0 ? int32_t(n) : hips;
        // Counted per map, so the frames reserved are at least as many as the nodes that receive
        // one below.
        axesCount += (maps.body[n] != -1 ? 1 : 0) + (maps.left[n] != -1 ? 1 : 0) + (maps.right[n] != -1 ? 1 : 0);
    }
    std::vector<bool, stl_allocator<bool, kMemTempAlloc>> marked(count, false);
    for (uint32_t n = 0; n < count; ++n)
    {
        if (!maps.HasBone(n))
            continue;
        // With hips at node 1 and an arm at 4 whose ancestors are 3, 2, 1 and 0, nodes 4, 3, 2 and
        // 1 are marked and the walk stops at the hips. Node 0 stays out, and node 3 is kept even
        // when it plays no bone. Without hips on the way the walk goes up to the root.
        for (int32_t node = int32_t(n); node != -1; node = avatar.m_Node[node].m_ParentId)
        {
            marked[size_t(node)] = true;
            if (node == hips)
                break;
        }
    }
    const uint32_t markedCount = uint32_t(std::count(marked.begin(), marked.end(), true));
    // One node more than marked, for the human root at index 0.
    Skeleton* const human = CreateSkeleton(markedCount + 1, axesCount, build.allocator);
    if (human == nullptr)
        return nullptr;
    const int32_t hipsParent = hips != -1 ? avatar.m_Node[hips].m_ParentId : -1;
    // Sharing the ID of the hips' parent lets the parent search below find node 0 for the hips.
    human->m_ID[0] = hipsParent != -1 ? avatar.m_ID[hipsParent] : 0;
    uint32_t j = 1;
    int32_t nextAxes = 0;
    for (uint32_t k = 0; k < count; ++k)
    {
        if (!marked[k])
            continue;
        human->m_ID[j] = avatar.m_ID[k];
        const int32_t parent = avatar.m_Node[k].m_ParentId;
        // Parents precede their children in the list, so a marked parent is already among the
        // first j nodes. A node whose parent is not there is hung under the human root.
        const int32_t humanParent = parent != -1 ? HumanNodeOf(*human, j, avatar.m_ID[parent]) : -1;
        human->m_Node[j].m_ParentId = humanParent != -1 ? humanParent : 0;
        // Frames are handed out in node order: if nodes 1, 2 and 4 play bones and 3 does not, they
        // get 0, 1 and 2 while node 3 gets -1.
        human->m_Node[j].m_AxesId = maps.HasBone(k) ? nextAxes++ : -1;
        ++j;
    }
    return human;
}

// Each modified limit of a mapped bone with a frame, in radians.
void ApplyHumanLimits(const Build& build, Human& human)
{
    Skeleton& skeleton = *human.m_Skeleton;
    // Quietly skips a bone that is not described, has no node or no frame, or whose limit is not
    // marked as modified; such a bone keeps the limits it had.
    const auto apply = [&](const EngineString& name, int32_t node) {
        const HumanBoneDescription* const bone = FindHumanBone(build.description, name);
        if (bone == nullptr || node < 0 || uint32_t(node) >= skeleton.m_Count || !bone->limit.modified)
            return;
        const int32_t axes = skeleton.m_Node[node].m_AxesId;
        if (axes < 0 || uint32_t(axes) >= skeleton.m_AxesCount)
            return;
        const Vector3f& min = bone->limit.min;
        const Vector3f& max = bone->limit.max;
        // The description gives degrees: a minimum of -90 is stored as about -1.5708.
        skeleton.m_AxesArray[axes].m_Limit.m_Min = math::float4(min.x, min.y, min.z, 0.0f) * kDegreesToRadians;
        skeleton.m_AxesArray[axes].m_Limit.m_Max = math::float4(max.x, max.y, max.z, 0.0f) * kDegreesToRadians;
    };
    for (int32_t bone = 0; bone < HumanTrait::kBodyBoneCount; ++bone)
        apply(HumanTrait::GetBodyBoneName(bone), human.m_HumanBoneIndex[bone]);
    for (int32_t bone = 0; bone < HumanTrait::kHandBoneCount; ++bone)
    {
        // A side without mapped bones has a null hand, so its bone indices must not be read.
        if (!human.m_LeftHand.IsNull())
            apply(HumanTrait::GetLeftHandBoneName(bone), human.m_LeftHand->m_HandBoneIndex[bone]);
        if (!human.m_RightHand.IsNull())
            apply(HumanTrait::GetRightHandBoneName(bone), human.m_RightHand->m_HandBoneIndex[bone]);
    }
}

// Makes the human skeleton, its poses and hands, then runs the set-up steps, which need the bone
// indices filled in beforehand. Null means the skeleton, a pose or the human could not be made.
Human* BuildHuman(Build& build)
{
    const BoneMaps maps = MapBones(build);
    Skeleton* const skeleton = BuildHumanSkeleton(build, maps);
    SkeletonPose* const pose = skeleton != nullptr ? CreateSkeletonPose(*skeleton, build.allocator) : nullptr;
    SkeletonPose* const globalPose = skeleton != nullptr ? CreateSkeletonPose(*skeleton, build.allocator) : nullptr;
    Human* const human = pose != nullptr && globalPose != nullptr ? CreateHuman(skeleton, pose, 0, skeleton->m_AxesCount, build.allocator) : nullptr;
    if (human == nullptr)
        return nullptr;
    Hand* const left = maps.leftAssigned != 0 ? CreateHand(build.allocator) : nullptr;
    Hand* const right = maps.rightAssigned != 0 ? CreateHand(build.allocator) : nullptr;
    human->m_LeftHand.Set(left);
    human->m_RightHand.Set(right);
    // The flags follow the pointers, so a hand is announced just when there is one to read.
    human->m_HasLeftHand = left != nullptr;
    human->m_HasRightHand = right != nullptr;
    const uint32_t humanNodes = skeleton->m_Count;
    for (uint32_t k = 0; k < build.skeleton->m_Count; ++k)
    {
        // Avatar and human skeletons number their nodes differently, so the avatar node is
        // translated through its ID. If avatar node 7 plays a bone and its ID is at human node 3,
        // the bone's index becomes 3.
        const int32_t node = HumanNodeOf(*skeleton, humanNodes, build.skeleton->m_ID[k]);
        if (maps.body[k] != -1)
            human->m_HumanBoneIndex[maps.body[k]] = node;
        if (maps.left[k] != -1 && left != nullptr)
            left->m_HandBoneIndex[maps.left[k]] = node;
        if (maps.right[k] != -1 && right != nullptr)
            right->m_HandBoneIndex[maps.right[k]] = node;
    }
    const HumanDescription& description = build.description;
    human->m_ArmTwist = description.armTwist;
    human->m_ForeArmTwist = description.foreArmTwist;
    human->m_UpperLegTwist = description.upperLegTwist;
    human->m_LegTwist = description.legTwist;
    human->m_ArmStretch = description.armStretch;
    human->m_LegStretch = description.legStretch;
    human->m_FeetSpacing = description.feetSpacing;
    // The avatar's global pose is carried over by ID, which can bring the pose of the hips' parent
    // into node 0, as they share an ID.
    SkeletonPoseCopyByID(*build.skeleton, *build.globalPose, *skeleton, *globalPose);
    // The human root is put back to the default transform, so the set-up below does not see where
    // the hips' parent stands. This must stay between the copy and the set-up calls.
    globalPose->m_X[0] = math::xform();
    HumanAdjustMass(*human);
    HumanSetupAxes(*human, *globalPose);
    HumanSetupColliders(*human, *globalPose);
    if (left != nullptr)
        HandSetupAxes(*left, *globalPose, *skeleton, 1);
    if (right != nullptr)
        HandSetupAxes(*right, *globalPose, *skeleton, 0);
    // Comes after the axes set-up, so the limits changed in the description are the ones that
    // stay.
    ApplyHumanLimits(build, *human);
    return human;
}
}

// The avatar itself is not touched until SetAsset, so an error before that leaves its earlier
// constant and paths as they were.
EngineString BuildAvatar(Avatar& avatar, Tamso::GameObject& gameObject, const HumanDescription& description, AvatarType type,
                         uint32_t flags)
{
    TransformList list;
    const EngineString message = ValidateAndCollectTransforms(gameObject, description, type, flags, list);
    if (!message.empty())
        return FormatString("AvatarBuilder '%s': %s", gameObject.GetName(), message.c_str());
    // Holds the build's pieces until the function returns; the avatar keeps its own copy, so
    // nothing in it points here afterwards.
    memory::ChainedAllocator allocator(kBuildBlockSize);
    Build build{list, description, allocator, Avatar::PathTable()};
    if (!BuildSkeletonAndPoses(build, flags))
        return FormatString("AvatarBuilder '%s': %s", gameObject.GetName(), "the avatar does not fit in memory");
    Human* human = nullptr;
    Skeleton* rootMotionSkeleton = nullptr;
    int32_t rootMotionIndex = -1;
    math::xform rootMotionX;
    // A humanoid gets no root-motion skeleton and its index stays -1, even when the description
    // names a root-motion transform.
    if (type == kHumanoid)
        human = BuildHuman(build);
    else
        rootMotionSkeleton = BuildRootMotionSkeleton(build, rootMotionIndex, rootMotionX);
    AvatarConstant* const constant = CreateAvatarConstant(build.skeleton, build.referencePose, build.defaultPose, human,
                                                          rootMotionSkeleton, rootMotionIndex, rootMotionX, allocator);
    // The human is tested separately because null is a normal argument for the other types; a
    // humanoid must not end up as an avatar without its human.
    if (constant == nullptr || (type == kHumanoid && human == nullptr))
        return FormatString("AvatarBuilder '%s': %s", gameObject.GetName(), "the avatar does not fit in memory");
    // Null when there is no root-motion chain, since the record's pointer was never set.
    constant->m_RootMotionSkeletonPose.Set(build.rootMotionPose);
    // The count must equal the length of nameIDs, which was made with one entry per listed
    // transform.
    constant->m_SkeletonNameIDCount = uint32_t(list.size());
    constant->m_SkeletonNameIDArray.Set(build.nameIDs);
    avatar.SetAsset(*constant, build.paths);
    // An avatar without a constant at this point means that there was no memory for its copy,
    // which is reported like the other memory failures.
    if (!avatar.IsValid())
        return FormatString("AvatarBuilder '%s': %s", gameObject.GetName(), "the avatar does not fit in memory");
    return EngineString();
}
}
