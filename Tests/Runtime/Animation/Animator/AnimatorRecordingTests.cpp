/*
 * Tests how an animator's memory is packed into one block, and how recording, playback and
 * rewinding use it. Recording captures a frame at each forward update; after StopRecording and
 * StartPlayback, SetPlaybackTime chooses a recorded frame and the next update shows it. A negative
 * speed while recording steps back through the frames instead. The tests compare cube positions,
 * state times, parameter values and raw bytes, and check that misuse leaves the mode alone and
 * warns when warnings are on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AnimatorTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Animator/AnimatorMemoryPacking.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Memory/VelmoroAllocator.h"

namespace
{
// Packs into a temporary buffer and returns just the packed bytes. The result is meant for
// comparing, as a vector's storage need not have the alignment the block was packed at.
std::vector<uint8_t> Pack(const velmoro::AnimatorInstance& memory)
{
    std::vector<uint8_t> bytes(GetPackedAnimatorMemorySize(memory) + 16);
    // Moves forward to the next address divisible by 16, for which the 16 extra bytes leave room.
    // A remainder of 8 gives an offset of 8; a remainder of 0 would give 16, which the outer
    // modulo turns into 0.
    void* const place = bytes.data() + ((16 - reinterpret_cast<uintptr_t>(bytes.data()) % 16) % 16);
    PackAnimatorMemoryInto(memory, place);
    return std::vector<uint8_t>(static_cast<uint8_t*>(place), static_cast<uint8_t*>(place) + GetPackedAnimatorMemorySize(memory));
}

class AnimatorRecordingTest : public AnimatorTest
{
protected:
    Animator& PlayingAnimator()
    {
        Animator& animator = AddAnimator(*character, &MakeController());
        EXPECT_TRUE(animator.EnsureInitialized());
        return animator;
    }
    // Records `frames` updates of 0.1 s and the cube's position after each.
    std::vector<Vector3f> Record(Animator& animator, int frames)
    {
        // A frame count of zero lets the recording grow with the number of updates. The first
        // captured frame has time 0, so positions[i] belongs to recorded time i * 0.1 although i +
        // 1 updates have run by then.
        animator.GetRecording().StartRecording(0);
        std::vector<Vector3f> positions;
        for (int i = 0; i < frames; ++i)
        {
            animator.Update(0.1f);
            positions.push_back(cube->GetLocalPosition());
        }
        return positions;
    }
};

TEST_F(AnimatorRecordingTest, PackedMemoryIsOneRelocatableBlockThatPacksToTheSameBytes)
{
    Animator& animator = PlayingAnimator();
    // Moves the state machine off its start, so that the packed block carries a state time worth
    // comparing.
    animator.Update(0.3f);
    const velmoro::AnimatorInstance& memory = *animator.GetMemory();
    const std::vector<uint8_t> first = Pack(memory);
    // Bytes are compared, so any padding inside the block has to be the same from one packing to
    // the next.
    EXPECT_EQ(first, Pack(memory));
    // A byte copy of the block at another address packs to the same bytes again.
    alignas(16) static uint8_t moved[1 << 16];
    // A fatal check, because the copy below would otherwise run past the static buffer.
    ASSERT_LE(first.size(), sizeof(moved));
    std::memcpy(moved, first.data(), first.size());
    // The copied bytes are used as an instance without any fixing up. This works only while
    // references inside the block are relative to their own place; absolute pointers would still
    // lead into the first buffer.
    const velmoro::AnimatorInstance& copy = *reinterpret_cast<const velmoro::AnimatorInstance*>(moved);
    EXPECT_EQ(first, Pack(copy));
    EXPECT_EQ(GetAnimatorMemoryLayout(memory), GetAnimatorMemoryLayout(copy));
    const velmoro::ControllerInstance& controller = *copy.controllerInstance;
    EXPECT_EQ(memory.controllerInstance->stateMachineCount, controller.stateMachineCount);
    EXPECT_EQ(memory.controllerInstance->stateMachines[0]->states[0]->time, controller.stateMachines[0]->states[0]->time);
    // Every reference leads forward inside the block.
    const uint8_t* const target = reinterpret_cast<const uint8_t*>(controller.layers.Get());
    // Strictly greater than the start, since the instance itself occupies the beginning of the
    // block.
    EXPECT_GT(target, moved);
    EXPECT_LT(target, moved + first.size());

    // Memory without a controller is the instance alone.
    velmoro::memory::VelmoroAllocator heap(kMemAnimation);
    size_t size = 0;
    // Here the packing function allocates the block from the given heap and reports its size, and
    // the caller has to return it to the same heap.
    velmoro::AnimatorInstance* const bare = PackAnimatorMemory(velmoro::AnimatorInstance(), heap, size);
    EXPECT_EQ(sizeof(velmoro::AnimatorInstance), size);
    heap.Deallocate(bare);
}

TEST_F(AnimatorRecordingTest, AfterPackingTheStagesWorkOnTheBlockAndPlayAsBefore)
{
    Animator& animator = PlayingAnimator();
    Tamso::GameObject& other = MakeGameObject("Character");
    Transform& otherCube = MakeChild(*other.GetTransform(), "Cube");
    MakeChild(otherCube, "Lamp");
    // A second character with the same child names and the same controller serves as the
    // reference. It is never packed, so any difference between the two cubes comes from the
    // packing.
    Animator& unpacked = AddAnimator(other, animator.GetRuntimeAnimatorController());
    animator.PackMemory();
    const size_t size = animator.GetContiguousMemorySize();
    ASSERT_NE(0u, size);
    const uint8_t* const block = reinterpret_cast<const uint8_t*>(animator.GetMemory());
    const uint8_t* const controller = reinterpret_cast<const uint8_t*>(animator.GetMemory()->controllerInstance.Get());
    EXPECT_TRUE(controller > block && controller < block + size);
    // Packing again must keep the existing block, as a new one would invalidate the pointers taken
    // above.
    animator.PackMemory();
    EXPECT_EQ(block, reinterpret_cast<const uint8_t*>(animator.GetMemory()));
    for (int i = 0; i < 3; ++i)
    {
        animator.Update(0.2f);
        unpacked.Update(0.2f);
        EXPECT_EQ(otherCube.GetLocalPosition(), cube->GetLocalPosition());
    }
}

TEST_F(AnimatorRecordingTest, EachMisuseWarnsOnceAndOnlyWithLogWarnings)
{
    // Each entry pairs a warning with the calls that provoke it. The lambdas also check that a
    // refused call has no effect: the mode stays what it was, and a playback time asked for
    // outside playback is -1.
    const struct
    {
        const char* text;
        std::function<void(Animator&)> misuse;
    } cases[] = {
        {"Can't call StartRecording while in playback mode. You must call StopPlayback.",
         [](Animator& a) {
             a.GetRecording().StartPlayback();
             a.GetRecording().StartRecording(10);
             EXPECT_EQ(AnimatorRecording::kRecorderPlayback, a.GetRecording().GetRecorderMode());
         }},
        {"Can't call StartPlayback while in record mode. You must call StopRecording.",
         [](Animator& a) {
             a.GetRecording().StartRecording(10);
             a.GetRecording().StartPlayback();
             EXPECT_EQ(AnimatorRecording::kRecorderRecord, a.GetRecording().GetRecorderMode());
         }},
        {"Can't call GetPlaybackTime while not in playback mode. You must call StartPlayback before.",
         [](Animator& a) { EXPECT_EQ(-1.0f, a.GetRecording().GetPlaybackTime()); }},
        {"Can't call SetPlaybackTime while not in playback mode. You must call StartPlayback before.",
         [](Animator& a) { a.GetRecording().SetPlaybackTime(0.5f); }},
        {"Can't playback from recorder, no recorded data found",
         [](Animator& a) {
             // Playback may be entered with nothing recorded. Only choosing a time then warns, and
             // the playback time remains 0.
             a.GetRecording().StartPlayback();
             a.GetRecording().SetPlaybackTime(0.5f);
             EXPECT_EQ(0.0f, a.GetRecording().GetPlaybackTime());
         }},
    };
    for (const bool logWarnings : {true, false})
    {
        for (const auto& test : cases)
        {
            SCOPED_TRACE(test.text);
            // A new animator for each case, because several misuses leave theirs in record or
            // playback mode, which would change the outcome of the next.
            Animator& animator = AddAnimator(MakeGameObject("User"), &MakeController());
            animator.SetLogWarnings(logWarnings);
            LogCapture log;
            test.misuse(animator);
            EXPECT_EQ(logWarnings ? 1 : 0, log.Count(test.text));
            // Counting all the messages as well shows that no other warning accompanies the
            // expected one.
            EXPECT_EQ(logWarnings ? 1u : 0u, log.Levels().size());
        }
    }
}

TEST_F(AnimatorRecordingTest, StartRecordingDuringPlaybackStillPacksTheMemory)
{
    Animator& animator = PlayingAnimator();
    animator.GetRecording().StartPlayback();
    EXPECT_EQ(0u, animator.GetContiguousMemorySize());
    // The mode change is refused, but the packing takes place before or regardless of that
    // refusal, so the size is no longer 0.
    animator.GetRecording().StartRecording(10);
    EXPECT_NE(0u, animator.GetContiguousMemorySize());
}

TEST_F(AnimatorRecordingTest, PlaybackShowsTheRecordedFrameAndHoldsItWithoutANewTime)
{
    Animator& animator = PlayingAnimator();
    const std::vector<Vector3f> recorded = Record(animator, 5);
    // Five updates of 0.1 s end at 0.4 and not 0.5, as the first frame has time 0.
    EXPECT_NEAR(0.4f, animator.GetRecording().GetRecorderStopTime(), 1e-6f);
    animator.GetRecording().StopRecording();
    animator.GetRecording().StartPlayback();
    // The times jump forwards and backwards, so a frame must not depend on the one shown before
    // it.
    const struct
    {
        float time;
        int frame;
    } cases[] = {{0.2f, 2}, {0.0f, 0}, {0.4f, 4}, {0.15f, 1}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.time);
        animator.GetRecording().SetPlaybackTime(test.time);
        EXPECT_EQ(test.time, animator.GetRecording().GetPlaybackTime());
        animator.Update(0.1f);
        const Vector3f shown = cube->GetLocalPosition();
        // Exact comparison is intended. The rows 0.2, 0 and 0.4 lie on a frame and must show its
        // recorded position; 0.15 with frame 1 compares against 0.1 and fails, so that row checks
        // only that the pose is held.
        if (test.time == float(test.frame) * 0.1f)
        {
            EXPECT_EQ(recorded[test.frame], shown);
        }
        // No new time was set, so this update must show the same pose again in spite of its delta
        // of 0.1.
        animator.Update(0.1f);
        EXPECT_EQ(shown, cube->GetLocalPosition());
    }
    // Between two frames the earlier one is advanced by the difference.
    animator.GetRecording().SetPlaybackTime(0.15f);
    animator.Update(0.0f);
    const Vector3f between = cube->GetLocalPosition();
    EXPECT_NE(recorded[1], between);
    EXPECT_NE(recorded[2], between);
}

TEST_F(AnimatorRecordingTest, PlaybackPastTheEndWarnsAndAdvancesFromTheLastFrame)
{
    Animator& animator = PlayingAnimator();
    Record(animator, 7);
    // The same recording cut after five frames, played past its end by two frames' time.
    Animator& shorter = AddAnimator(MakeGameObject("User"), animator.GetRuntimeAnimatorController());
    // These five frames end at 0.4. Asking for 0.6 takes the last one and advances it by 0.2,
    // which matches the other animator after its seven updates.
    shorter.GetRecording().StartRecording(5);
    for (int i = 0; i < 5; ++i)
        shorter.Update(0.1f);
    shorter.GetRecording().StopRecording();
    shorter.GetRecording().StartPlayback();
    LogCapture log;
    // The warning comes from setting the time, before any update, and playback still goes on from
    // the last frame.
    shorter.GetRecording().SetPlaybackTime(0.6f);
    EXPECT_EQ(1, log.Count("Animator Recorder does not have recorded data at given time, Animator will update based on current "
                           "AnimatorParameters"));
    shorter.Update(0.0f);
    const velmoro::ControllerInstance& played = *shorter.GetMemory()->controllerInstance;
    const velmoro::ControllerInstance& live = *animator.GetMemory()->controllerInstance;
    // A tolerance is needed because one advance of 0.2 rounds differently from two of 0.1.
    EXPECT_NEAR(live.stateMachines[0]->states[0]->time, played.stateMachines[0]->states[0]->time, 1e-5f);
}

TEST_F(AnimatorRecordingTest, RecordingWithANegativeSpeedRewindsThroughTheFramesUntilTheFirst)
{
    Animator& animator = PlayingAnimator();
    const std::vector<Vector3f> recorded = Record(animator, 5);
    animator.SetSpeed(-1.0f);
    // After recording, the cursor rests on frame 4 at 0.4, so the first backward update lands on
    // frame 3. The stop time stays at 0.4 throughout, which shows that rewinding neither captures
    // nor discards frames.
    for (int frame = 3; frame >= 0; --frame)
    {
        SCOPED_TRACE(frame);
        LogCapture log;
        animator.Update(0.1f);
        EXPECT_EQ(0u, log.Levels().size());
        EXPECT_NEAR(float(frame) * 0.1f, animator.GetRecording().GetRecorder().GetCurrentFrameTime(), 1e-6f);
        EXPECT_NEAR(0.4f, animator.GetRecording().GetRecorderStopTime(), 1e-6f);
    }
    // At the first frame the cursor stays at 0 and the warning is repeated with each further
    // update.
    for (int step = 0; step < 2; ++step)
    {
        LogCapture log;
        animator.Update(0.1f);
        EXPECT_EQ(1, log.Count("Cannot rewind Animator Recorder anymore. No more recorded data"));
        EXPECT_EQ(0.0f, animator.GetRecording().GetRecorder().GetCurrentFrameTime());
    }
    EXPECT_EQ(size_t(5), animator.GetRecording().GetRecorder().GetFrameCount());
}
TEST_F(AnimatorRecordingTest, PlaybackPlacesTheFramesParametersAndLocksTheSettersInTheBlock)
{
    const uint32_t speed = AnimatorTextHash("Speed");
    AnimatorController& controller = MakeController(CubeClip(), false);
    // Replaces the controller's asset with one that has the Speed parameter, and does so before
    // the controller is awakened and given to an animator.
    controller.SetAsset(BuildClipController(controller.GetAllocator(), {1}, {speed}), 0);
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    Animator& animator = AddAnimator(*character, &controller);
    animator.GetRecording().StartRecording(0);
    // The value is set before the update that captures it, so frame 0 holds 1, frame 1 holds 2 and
    // frame 2 holds 3.
    for (const float value : {1.0f, 2.0f, 3.0f})
    {
        ASSERT_EQ(kParameterOk, animator.GetParameters().SetFloat(speed, value));
        animator.Update(0.1f);
    }
    // Rewinding refuses writes as playback does, silently.
    animator.SetSpeed(-1.0f);
    LogCapture log;
    EXPECT_EQ(kParameterLockedByRecorder, animator.GetParameters().SetFloat(speed, 7.0f));
    // A positive speed ends the rewinding, so the refusal checked after StartPlayback comes from
    // playback alone.
    animator.SetSpeed(1.0f);
    animator.GetRecording().StopRecording();
    animator.GetRecording().StartPlayback();
    EXPECT_EQ(kParameterLockedByRecorder, animator.GetParameters().SetFloat(speed, 7.0f));
    EXPECT_TRUE(log.Text().empty());
    for (const int frame : {1, 0, 2})
    {
        SCOPED_TRACE(frame);
        // The extra 0.01 keeps the time just past the frame, so rounding cannot select the one
        // before it. Frame 1 is asked for at 0.11 and gives the value 2.
        animator.GetRecording().SetPlaybackTime(float(frame) * 0.1f + 0.01f);
        float value = 0.0f;
        // Read before any update: setting the playback time is enough to put the frame's
        // parameters in place, and reading stays allowed while writing is locked.
        EXPECT_EQ(kParameterOk, animator.GetParameters().GetFloat(speed, value));
        EXPECT_EQ(float(frame + 1), value);
        // The placed frame is the memory: its controller records lie in the one block.
        const uint8_t* const block = reinterpret_cast<const uint8_t*>(animator.GetMemory());
        const uint8_t* const records = reinterpret_cast<const uint8_t*>(animator.GetMemory()->controllerInstance.Get());
        EXPECT_TRUE(records > block && records < block + animator.GetContiguousMemorySize());
        animator.Update(0.0f);
    }
}
}
