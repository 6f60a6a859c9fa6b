#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/UserList.h"
#include "Tests/Runtime/Animation/Controller/ClipControllerBuilder.h"

// A user of controllers and motions, registered as AnimatorOverrideController (221): it links
// itself into a controller's user list or a motion's, and records every
// "OnDidModifyAnimatorController" and "OnDidModifyMotion" it receives, with whether the
// controller it uses still had its block at that moment.
class ControllerTestUser : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int kClassID = ClassID(AnimatorOverrideController);
    ControllerTestUser(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), node(this) {}
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    void Use(RuntimeAnimatorController& controller)
    {
        used = &controller;
        node.TargetList(controller.GetUserList());
    }

    struct Received
    {
        int receiver;
        std::string message;
        bool hadAsset;
    };

    UserListNode node;
    RuntimeAnimatorController* used = nullptr;
    static std::vector<Received> s_Received;
};

// Controllers, clips and users made from code, destroyed through the object model with the
// fixture unless a test destroys them first.
class ControllerTest : public testing::Test
{
protected:
    ControllerTest();
    ~ControllerTest() override;

    AnimatorController& NewController(const char* name = "Controller");
    ControllerTestUser& NewUser(RuntimeAnimatorController& controller);
    // A clip read from the stored form (with its muscle clip).
    AnimationClip& NewClip(const struct StoredClip& stored);
    AnimationClip& NewPlainClip(const char* name = "Clip");
    void Destroy(Object& object);

private:
    std::vector<Object*> m_Objects;
};

// A clip list of the clips (null: an empty reference).
AnimationClipList Clips(std::initializer_list<AnimationClip*> clips);

// Binary write and read of an object through memory.
std::vector<uint8_t> WriteAsset(Object& object);
void ReadAsset(Object& object, const std::vector<uint8_t>& bytes);
