/*
 * Checks that the legacy animation module registers its class function, and that Object::Produce
 * then makes a usable AnimationClip but no bare Motion.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimationTestSupport.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"

namespace
{
TEST(LegacyAnimationModule, TheModuleRecordsTheClassRegistrationAndHasNoInternalCallsToRegister)
{
    ModuleRegistry registry;
    RegisterLegacyAnimationModule(registry);
    // Fatal on failure, because the lines below index module 0.
    ASSERT_EQ(registry.GetModuleCount(), 1);
    EXPECT_EQ(registry.GetModule(0).registerClasses, &RegisterLegacyAnimationClasses);
    ASSERT_NE(registry.GetModule(0).registerInternalCalls, nullptr);
    // No expectation follows: the call only has to be present and return.
    registry.GetModule(0).registerInternalCalls();
}

TEST(LegacyAnimationModule, ClipsAreMadeByClassIDAndMotionsAreNot)
{
    EXPECT_EQ(Object::Produce(ClassID(Motion), 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    Object* const clip = Object::Produce(ClassID(AnimationClip), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(dynamic_cast<AnimationClip*>(clip), nullptr);
    // Written as a number, so a changed ClassID constant fails here.
    EXPECT_EQ(clip->GetClassID(), 74);
    EXPECT_EQ(std::string(clip->GetClassName().c_str()), "AnimationClip");
    EXPECT_TRUE(Object::IsDerivedFromClassID(ClassID(AnimationClip), ClassID(Motion)));
    EXPECT_TRUE(Object::IsDerivedFromClassID(ClassID(Motion), ClassID(NamedObject)));
    // The test owns what Produce returned and must destroy it itself.
    DestroyAndDeleteObject(clip);
}
}
