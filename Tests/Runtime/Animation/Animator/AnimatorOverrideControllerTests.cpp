/*
 * Tests a controller that wraps another one and swaps some of its clips. Pairs of original and
 * replacement are kept apart from the source: the effective clips are worked out from both, in the
 * source's order, and the pairs outlive a source that is removed or changed. Animators using the
 * override controller hear of changes to its pairs, its source or its clips by losing their
 * bindings, which the tests count through an object event. Further tests cover the stored form,
 * damaged streams and pairs that are used in place from a resource image.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "AnimatorTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Controllers/AnimatorOverrideController.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// Counts how often an Animator drops its bindings (object event 3).
struct UnbindCounter
{
    explicit UnbindCounter(Animator& animator) { animator.AddEvent(&Count, this); }
    static void Count(void* self, Object*, ObjectEventType eventType)
    {
        // Other object events reach this function as well and must not be counted.
        if (eventType == kObjectEventBindingsCleared)
            ++static_cast<UnbindCounter*>(self)->count;
    }
    int count = 0;
};

class AnimatorOverrideControllerTest : public AnimatorTest
{
protected:
    // A, B and C are the source's clips in this order. X is in no source at first, so its
    // appearance in a result means that a replacement took place.
    void SetUp() override
    {
        AnimatorTest::SetUp();
        a = &MakeClip("A");
        b = &MakeClip("B");
        c = &MakeClip("C");
        x = &MakeClip("X");
        source = &NewSource({a, b, c});
    }

    // Gives the controller a clip list and nothing else. Without a controller block it can resolve
    // names and clips but gives an Animator no bindings.
    AnimatorController& NewSource(std::initializer_list<AnimationClip*> clips)
    {
        AnimatorController& controller = static_cast<AnimatorController&>(
            Track(*Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault)));
        AnimationClipList list(kMemAnimation);
        for (AnimationClip* clip : clips)
            list.push_back(PPtr<AnimationClip>(clip));
        controller.SetAnimationClips(list);
        return controller;
    }
    // A null source is allowed and gives an override controller that is still empty, ready to be
    // read into.
    AnimatorOverrideController& NewOverride(RuntimeAnimatorController* controller)
    {
        AnimatorOverrideController& made = static_cast<AnimatorOverrideController&>(
            Track(*Object::Produce(ClassID(AnimatorOverrideController), 0, kMemBaseObject, kCreateObjectDefault)));
        made.SetController(controller);
        return made;
    }
    // An Animator on a fresh game object, bound (or not) to the controller.
    Animator& BoundAnimator(RuntimeAnimatorController& controller)
    {
        Animator& animator = AddAnimator(MakeGameObject("User"), &controller);
        // The result is ignored on purpose, since some callers pass a controller that cannot be
        // bound.
        animator.EnsureInitialized();
        return animator;
    }

    // Turns the references into plain pointers that can be compared. One that resolves to nothing
    // stays in the list as null, so the positions are kept.
    static std::vector<AnimationClip*> Resolve(const AnimationClipList& clips)
    {
        std::vector<AnimationClip*> resolved;
        for (const PPtr<AnimationClip>& clip : clips)
            resolved.push_back(clip);
        return resolved;
    }

    AnimationClip* a = nullptr;
    AnimationClip* b = nullptr;
    AnimationClip* c = nullptr;
    AnimationClip* x = nullptr;
    AnimatorController* source = nullptr;
};

TEST_F(AnimatorOverrideControllerTest, PairsReplaceTheSourcesClipsInItsOrder)
{
    // In the first row B is paired with X. In the second its pair has no replacement, so the
    // effective clip is B itself while the stored one is null.
    const struct
    {
        bool withReplacement;
        std::vector<AnimationClip*> clips, overrides;
        AnimationClip *effective, *stored;
    } cases[] = {
        {true, {a, x, c}, {a, x, c}, x, x},
        {false, {a, b, c}, {a, nullptr, c}, b, nullptr},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.withReplacement);
        AnimatorOverrideController& override = NewOverride(source);
        override.SetClipByName("B", test.withReplacement ? x : nullptr);
        EXPECT_EQ(test.clips, Resolve(override.GetAnimationClips()));
        EXPECT_EQ(test.overrides, Resolve(override.GetOverrideClips()));
        EXPECT_EQ((std::vector<AnimationClip*>{a, b, c}), Resolve(override.GetOriginalClips()));
        // The flag chooses between the effective clip, which falls back to the original, and the
        // replacement exactly as stored.
        EXPECT_EQ(test.effective, override.GetClipByName("B", true));
        EXPECT_EQ(test.stored, override.GetClipByName("B", false));
        EXPECT_EQ(test.effective, override.GetClip(b, true));
        // Names without a pair, and names no clip has, give nothing.
        EXPECT_EQ(nullptr, override.GetClipByName("A", true));
        EXPECT_EQ(nullptr, override.GetClipByName("b", true));
    }
}

TEST_F(AnimatorOverrideControllerTest, SettingAClipTwiceKeepsOnePairAndAnUnknownNameChangesNothing)
{
    AnimatorOverrideController& override = NewOverride(source);
    override.SetClipByName("C", x);
    // Setting by clip reaches the pair that was made by name, so X is replaced by A and no second
    // pair appears.
    override.SetClip(c, a);
    ASSERT_EQ(1u, override.GetClipOverrides().size());
    EXPECT_EQ(a, override.GetClipByName("C", false));

    Animator& animator = BoundAnimator(override);
    // The counter is attached after binding, so the unbinding that binding itself may cause is not
    // counted.
    UnbindCounter unbinds(animator);
    // Neither the unknown name nor the null clip creates a pair, and since nothing changed the
    // Animator keeps its bindings.
    override.SetClipByName("Nobody", x);
    override.SetClip(nullptr, x);
    EXPECT_EQ(0, unbinds.count);
    EXPECT_EQ(1u, override.GetClipOverrides().size());
    override.SetClipByName("A", x);
    EXPECT_EQ(1, unbinds.count);
}

TEST_F(AnimatorOverrideControllerTest, TheSameSourceAgainNotifiesNobodyAndAnotherDoes)
{
    AnimatorOverrideController& override = NewOverride(source);
    Animator& animator = BoundAnimator(override);
    UnbindCounter unbinds(animator);
    // Setting the source it already has is no change, so the Animator is spared a new binding.
    override.SetController(source);
    EXPECT_EQ(0, unbinds.count);
    override.SetController(&NewSource({x}));
    EXPECT_EQ(1, unbinds.count);
    EXPECT_EQ((std::vector<AnimationClip*>{x}), Resolve(override.GetAnimationClips()));
}

TEST_F(AnimatorOverrideControllerTest, ASourceLeadingBackHereIsRefusedWithAnError)
{
    // The chain runs from third to second to first to source.
    AnimatorOverrideController& first = NewOverride(source);
    AnimatorOverrideController& second = NewOverride(&first);
    AnimatorOverrideController& third = NewOverride(&second);
    // Giving the first any of the three would close a loop of one, two or three controllers.
    // Looking up clips through such a loop would never end.
    const struct
    {
        AnimatorOverrideController* target;
        RuntimeAnimatorController* controller;
    } cases[] = {{&first, &first}, {&first, &second}, {&first, &third}};
    for (const auto& test : cases)
    {
        // A fresh capture for each case keeps the count of errors at one.
        LogCapture log;
        test.target->SetController(test.controller);
        EXPECT_EQ(1, log.Count("leads back to this controller"));
        // A refused source leaves the previous one in place.
        EXPECT_EQ(source, test.target->GetController());
    }
    // The chain itself forwards the source's clips.
    EXPECT_EQ((std::vector<AnimationClip*>{a, b, c}), Resolve(third.GetAnimationClips()));
}

TEST_F(AnimatorOverrideControllerTest, WithoutASourceAnAnimatorGetsNoBindingsAndThePairsStay)
{
    // Unlike NewSource, this controller can be played, so its bindings tell whether the source was
    // found.
    AnimatorController& playable = MakeController();
    AnimationClip* const move = Resolve(playable.GetAnimationClips())[0];
    AnimatorOverrideController& override = NewOverride(&playable);
    AnimationClip& replacement = MakeClip("Replacement");
    override.SetClipByName(move->GetName(), &replacement);
    // The pair is made while the source is there, because its name is looked up among the source's
    // clips, and only then is the source removed.
    override.SetController(nullptr);

    Animator& animator = BoundAnimator(override);
    EXPECT_FALSE(animator.IsInitialized());
    EXPECT_EQ(nullptr, override.GetAnimationSetBindings());
    ASSERT_EQ(1u, override.GetClipOverrides().size());

    // A source without a block gives no bindings either and keeps the pairs too.
    override.SetController(&NewSource({move}));
    EXPECT_EQ(nullptr, override.GetAnimationSetBindings());
    EXPECT_EQ(1u, override.GetClipOverrides().size());

    // Back with the playable source, the old pair applies again without having been set anew.
    override.SetController(&playable);
    EXPECT_EQ(&replacement, override.GetClipByName(move->GetName(), false));
    EXPECT_NE(nullptr, override.GetAnimationSetBindings());
}

TEST_F(AnimatorOverrideControllerTest, AnAnimatorPlaysTheReplacementAndHearsItsSourceAndClipsChange)
{
    AnimatorController& playable = MakeController();
    AnimatorOverrideController& override = NewOverride(&playable);
    const AnimationClip* const move = Resolve(playable.GetAnimationClips())[0];
    // The replacement keeps the lamp on where the source's clip switches it off.
    AnimationClip& replacement = MakeClip("Lit");
    ReadClipBytes(replacement, CubeClip({{AnimatorTextHash("Cube/Lamp"), AnimatorTextHash("m_IsActive"), 0, 1, 0, 0}}, {1.0f}).Bytes());
    override.SetClipByName(move->GetName(), &replacement);

    Animator& animator = AddAnimator(*character, &override);
    // No explicit initialisation is needed: the update binds by itself and then applies the
    // replacement's value of 1 to the lamp.
    animator.Update(0.25f);
    EXPECT_TRUE(lamp->GetGameObject()->IsSelfActive());

    UnbindCounter unbinds(animator);
    // The clip tells its users, and the override controller passes the news on to its Animator,
    // which drops its bindings.
    replacement.NotifyObjectUsers(kOnDidModifyMotion);
    EXPECT_EQ(1, unbinds.count);
    EXPECT_FALSE(animator.IsInitialized());
    // Bound again so that the next message has bindings to clear.
    ASSERT_TRUE(animator.EnsureInitialized());
    unbinds.count = 0; // binding again drops the empty records first
    // The same path from the other end: the source's message reaches the Animator through the
    // override controller.
    playable.SendMessageToUsers(kOnDidModifyAnimatorController);
    EXPECT_EQ(1, unbinds.count);
    EXPECT_FALSE(animator.IsInitialized());

    // With its replacement gone, the source's clip plays again.
    DestroyNow(replacement);
    EXPECT_EQ(Resolve(playable.GetAnimationClips()), Resolve(override.GetAnimationClips()));
    animator.Update(0.25f);
    // The lamp going off shows that the update bound again to the source's clip, and that the list
    // was not the only thing to change.
    EXPECT_FALSE(lamp->GetGameObject()->IsSelfActive());
}

TEST_F(AnimatorOverrideControllerTest, DestroyingTheOverrideControllerUnbindsItsAnimatorsFirst)
{
    AnimatorController& playable = MakeController();
    AnimatorOverrideController& override = NewOverride(&playable);
    Animator& animator = AddAnimator(*character, &override);
    ASSERT_TRUE(animator.EnsureInitialized());
    DestroyNow(override);
    EXPECT_FALSE(animator.IsInitialized());
    // The override controller has also taken itself off the source's list of users, so the source
    // will not message a destroyed object.
    EXPECT_EQ(0u, playable.GetUserList().GetSize());
    // An update after that has no controller to play and must simply return.
    animator.Update(0.1f);
}

TEST_F(AnimatorOverrideControllerTest, TheStoredFormIsTheSourceThenThePairs)
{
    AnimatorOverrideController& override = NewOverride(source);
    override.SetName("Run");
    override.SetClipByName("B", x);
    // A pair without a replacement is still a pair and has to survive storing.
    override.SetClipByName("C", nullptr);
    const std::vector<uint8_t> bytes = WriteObject(override);
    // The reader starts without a source, so whatever it holds afterwards came from the stream.
    AnimatorOverrideController& read = NewOverride(nullptr);
    ReadObject(read, bytes);
    read.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_STREQ("Run", read.GetName());
    EXPECT_EQ(source, read.GetController());
    ASSERT_EQ(2u, read.GetClipOverrides().size());
    EXPECT_EQ(b, read.GetClipOverrides()[0].m_OriginalClip);
    EXPECT_EQ(x, read.GetClipOverrides()[0].m_OverrideClip);
    EXPECT_EQ(nullptr, (AnimationClip*)read.GetClipOverrides()[1].m_OverrideClip);
    // The hand-made stream: the name, the source, the pair count, four words per pair (each
    // reference written in memory as its instance ID and a path ID of 0).
    std::vector<uint8_t> fixture;
    AppendAlignedString(fixture, "Run");
    // The eleven words are two for the source, one for the count and four for each of the two
    // pairs. C has no replacement, so its pair ends in two zeros.
    for (const int32_t word : {source->GetInstanceID(), 0, 2, b->GetInstanceID(), 0, x->GetInstanceID(), 0, c->GetInstanceID(), 0, 0, 0})
        AppendInt(fixture, word);
    EXPECT_EQ(fixture, bytes);
    // The users are the written and the read controller; the second has joined the list through
    // loading.
    EXPECT_EQ(2u, source->GetUserList().GetSize());
}
TEST_F(AnimatorOverrideControllerTest, ADamagedStreamLeavesNoPairsAndASourceOfAnotherClassResolvesToNone)
{
    std::vector<uint8_t> bytes;
    AppendAlignedString(bytes, "Bad");
    // Two faults in one stream: the source refers to an animation clip, and the count claims
    // 0x7FFFFFFF pairs where only two words follow. The count must be rejected and not used to
    // reserve memory.
    for (const int32_t word : {a->GetInstanceID(), 0, 0x7FFFFFFF, b->GetInstanceID(), 0})
        AppendInt(bytes, word);
    AnimatorOverrideController& read = NewOverride(nullptr);
    LogCapture log;
    ReadObject(read, bytes);
    read.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(log.Text().empty());
    EXPECT_EQ(nullptr, read.GetController());
    EXPECT_TRUE(read.GetClipOverrides().empty());
    EXPECT_TRUE(read.GetAnimationClips().empty());
    EXPECT_EQ(nullptr, read.GetAnimationSetBindings());
}
TEST_F(AnimatorOverrideControllerTest, PairsInAResourceImageAreReferredToInPlaceAndKeptWithoutASource)
{
    // Eight bytes of padding, then two pairs in their in-memory form.
    std::vector<uint8_t> image(8, 0);
    // In memory a reference is a bare instance ID without a path ID, so a pair takes 8 bytes. B is
    // paired with X, and C with nothing.
    for (const int32_t id : {b->GetInstanceID(), x->GetInstanceID(), c->GetInstanceID(), 0})
        AppendInt(image, id);
    const std::string path = testing::TempDir() + "override_controller_pairs.resource";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the image opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    ResourceImage resource(path.c_str(), false);
    ResourceImageGroup group;
    group.images[kResourceImageStreamed] = &resource;

    std::vector<uint8_t> stream;
    AppendAlignedString(stream, "Imaged");
    // An empty source takes two words, then comes the count of 2 and, in place of the pairs, their
    // offset 8 in the image.
    for (const int32_t word : {0, 0, 2, 8})
        AppendInt(stream, word);
    AnimatorOverrideController& read = NewOverride(nullptr);
    ReadBytesWith(stream, [&](StreamedBinaryRead& transfer) {
        // The reader needs the image before the transfer starts, because the offset means nothing
        // without it.
        transfer.GetCachedReader().SetResourceImageGroup(group);
        transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
        read.Transfer(transfer);
    });
    read.AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_EQ(2u, read.GetClipOverrides().size());
    // Equal addresses prove that the pairs were not copied. The image must therefore stay open for
    // as long as they are used from it.
    EXPECT_EQ(resource.GetData() + 8, reinterpret_cast<const uint8_t*>(read.GetClipOverrides().data()));
    // Without a source nothing is built and the pairs stay; a source finds them.
    EXPECT_EQ(nullptr, read.GetAnimationSetBindings());
    EXPECT_EQ(2u, read.GetClipOverrides().size());
    read.SetController(source);
    EXPECT_EQ((std::vector<AnimationClip*>{a, x, c}), Resolve(read.GetAnimationClips()));
    EXPECT_EQ((std::vector<AnimationClip*>{a, x, nullptr}), Resolve(read.GetOverrideClips()));
    // A new pair moves them into memory of their own.
    read.SetClipByName("A", x);
    EXPECT_EQ(3u, read.GetClipOverrides().size());
    EXPECT_EQ((std::vector<AnimationClip*>{x, x, c}), Resolve(read.GetAnimationClips()));
    read.SetController(nullptr);
    std::remove(path.c_str());
}
}

namespace
{
// Two of the source's clips share a name: a name finds only the first of them, and setting or
// reading by the second clip goes through its name to the first as well, so the second plays on
// as it is.
TEST_F(AnimatorOverrideControllerTest, OfTwoSourceClipsOfOneNameOnlyTheFirstCanBeReplaced)
{
    AnimationClip& second = MakeClip("B");
    AnimatorController& twice = NewSource({a, b, &second});
    AnimatorOverrideController& override = NewOverride(&twice);
    // The search follows the source's order and stops at the first match, which is the fixture's
    // B.
    EXPECT_EQ(b, override.FindOriginalClipByName("B"));
    override.SetClipByName("B", x);
    EXPECT_EQ((std::vector<AnimationClip*>{a, x, &second}), Resolve(override.GetAnimationClips()));
    // The second clip is turned into its name "B", which leads to the first clip's pair. That pair
    // changes from X to C and the second clip stays as it is.
    override.SetClip(&second, c);
    ASSERT_EQ(1u, override.GetClipOverrides().size());
    EXPECT_EQ(b, static_cast<AnimationClip*>(override.GetClipOverrides()[0].m_OriginalClip));
    EXPECT_EQ((std::vector<AnimationClip*>{a, c, &second}), Resolve(override.GetAnimationClips()));
    // Reading takes the same way through the name, so asking for the second clip returns the first
    // one's replacement, although the list above still plays the second itself.
    EXPECT_EQ(c, override.GetClip(&second, true));
    EXPECT_EQ(c, override.GetClipByName("B", false));
}
}
