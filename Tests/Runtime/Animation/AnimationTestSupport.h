#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/UserList.h"
#include "StoredClip.h"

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

// Clips, users and the animation states playing the clips, made from code; the states go with
// the fixture, then the clips and users, destroyed through the object model.
class AnimationClipTest : public testing::Test
{
protected:
    AnimationClipTest();
    ~AnimationClipTest() override;

    AnimationClip& NewClip(const char* name = "Clip");
    TestMotionUser& NewUser(Motion& motion);
    // A legacy animation state playing the clip, its dirty bits taken.
    AnimationState& NewState(AnimationClip& clip);
    // Destroys a clip made by NewClip before the fixture ends.
    void DestroyClip(AnimationClip& clip);

private:
    std::vector<Object*> m_Objects;
    std::vector<std::unique_ptr<AnimationState>> m_States;
};

// Binary write and read of a clip through memory.
std::vector<uint8_t> WriteClip(AnimationClip& clip);
void ReadClip(AnimationClip& clip, const std::vector<uint8_t>& bytes);
