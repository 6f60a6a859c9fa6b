#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/UserList.h"

// A user of motions, registered as AnimatorController (91): it records the "OnDidModifyMotion"
// messages it receives, by its instance ID, in one list shared by all users.
class TestMotionUser : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int kClassID = ClassID(AnimatorController);
    TestMotionUser(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), node(this) {}
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    void Use(Motion& motion) { node.TargetList(motion.GetUserList()); }

    UserListNode node;
    // The receivers of "OnDidModifyMotion", in order.
    static std::vector<int> s_Notified;
};

// Clips and users made from code, destroyed through the object model with the fixture. The
// clip-modified callback records its calls while a test runs.
class AnimationClipTest : public testing::Test
{
protected:
    struct CallbackCall
    {
        AnimationClip* clip;
        AnimationClip::StateList* states;
    };

    AnimationClipTest();
    ~AnimationClipTest() override;

    AnimationClip& NewClip(const char* name = "Clip");
    TestMotionUser& NewUser(Motion& motion);
    // Destroys a clip made by NewClip before the fixture ends.
    void DestroyClip(AnimationClip& clip);

    static std::vector<CallbackCall> s_Callbacks;

private:
    static void RecordCallback(AnimationClip* clip, AnimationClip::StateList& states);

    std::vector<Object*> m_Objects;
};

// Binary write and read of a clip through memory.
std::vector<uint8_t> WriteClip(AnimationClip& clip);
void ReadClip(AnimationClip& clip, const std::vector<uint8_t>& bytes);

// A clip in its stored form, written field by field as the file format lays it out: a humanoid
// clip with one curve of each kind, two events and a muscle clip with two streamed curves, one
// dense and one constant curve, a binding per curve, four curve slots, and two generic
// bindings with one object of the object table.
struct StoredClip
{
    std::string name = "Walk";
    int32_t animationType = 3;
    uint32_t muscleClipSize = 4096;
    // The stored counts of the goal array and the index array, and the elements after the
    // index array's capacity (their stored values 7).
    uint32_t goalCount = 4;
    uint32_t indexCount = 134;
    // Words of the key stream: two frames of keys and the closing frame.
    std::vector<uint32_t> streamWords;
    uint32_t streamedCurveCount = 2;
    int32_t denseFrameCount = 2;
    std::vector<float> denseSamples = {0.25f, 0.75f};
    uint32_t deltaCount = 4;

    StoredClip();
    std::vector<uint8_t> Bytes() const;
};
