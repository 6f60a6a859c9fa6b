/*
 * Checks how the binding registry turns a curve's path, class, hashed attribute and custom type
 * into a CurveTarget on a component, and which curves it refuses. Several tests bind a curve
 * against a transform, compare the returned value kind, then write through the target and look at
 * the component itself. The registry is shared between tests, so a class table made in one may
 * still be there in the next, and the last test, which destroys the registry, has to put its
 * custom bindings back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/AnimationClipBindingConstant.h"
#include "Runtime/Animation/Bindings/CurveTarget.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Seam.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"

namespace
{
uint32_t NameHash(const char* text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text, std::strlen(text)));
}

GenericBinding Curve(uint32_t path, uint16_t classID, const char* attribute, uint8_t customType = 0)
{
    GenericBinding binding;
    binding.path = path;
    binding.classID = classID;
    binding.attribute = NameHash(attribute);
    binding.customType = customType;
    return binding;
}

class AnimationBindingRegistryTest : public LegacyAnimationTest
{
protected:
    AnimationBindingRegistry& Registry()
    {
        AnimationBindingRegistry* const registry = GetAnimatorBindingRegistry();
        EXPECT_NE(registry, nullptr);
        // The getter and the seam must lead to the same registry; the last test expects both to
        // give null once it is destroyed.
        EXPECT_EQ(static_cast<IAnimationBindingRegistry*>(registry), Seams::Get<IAnimationBindingRegistry>());
        return *registry;
    }
};

TEST_F(AnimationBindingRegistryTest, AChildsActiveFlagBindsAsKindSevenAndTheRootsStaysUnbound)
{
    Tamso::GameObject& root = MakeGameObject("Root");
    Transform& child = MakeChild(*root.GetTransform(), "Child");
    CurveTarget target;
    EXPECT_EQ(Registry().BindFloatCurve(Curve(7, 1, "m_IsActive"), child, target), kBoundValueBool);
    EXPECT_EQ(target.kind, CurveTargetKind::GameObjectActive);
    EXPECT_EQ(target.object, child.GetGameObject());
    // A value this close to zero counts as off. The read then gives 0, not 0.0005, because it
    // comes from the flag and not from the value last written.
    WriteCurveTargetFloat(target, 0.0005f);
    EXPECT_FALSE(child.GetGameObject()->IsSelfActive());
    EXPECT_EQ(ReadCurveTargetFloat(target), 0.0f);
    WriteCurveTargetFloat(target, 1.0f);
    EXPECT_TRUE(child.GetGameObject()->IsSelfActive());

    CurveTarget own;
    // With path 0 and the root's own transform, the attribute that bound above under path 7 gives
    // nothing.
    EXPECT_EQ(Registry().BindFloatCurve(Curve(0, 1, "m_IsActive"), *root.GetTransform(), own), kBoundNothing);
    EXPECT_FALSE(own.IsBound());
}

TEST_F(AnimationBindingRegistryTest, ANestedFloatBindsByItsDottedPathAndItsStructGivesNothing)
{
    Tamso::GameObject& gameObject = MakeGameObject("Box");
    Transform& transform = *gameObject.GetTransform();
    transform.SetLocalPosition(Vector3f(1, 2, 3));
    CurveTarget target;
    EXPECT_EQ(Registry().BindFloatCurve(Curve(0, 4, "m_LocalPosition.z"), transform, target), kBoundValueFloat);
    EXPECT_EQ(target.kind, CurveTargetKind::Float);
    EXPECT_EQ(target.object, &transform);
    EXPECT_EQ(ReadCurveTargetFloat(target), 3.0f);
    WriteCurveTargetFloat(target, 0.25f);
    EXPECT_EQ(ReadCurveTargetFloat(target), 0.25f);

    CurveTarget whole;
    EXPECT_EQ(Registry().BindFloatCurve(Curve(0, 4, "m_LocalPosition"), transform, whole), kBoundNothing);
    EXPECT_FALSE(whole.IsBound());
}

TEST_F(AnimationBindingRegistryTest, AByteBindsAsABooleanOnlyWithTheIntegerAsBoolFlag)
{
    Tamso::GameObject& gameObject = MakeGameObject("Fields");
    AnimatedFields& fields = AddComponent<AnimatedFields>(gameObject);
    Transform& transform = *gameObject.GetTransform();
    CurveTarget flagged;
    EXPECT_EQ(Registry().BindFloatCurve(Curve(0, AnimatedFields::kClassID, "byteAsBool"), transform, flagged), kBoundValueBool);
    EXPECT_EQ(flagged.kind, CurveTargetKind::Bool);
    CurveTarget plain;
    EXPECT_EQ(Registry().BindFloatCurve(Curve(0, AnimatedFields::kClassID, "plainByte"), transform, plain), kBoundNothing);
    CurveTarget integer;
    EXPECT_EQ(Registry().BindFloatCurve(Curve(0, AnimatedFields::kClassID, "count"), transform, integer), kBoundNothing);

    CurveTarget flag;
    ASSERT_EQ(Registry().BindFloatCurve(Curve(0, AnimatedFields::kClassID, "flag"), transform, flag), kBoundValueBool);
    WriteCurveTargetFloat(flag, 0.0005f);
    EXPECT_FALSE(fields.flag);
    // A negative value can set the flag too: -0.002 turns it on where 0.0005 left it off, so the
    // cut lies between those two distances from zero. The read gives 1, not -0.002.
    WriteCurveTargetFloat(flag, -0.002f);
    EXPECT_TRUE(fields.flag);
    EXPECT_EQ(ReadCurveTargetFloat(flag), 1.0f);
}

TEST_F(AnimationBindingRegistryTest, OneTableServesEveryComponentOfAClass)
{
    Tamso::GameObject& first = MakeGameObject("First");
    Tamso::GameObject& second = MakeGameObject("Second");
    AddComponent<AnimatedFields>(first);
    AnimatedFields& fields = AddComponent<AnimatedFields>(second);
    const int tables = Registry().GetClassTableCount();
    CurveTarget a;
    CurveTarget b;
    Registry().BindFloatCurve(Curve(0, AnimatedFields::kClassID, "speed"), *first.GetTransform(), a);
    const int afterFirst = Registry().GetClassTableCount();
    // The limit is loose because an earlier test may already have made this class's table, so the
    // count grows by 0 or 1. The second bind is held to an exact count and must add none.
    EXPECT_LE(afterFirst, tables + 1);
    ASSERT_EQ(Registry().BindFloatCurve(Curve(0, AnimatedFields::kClassID, "speed"), *second.GetTransform(), b), kBoundValueFloat);
    EXPECT_EQ(Registry().GetClassTableCount(), afterFirst);
    // The table is shared but the target is not: 3.5 written through b must land in the second
    // object's component.
    WriteCurveTargetFloat(b, 3.5f);
    EXPECT_EQ(fields.speed, 3.5f);
}

struct UnboundCase
{
    const char* name;
    GenericBinding binding;
};

class AnimationBindingRegistryUnbound : public AnimationBindingRegistryTest, public testing::WithParamInterface<UnboundCase>
{
};

TEST_P(AnimationBindingRegistryUnbound, StaysUnbound)
{
    Tamso::GameObject& gameObject = MakeGameObject("Fields");
    AddComponent<AnimatedFields>(gameObject);
    // Added so that the row for class 23 fails on its field and not on a missing component.
    AddComponentOfClass(gameObject, 23);
    CurveTarget target;
    EXPECT_EQ(Registry().BindFloatCurve(GetParam().binding, *gameObject.GetTransform(), target), kBoundNothing);
    EXPECT_EQ(Registry().BindObjectReferenceCurve(GetParam().binding, *gameObject.GetTransform(), target), kBoundNothing);
    EXPECT_FALSE(target.IsBound());
}

// The rows fail for different reasons: class 20 has no component on the object, "nothing" names no
// field of a component that is there, and custom type 25 is a slot for which GetBinding returns
// null.
const UnboundCase kUnboundCases[] = {
    {"BlendShapeWithoutSkinnedMeshRenderer", Curve(0, 137, "blendShape.Smile", 20)},
    {"SpriteWithoutSpriteRenderer", Curve(0, 212, "m_Sprite", 23)},
    {"ClassIDBeyondTheTables", Curve(0, 235, "speed")},
    {"CustomTypeBeyondTheBindings", Curve(0, AnimatedFields::kClassID, "speed", 25)},
    {"MissingComponent", Curve(0, 20, "m_BackGroundColor.r")},
    {"NotAnimatableFlag", Curve(0, 23, "m_LightmapTilingOffset.z")},
    {"MissingField", Curve(0, AnimatedFields::kClassID, "nothing")},
};

// The row's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationBindingRegistryUnbound, testing::ValuesIn(kUnboundCases),
                         [](const testing::TestParamInfo<UnboundCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationBindingRegistryTest, AnAnimatorCurveDrivesAParameterAndBindsNothing)
{
    Tamso::GameObject& gameObject = MakeGameObject("Animated");
    CurveTarget target;
    // A float kind comes back with an unbound target, so the return value alone does not tell a
    // caller that there is an object to write to.
    EXPECT_EQ(Registry().BindFloatCurve(Curve(0, 95, "Speed"), *gameObject.GetTransform(), target), kBoundValueFloat);
    EXPECT_FALSE(target.IsBound());
}

TEST_F(AnimationBindingRegistryTest, TheRenderersBindingsFillTheirSlots)
{
    for (int slot : {20, 21, 22})
        EXPECT_NE(Registry().GetBinding(slot), nullptr) << slot;
    EXPECT_EQ(Registry().GetBinding(25), nullptr);
}

// Taking the registry down takes its clearing of script tables out of the changed-bindings
// callbacks; making it again puts it in once. The custom bindings are handed back to the new
// registry, as their classes' initialization would (the class each came with is only recorded).
TEST_F(AnimationBindingRegistryTest, TakingTheRegistryDownRemovesItsCallbackAndMakingItAgainRegistersItOnce)
{
    const CallbackArray& callbacks = GetGlobalCallbacks().didChangeAnimationBindings;
    // Counts the matches instead of stopping at the first, so a callback registered twice shows up
    // as 2.
    const auto slotsHoldingIt = [&callbacks] {
        int count = 0;
        for (int slot = 0; slot < CallbackArray::kSlotCount; ++slot)
            count += callbacks.GetSlot(slot) == &ClearAnimatorScriptPropertyTables ? 1 : 0;
        return count;
    };
    EXPECT_EQ(slotsHoldingIt(), 1);
    // Saved while the registry can still hand them out. The bindings themselves must outlive it,
    // since the same pointers are registered again below.
    const IAnimationBinding* bindings[AnimationBindingRegistry::kCustomBindingCount];
    for (int slot = 0; slot < AnimationBindingRegistry::kCustomBindingCount; ++slot)
        bindings[slot] = Registry().GetBinding(slot);

    DestroyAnimationBindingRegistry();
    EXPECT_EQ(GetAnimatorBindingRegistry(), nullptr);
    EXPECT_EQ(Seams::Get<IAnimationBindingRegistry>(), nullptr);
    EXPECT_EQ(slotsHoldingIt(), 0);
    // Runs the remaining callbacks while no registry exists; an entry left behind would be called
    // here.
    callbacks.Invoke();

    CreateAnimationBindingRegistry();
    EXPECT_EQ(slotsHoldingIt(), 1);
    for (int slot = 0; slot < AnimationBindingRegistry::kCustomBindingCount; ++slot)
    {
        // Checked before the slot is refilled, as a new registry starts with none. Without the
        // refill, the test that expects slots 20 to 22 to be filled would fail if it ran after
        // this one.
        EXPECT_EQ(Registry().GetBinding(slot), nullptr) << slot;
        if (bindings[slot] != nullptr)
            Registry().RegisterBinding(0, slot, bindings[slot]);
    }
}
}
