/*
 * Takes an AnimatorController through its life: linking to its clips, passing on their changes,
 * being destroyed, and being written, read and awakened. A change starts at a clip, reaches the
 * controllers linked to it and goes on to their users, whose messages are collected in the static
 * list of ControllerTestUser. The stream tests compare bytes or feed hand-written ones, and a
 * controller whose block was dropped gets no bindings on awaking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Stored/ControllerConstantTransfer.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Tests/Runtime/Animation/StoredClip.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
using namespace velmoro;

class MotionAndControllerBase : public ControllerTest
{
};

// Both classes serve only as bases: producing them by ID gives null, while the class chain stays
// in place for type checks.
TEST_F(MotionAndControllerBase, MotionsAndTheControllerBaseAreNotMadeByClassID)
{
    EXPECT_EQ(Object::Produce(ClassID(Motion), 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::Produce(ClassID(RuntimeAnimatorController), 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    AnimatorController& controller = NewController();
    EXPECT_EQ(controller.GetClassID(), 91);
    EXPECT_TRUE(Object::IsDerivedFromClassID(ClassID(AnimatorController), ClassID(RuntimeAnimatorController)));
    EXPECT_TRUE(Object::IsDerivedFromClassID(ClassID(RuntimeAnimatorController), ClassID(NamedObject)));
}

// The null entry is skipped, so three entries give two links, and a second call adds none. Each
// link is held at both ends, in the controller's dependencies and in the clip's users.
TEST_F(MotionAndControllerBase, RegisteringClipUsersLinksOnlyResolvableClipsAndOnlyOnce)
{
    AnimationClip& walk = NewPlainClip("Walk");
    AnimationClip& run = NewPlainClip("Run");
    AnimatorController& controller = NewController();
    controller.SetAnimationClips(Clips({&walk, nullptr, &run}));
    controller.RegisterAnimationClipUsers();
    EXPECT_EQ(controller.GetClipDependencies().GetSize(), 2u);
    controller.RegisterAnimationClipUsers();
    EXPECT_EQ(controller.GetClipDependencies().GetSize(), 2u);
    EXPECT_EQ(walk.GetUserList().GetSize(), 1u);
    EXPECT_EQ(run.GetUserList().GetSize(), 1u);
}

// Links count per list entry: the same clip listed twice makes two links, so one change sends two
// messages to the single user.
TEST_F(MotionAndControllerBase, AMotionLinkedTwiceReachesTheControllerTwiceAndItsUsersWithIt)
{
    AnimationClip& walk = NewPlainClip("Walk");
    AnimatorController& controller = NewController();
    ControllerTestUser& user = NewUser(controller);
    controller.SetAnimationClips(Clips({&walk, &walk}));
    controller.RegisterAnimationClipUsers();
    walk.ClipWasModified(false);
    ASSERT_EQ(ControllerTestUser::s_Received.size(), 2u);
    for (const ControllerTestUser::Received& received : ControllerTestUser::s_Received)
    {
        EXPECT_EQ(received.receiver, user.GetInstanceID());
        EXPECT_EQ(received.message, "OnDidModifyAnimatorController");
    }
}

// The controller has a user but was never linked to the clip, so the change has no way to it.
TEST_F(MotionAndControllerBase, AMotionWithoutUsersTellsNobody)
{
    AnimationClip& walk = NewPlainClip("Walk");
    AnimatorController& controller = NewController();
    NewUser(controller);
    walk.ClipWasModified(false);
    EXPECT_TRUE(ControllerTestUser::s_Received.empty());
}

TEST_F(MotionAndControllerBase, ADestroyedMotionLeavesNoLinkInEitherController)
{
    AnimationClip& walk = NewPlainClip("Walk");
    AnimatorController& first = NewController("First");
    AnimatorController& second = NewController("Second");
    for (AnimatorController* controller : {&first, &second})
    {
        controller->SetAnimationClips(Clips({&walk}));
        controller->RegisterAnimationClipUsers();
        EXPECT_EQ(controller->GetClipDependencies().GetSize(), 1u);
    }
    // Destroying the clip must clear the links at the controllers' end, or they would keep
    // pointing at a dead object.
    Destroy(walk);
    EXPECT_EQ(first.GetClipDependencies().GetSize(), 0u);
    EXPECT_EQ(second.GetClipDependencies().GetSize(), 0u);
}

// Awaking has linked the clip, so destruction has two ends to clear: each user hears of it while
// the block is still there, and the clip loses its user.
TEST_F(MotionAndControllerBase, ADestroyedControllerTellsEachUserOnceWhileItStillHasItsBlock)
{
    AnimationClip& walk = NewPlainClip("Walk");
    AnimatorController& controller = NewController();
    controller.SetAsset(BuildClipController(controller.GetAllocator(), {1}), 0);
    controller.SetAnimationClips(Clips({&walk}));
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    std::vector<int> users;
    for (int i = 0; i < 3; ++i)
        users.push_back(NewUser(controller).GetInstanceID());
    Destroy(controller);
    ASSERT_EQ(ControllerTestUser::s_Received.size(), 3u);
    std::vector<int> told;
    for (const ControllerTestUser::Received& received : ControllerTestUser::s_Received)
    {
        told.push_back(received.receiver);
        EXPECT_EQ(received.message, "OnDidModifyAnimatorController");
        EXPECT_TRUE(received.hadAsset);
    }
    // The order in which users are told is not part of the rule, so both lists are sorted before
    // they are compared.
    std::sort(told.begin(), told.end());
    std::sort(users.begin(), users.end());
    EXPECT_EQ(told, users);
    EXPECT_EQ(walk.GetUserList().GetSize(), 0u);
}

class AnimatorControllerAsset : public ControllerTest
{
};

// The named part and the stored size of a controller's stream.
ByteWriter ControllerHead(const std::string& name, uint32_t size)
{
    ByteWriter out;
    out.String(name).UInt(size);
    return out;
}

// Nine zeros are the whole empty block: counts of layers, machines and parameters, then the six
// counts of the value store. The two after them are the names and the clips. Writing also gives
// the controller its empty block, which is why the asset is no longer null afterwards.
TEST_F(AnimatorControllerAsset, ANewControllerWritesAnEmptyBlockNoNamesAndNoClips)
{
    AnimatorController& controller = NewController("New");
    ByteWriter expected = ControllerHead("New", 0);
    for (int i = 0; i < 9; ++i)
        expected.UInt(0);
    expected.UInt(0).UInt(0);
    EXPECT_EQ(WriteAsset(controller), expected.Bytes());
    EXPECT_NE(controller.GetAsset(), nullptr);
    EXPECT_EQ(controller.GetControllerSize(), 0u);
}

TEST_F(AnimatorControllerAsset, ABlockLargerThanItsStoredSizeStillReadsEveryRecordAndWritesBackTheSame)
{
    AnimatorController& built = NewController("Big");
    // A size of 64 is far too small for 80 states, so reading has to go past the first chunk of
    // the allocator. The number is kept as stored and not computed anew, or the bytes would
    // differ.
    built.SetAsset(BuildClipController(built.GetAllocator(), {40, 40}, {1, 2, 3}), 64);
    built.SetNames({{7, "Base Layer"}, {9, "Upper"}});
    const std::vector<uint8_t> bytes = WriteAsset(built);

    AnimatorController& loaded = NewController();
    ReadAsset(loaded, bytes);
    ASSERT_NE(loaded.GetAsset(), nullptr);
    EXPECT_EQ(loaded.GetAsset()->m_StateMachineArray[1]->m_StateConstantCount, 40u);
    EXPECT_NE(loaded.GetAllocator().GetHead()->next, nullptr);
    EXPECT_EQ(loaded.GetControllerSize(), 64u);
    EXPECT_EQ(WriteAsset(loaded), bytes);
    EXPECT_EQ(std::string(loaded.StringFromID(9).c_str()), "Upper");
}

TEST_F(AnimatorControllerAsset, TheFirstNameOfARepeatedKeyStaysAndAnAbsentKeyGivesEmpty)
{
    ByteWriter stored = ControllerHead("Names", 0);
    for (int i = 0; i < 9; ++i)
        stored.UInt(0);
    stored.UInt(2).UInt(7).String("first").UInt(7).String("second");
    stored.UInt(0);
    AnimatorController& controller = NewController();
    ReadAsset(controller, stored.Bytes());
    EXPECT_EQ(std::string(controller.StringFromID(7).c_str()), "first");
    EXPECT_EQ(std::string(controller.StringFromID(8).c_str()), "");
}

TEST_F(AnimatorControllerAsset, AwakingBuildsTheBindingsOnceAndAControllerWithoutBlockHasNone)
{
    AnimatorController& empty = NewController();
    empty.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(empty.GetAnimationSetBindings(), nullptr);

    AnimationClip& walk = NewPlainClip("Walk");
    AnimatorController& controller = NewController();
    controller.SetAsset(BuildClipController(controller.GetAllocator(), {1}), 0);
    controller.SetAnimationClips(Clips({&walk}));
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    const AnimationSetBindings* const bindings = controller.GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(walk.GetUserList().GetSize(), 1u);
    // Neither a changed clip nor a second awaking replaces the bindings or links the clip again.
    walk.ClipWasModified(false);
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(controller.GetAnimationSetBindings(), bindings);
    EXPECT_EQ(walk.GetUserList().GetSize(), 1u);
}

// The stored form of a controller of one layer over machine 0 of one state without trees.
ByteWriter OneLayerController(uint32_t machineIndex)
{
    ByteWriter out = ControllerHead("Broken", 0);
    // The machine index is the second number; with one machine in the stream, 0 is the only index
    // that names one.
    out.UInt(1).UInt(machineIndex).UInt(0).UInt(0).UInt(0).UInt(0).UInt(0).UInt(0).Float(1.0f).Bool(true).Bool(false).Align();
    out.UInt(1).UInt(1);
    out.UInt(0).UInt(0).UInt(0).UInt(0).UInt(0).UInt(0).UInt(0).Float(1.0f).Float(0.0f).Bool(true).Bool(false).Bool(false).Align();
    out.UInt(0).UInt(0).UInt(1);
    out.UInt(0);
    for (int i = 0; i < 6; ++i)
        out.UInt(0);
    out.UInt(0).UInt(0);
    return out;
}

TEST_F(AnimatorControllerAsset, ABlockWithAnIndexOutsideItsArrayIsDroppedWithOneError)
{
    AnimatorController& sound = NewController();
    ReadAsset(sound, OneLayerController(0).Bytes());
    EXPECT_NE(sound.GetAsset(), nullptr);

    AnimatorController& controller = NewController();
    LogCapture log;
    ReadAsset(controller, OneLayerController(3).Bytes());
    EXPECT_EQ(log.Count("AnimatorController 'Broken'"), 1);
    EXPECT_EQ(controller.GetAsset(), nullptr);
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(controller.GetAnimationSetBindings(), nullptr);
}

TEST_F(AnimatorControllerAsset, AShortStreamOrAHugeStoredSizeNeitherCrashesNorKeepsABlock)
{
    std::vector<uint8_t> bytes = OneLayerController(0).Bytes();
    // The name takes 4 bytes of length, 6 characters and 2 of padding, so the size lies in bytes
    // 12 to 15. Lowest byte first, the four writes make it 0x7FFFFFFF.
    bytes[12] = 0xFF; // the stored size's top byte
    bytes[13] = 0xFF;
    bytes[14] = 0xFF;
    bytes[15] = 0x7F;
    AnimatorController& huge = NewController();
    ReadAsset(huge, bytes);
    // The size does not decide what is read: the records are all there, so the block is kept.
    EXPECT_NE(huge.GetAsset(), nullptr);

    // Forty bytes end inside the layer record: 16 for name and size, then the layer count and five
    // numbers of the layer.
    bytes.resize(40);
    AnimatorController& shortened = NewController();
    LogCapture log;
    ReadAsset(shortened, bytes);
    EXPECT_EQ(shortened.GetAsset(), nullptr);
}
}
