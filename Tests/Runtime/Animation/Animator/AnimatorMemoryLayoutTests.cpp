/*
 * Packs an Animator's memory into one contiguous block and checks, byte by byte, where each record
 * lands. References in the block are stored as a distance from their own position, with 0 meaning
 * null, so the tests add or subtract that position when they compare offsets. The expected order
 * is root, controller, state machines and, at the end, layer weights and parameter values. An
 * Animator must be initialised with its final avatar before it is packed, because the avatar
 * decides which records exist.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AnimatorScriptFixture.h"
#include "Runtime/Animation/Animator/AnimatorMemoryPacking.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"

namespace
{
// The packed block of the memory at a multiple of 16, as bytes.
struct PackedBlock
{
    // The 16 extra bytes leave room to move the start forward to a multiple of 16, whatever
    // address the vector returns.
    explicit PackedBlock(const velmoro::AnimatorInstance& memory) : storage(GetPackedAnimatorMemorySize(memory) + 16)
    {
        // An address with remainder 4 is moved by 12 bytes. The outer modulo covers remainder 0,
        // where 16 - 0 would otherwise skip 16 bytes for nothing.
        base = storage.data() + ((16 - reinterpret_cast<uintptr_t>(storage.data()) % 16) % 16);
        root = PackAnimatorMemoryInto(memory, base);
        size = GetPackedAnimatorMemorySize(memory);
    }
    // The two words of the reference at the offset: the self-relative distance, then the slot
    // readers fill.
    int32_t Offset(size_t at) const { return Word(at); }
    int32_t Word(size_t at) const
    {
        int32_t word;
        // Copies the bytes instead of casting the pointer, so the read is valid at any offset.
        std::memcpy(&word, base + at, sizeof(word));
        return word;
    }
    // Turns a pointer followed through the block back into its offset, so it is meaningful only
    // for records inside the block.
    size_t At(const void* record) const { return size_t(static_cast<const uint8_t*>(record) - base); }

    // The pointers below lead into this buffer, so it must not be resized once the block is
    // packed.
    std::vector<uint8_t> storage;
    uint8_t* base = nullptr;
    velmoro::AnimatorInstance* root = nullptr;
    size_t size = 0;
};

class AnimatorMemoryLayoutTest : public AnimatorScriptTest
{
protected:
    // One state machine with one state and one layer, so that the offsets checked stay few and
    // fixed.
    Animator& BoundAnimator(const std::vector<BuiltParameter>& parameters = {})
    {
        Animator& animator = AddAnimator(*character, &MakeLayeredController({1}, 1, {BuiltLayer{}}, parameters));
        EXPECT_TRUE(animator.EnsureInitialized());
        return animator;
    }
    // A generic avatar whose root-motion bone is the cube.
    Avatar& RootMotionAvatar()
    {
        velmoro::memory::ChainedAllocator allocator(4096);
        velmoro::Skeleton* const skeleton = velmoro::CreateSkeleton(2, 0, allocator);
        skeleton->m_Node[1].m_ParentId = 0;
        // The node's ID is the hash of the path "Cube", by which binding finds the cube's
        // transform.
        skeleton->m_ID[1] = AnimatorTextHash("Cube");
        velmoro::SkeletonPose* const pose = velmoro::CreateSkeletonPose(*skeleton, allocator);
        velmoro::AvatarConstant* const constant =
            velmoro::CreateAvatarConstant(skeleton, pose, pose, nullptr, skeleton, 1, velmoro::math::xform(), allocator);
        constant->m_RootMotionSkeletonPose.Set(pose);
        Avatar& avatar = static_cast<Avatar&>(Track(*Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault)));
        avatar.SetAsset(*constant, {});
        return avatar;
    }
};

TEST_F(AnimatorMemoryLayoutTest, WithoutControllerTheBlockIsTheRootAlone)
{
    // The Animator has memory even without a controller and without initialising, but just the
    // root record.
    Animator& animator = AddAnimator(*character, nullptr);
    ASSERT_NE(animator.GetMemory(), nullptr);
    const PackedBlock block(*animator.GetMemory());
    EXPECT_EQ(block.size, 192u);
    // The controller reference is the first thing in the root. Both its distance and the slot
    // behind it are 0.
    EXPECT_EQ(block.Offset(0), 0);
    EXPECT_EQ(block.Word(4), 0);
}

TEST_F(AnimatorMemoryLayoutTest, TheControllerFollowsTheRootAndItsStateMachinesFollowIt)
{
    Animator& animator = BoundAnimator();
    const PackedBlock block(*animator.GetMemory());
    // The reference lies at offset 0, so here its distance equals the controller's position, right
    // after the 192 bytes of the root.
    EXPECT_EQ(block.Offset(0), 192);
    EXPECT_EQ(block.Word(4), 0);
    // The state machine references right after the 40 bytes of the controller record.
    EXPECT_EQ(block.Offset(192 + 4), 232 - (192 + 4));
    EXPECT_EQ(block.Word(192 + 8), 0);
    const velmoro::ControllerInstance& controller = *block.root->controllerInstance;
    EXPECT_EQ(block.At(&controller.stateMachines[0]), 232u);
    // Without parameters every array of the values is a null reference.
    const velmoro::ValueArray& values = *controller.parameterValues;
    const size_t valuesAt = block.At(&values);
    // Each of the six arrays takes 12 bytes: the count, the distance and the slot. Field 5 starts
    // at 60, which makes the record 6 * 12 = 72 bytes long.
    for (size_t field = 0; field < 6; ++field)
    {
        EXPECT_EQ(block.Word(valuesAt + 12 * field), 0) << field;
        EXPECT_EQ(block.Offset(valuesAt + 12 * field + 4), 0) << field;
        EXPECT_EQ(block.Word(valuesAt + 12 * field + 8), 0) << field;
    }
    // The values close the block, after the layer weights.
    EXPECT_EQ(valuesAt + 72, block.size);
    EXPECT_LT(block.At(controller.layerWeights.Get()), valuesAt);
}

TEST_F(AnimatorMemoryLayoutTest, AGenericLayerStoresNeitherMotionNorHumanPose)
{
    Animator& animator = BoundAnimator();
    const PackedBlock block(*animator.GetMemory());
    const velmoro::LayerInstance& layer = block.root->controllerInstance->layers[0];
    const size_t at = block.At(&layer);
    // These two words are distances, and 0 marks both references as null. The words at 4 and 12
    // below are slots of the references in front of them, which packing leaves at 0.
    EXPECT_EQ(block.Offset(at + 16), 0);
    EXPECT_EQ(block.Offset(at + 24), 0);
    EXPECT_EQ(block.Word(at + 4), 0);
    EXPECT_EQ(block.Word(at + 12), 0);
}

TEST_F(AnimatorMemoryLayoutTest, ARootMotionLayerStoresOnlyItsMotionAtAMultipleOfSixteen)
{
    Animator& animator = BoundAnimator();
    // A new avatar changes which records the memory needs, so it has to be initialised again
    // before it is packed.
    animator.SetAvatar(&RootMotionAvatar());
    ASSERT_TRUE(animator.EnsureInitialized());
    const PackedBlock block(*animator.GetMemory());
    const velmoro::LayerInstance& layer = block.root->controllerInstance->layers[0];
    ASSERT_NE(layer.savedMotion.Get(), nullptr);
    // An offset that is a multiple of 16 gives an aligned address because the block itself starts
    // at one.
    EXPECT_EQ(block.At(layer.savedMotion.Get()) % 16, 0u);
    EXPECT_EQ(layer.savedHumanPose.Get(), nullptr);
    EXPECT_EQ(block.Word(block.At(&layer.savedMotion) + 4), 0);
}

TEST_F(AnimatorMemoryLayoutTest, BoolValuesFollowTheirRecordWithoutPadding)
{
    // Type 4 is a bool and type 1 a float. One of each is enough to make the padding between them
    // visible.
    Animator& animator = BoundAnimator({{AnimatorTextHash("Grounded"), 4}, {AnimatorTextHash("Weight"), 1}});
    const PackedBlock block(*animator.GetMemory());
    const velmoro::ValueArray& values = *block.root->controllerInstance->parameterValues;
    const size_t valuesAt = block.At(&values);
    // The record ends at 72 and the single bool takes byte 72. The next free byte, 73, is rounded
    // up to 76 for the float, whose four bytes end the block at 80.
    EXPECT_EQ(block.At(values.m_BoolValues.Get()), valuesAt + 72);
    // The float after the one bool lies at the next multiple of 4.
    EXPECT_EQ(block.At(values.m_FloatValues.Get()), valuesAt + 76);
    EXPECT_EQ(block.size, valuesAt + 80);
}
}
