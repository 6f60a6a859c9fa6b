/*
 * Checks how the Animator's binding registry resolves generic bindings to script components and
 * what writes through the resulting targets do. Most tests build a binding by hand, bind it
 * against a holder's transform and use the curve target directly; one drives the enabled switch
 * through a clip, a controller and Animator updates. The registry comes from a global getter and
 * keeps its tables between binds, so a check on the number of tables depends on what was bound or
 * cleared before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/AnimationClipBindingConstant.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "ScriptedAnimatorFixture.h"

// Curves on script components through the Animator's binding registry: a script's fields by
// their names, and its "m_Enabled" switch through the custom binding of script components.
namespace
{
// The custom binding type of script components' own switches.
constexpr uint8_t kScriptComponentBinding = 24;

class ScriptPropertyCurveTest : public ScriptedAnimatorTest
{
protected:
    AnimationBindingRegistry& Registry()
    {
        AnimationBindingRegistry* const registry = GetAnimatorBindingRegistry();
        EXPECT_NE(registry, nullptr);
        return *registry;
    }
    GenericBinding ScriptCurve(const char* className, const char* attribute, uint8_t customType)
    {
        GenericBinding binding;
        // The path does not steer the direct binds here: BindFloatCurve gets the transform to bind
        // on, and the holders are not named "Child".
        binding.path = TextHash("Child");
        binding.attribute = TextHash(attribute);
        binding.script = PPtr<Object>(&ScriptFor(className));
        binding.classID = ClassID(MonoBehaviour);
        binding.customType = customType;
        return binding;
    }
};

TEST_F(ScriptPropertyCurveTest, TheEnabledSwitchOfAScriptBindsAsABoolThroughCustomType24)
{
    Tamso::GameObject& holder = MakeGameObject("Holder");
    MonoBehaviour& script = *AddScript(holder, "AnimatedScript");
    CurveTarget target;
    ASSERT_EQ(Registry().BindFloatCurve(ScriptCurve("AnimatedScript", "m_Enabled", kScriptComponentBinding),
                                        *holder.GetTransform(), target),
              kBoundValueBool);
    // The kind of the target is the custom type of the binding, which tells this switch apart from
    // a script field bound with custom type 0.
    EXPECT_EQ(int(target.kind), 24);
    EXPECT_EQ(target.object, &script);
    EXPECT_EQ(ReadCurveTargetFloat(target), 1.0f);
    // The size of the value counts, not its sign: -0.5 enables, while 0.001 and -0.001 both
    // disable. The rows alternate between off and on, starting from an enabled script, so a write
    // that is ignored shows up at once.
    const struct
    {
        float value;
        bool enabled;
    } writes[] = {{0.0f, false}, {1.0f, true}, {0.0005f, false}, {-0.5f, true}, {0.001f, false}, {0.0011f, true}, {-0.001f, false}};
    for (const auto& write : writes)
    {
        WriteCurveTargetFloat(target, write.value);
        EXPECT_EQ(script.GetEnabled(), write.enabled) << write.value;
        EXPECT_EQ(ReadCurveTargetFloat(target), write.enabled ? 1.0f : 0.0f) << write.value;
    }
    // A field name does not bind under the custom type. There is no fallback to the script's
    // fields, although "speed" binds with custom type 0 in the tests below.
    CurveTarget other;
    EXPECT_EQ(Registry().BindFloatCurve(ScriptCurve("AnimatedScript", "speed", kScriptComponentBinding), *holder.GetTransform(), other),
              kBoundNothing);
    EXPECT_FALSE(other.IsBound());
}

// A controller whose clip switches the child's script off (a constant curve of 0), and one that
// switches it on again (a constant of 1).
TEST_F(ScriptPropertyCurveTest, AClipCurveOfCustomType24SwitchesAScriptOffAndOn)
{
    Tamso::GameObject& holder = MakeGameObject("Holder");
    Transform& child = Add(*holder.GetTransform(), "Child", Vector3f(0, 0, 0));
    Add(*holder.GetTransform(), "Cube", Vector3f(0, 0, 0));
    MonoBehaviour& script = *AddScript(*child.GetGameObject(), "AnimatedScript");
    const auto switching = [this](float value) -> AnimatorController& {
        StoredClip stored;
        stored.animationType = 2;
        StoredClip::Binding enabled = {TextHash("Child"), TextHash("m_Enabled"), 0, uint16_t(ClassID(MonoBehaviour)), 24, 0};
        enabled.scriptFileID = ScriptFor("AnimatedScript").GetInstanceID();
        // Curves are handed to the bindings in order. The transform binding on "Cube" takes three,
        // the two streamed curves and the dense one, so the fourth, the constant curve, goes to
        // the enabled switch. Swapping the two bindings would feed the switch from a streamed
        // curve.
        stored.genericBindings = {{TextHash("Cube"), 1, 0, 4, 0, 0}, enabled};
        stored.constantValues = {value};
        // With no slot curves listed, -1 is written for all 134 slots, which leaves the four
        // curves to the generic bindings.
        stored.slotCurves = {};
        // One start and stop pair per curve: three for the transform and one for the switch.
        stored.deltaCount = 4;
        return Controller({false}, {stored});
    };
    Animator& animator = AddAnimator(holder, switching(0.0f));
    // A constant curve has the same value at any time, so one update of any length is enough to
    // apply it.
    animator.Update(0.1f);
    EXPECT_FALSE(script.GetEnabled());
    // Both controllers belong to the fixture's list until TearDown, so the first one is still
    // alive while it is being replaced.
    animator.SetRuntimeAnimatorController(&switching(1.0f));
    animator.Update(0.1f);
    EXPECT_TRUE(script.GetEnabled());
}

// Components of one script class share one field table however many objects carry them; on one
// object with two of them a curve drives the first.
TEST_F(ScriptPropertyCurveTest, AScriptFieldCurveOnTwoComponentsOfOneScriptClassWritesEachOwnInstance)
{
    Tamso::GameObject& first = MakeGameObject("First");
    Tamso::GameObject& second = MakeGameObject("Second");
    MonoBehaviour& a = *AddScript(first, "AnimatedScript");
    MonoBehaviour& b = *AddScript(second, "AnimatedScript");
    MonoBehaviour& behind = *AddScript(second, "AnimatedScript");
    // Earlier binds may have left tables behind. Clearing them makes the count of 1 below the
    // result of these two binds alone.
    Registry().ClearScriptPropertyTables();
    CurveTarget ta, tb;
    ASSERT_EQ(Registry().BindFloatCurve(ScriptCurve("AnimatedScript", "speed", 0), *first.GetTransform(), ta), kBoundValueFloat);
    ASSERT_EQ(Registry().BindFloatCurve(ScriptCurve("AnimatedScript", "speed", 0), *second.GetTransform(), tb), kBoundValueFloat);
    EXPECT_EQ(Registry().GetScriptTableCount(), 1);
    EXPECT_EQ(ta.object, &a);
    EXPECT_EQ(tb.object, &b);
    WriteCurveTargetFloat(ta, 0.25f);
    WriteCurveTargetFloat(tb, 0.75f);
    EXPECT_EQ(ScriptFieldValue<float>(a, "speed"), 0.25f);
    EXPECT_EQ(ScriptFieldValue<float>(b, "speed"), 0.75f);
    // The later component on the same object keeps its starting value of 1.0.
    EXPECT_EQ(ScriptFieldValue<float>(behind, "speed"), 1.0f);
}

// The script tables go with the global callbacks of changed animation bindings; the native
// tables stay.
TEST_F(ScriptPropertyCurveTest, TheChangedBindingsCallbacksClearTheScriptTables)
{
    const CallbackArray& callbacks = GetGlobalCallbacks().didChangeAnimationBindings;
    // The registration is looked up by function pointer, so a missing entry is reported separately
    // from a callback that runs but clears nothing.
    bool registered = false;
    for (int slot = 0; slot < CallbackArray::kSlotCount; ++slot)
        registered = registered || callbacks.GetSlot(slot) == &ClearAnimatorScriptPropertyTables;
    EXPECT_TRUE(registered);
    Tamso::GameObject& holder = MakeGameObject("Holder");
    AddScript(holder, "AnimatedScript");
    CurveTarget target;
    ASSERT_EQ(Registry().BindFloatCurve(ScriptCurve("AnimatedScript", "speed", 0), *holder.GetTransform(), target), kBoundValueFloat);
    // At least one table must exist here, or the count of 0 after the callbacks would prove
    // nothing.
    ASSERT_GE(Registry().GetScriptTableCount(), 1);
    // Taken after the bind, so that a class table added by the bind itself cannot upset the
    // comparison.
    const int classTables = Registry().GetClassTableCount();
    callbacks.Invoke();
    EXPECT_EQ(Registry().GetScriptTableCount(), 0);
    EXPECT_EQ(Registry().GetClassTableCount(), classTables);
}
}
