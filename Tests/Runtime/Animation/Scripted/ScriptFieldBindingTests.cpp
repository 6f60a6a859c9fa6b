/*
 * Binds float and bool fields of script components to animation curves, then checks what a written
 * value does to the managed instance. A test adds components to a game object, binds a curve by
 * script class and field name, writes through the bound curve and reads the field back. The bound
 * curve names the component and not its managed object, so rebuilding or releasing the instance
 * after the bind decides where a later write lands.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/Bindings/AnimationBinder.h"
#include "Runtime/Animation/Bindings/CurveID.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "ScriptedAnimatorFixture.h"

namespace
{
// Fields of script components bound by the curve binding of the legacy animation.
class ScriptFieldBinding : public ScriptComponentTest
{
protected:
    bool Bind(Tamso::GameObject& gameObject, const char* className, const char* attribute, AnimationBoundCurve& out)
    {
        // The empty path means the game object whose transform is passed as the root. Script
        // components share the MonoBehaviour class ID, so the script asset in the curve ID is what
        // tells them apart.
        return GetAnimationBinder().BindCurve(CurveID("", ClassID(MonoBehaviour), attribute, &ScriptFor(className)), out,
                                              *gameObject.GetTransform());
    }
};

TEST_F(ScriptFieldBinding, FloatAndBoolFieldsBindAndAreWrittenIntoTheInstance)
{
    Tamso::GameObject& gameObject = MakeGameObject("Animated");
    MonoBehaviour& script = *AddScript(gameObject, "AnimatedScript");
    AnimationBoundCurve speed;
    AnimationBoundCurve flag;
    ASSERT_TRUE(Bind(gameObject, "AnimatedScript", "speed", speed));
    ASSERT_TRUE(Bind(gameObject, "AnimatedScript", "flag", flag));
    EXPECT_EQ(kBindFloat, speed.type);
    EXPECT_EQ(kBindBool, flag.type);
    EXPECT_EQ(&script, speed.target);
    EXPECT_TRUE(SetFloatValue(speed, 0.5f));
    EXPECT_EQ(0.5f, ScriptFieldValue<float>(script, "speed"));
    // 0.001 still writes false and 0.0011 writes true: the switch point is a small tolerance above
    // zero, not 0.5.
    EXPECT_TRUE(SetFloatValue(flag, 0.001f));
    EXPECT_FALSE(ScriptFieldValue<bool>(script, "flag"));
    EXPECT_TRUE(SetFloatValue(flag, 0.0011f));
    EXPECT_TRUE(ScriptFieldValue<bool>(script, "flag"));
    NotifyPropertyChanged(speed);
    EXPECT_EQ(0.5f, ScriptFieldValue<float>(script, "speed"));

    AnimationBoundCurve count;
    EXPECT_FALSE(Bind(gameObject, "AnimatedScript", "count", count));
    EXPECT_FALSE(Bind(gameObject, "AnimatedScript", "missing", count));
}

TEST_F(ScriptFieldBinding, TheCurvesScriptPicksTheComponent)
{
    Tamso::GameObject& gameObject = MakeGameObject("Animated");
    MonoBehaviour& first = *AddScript(gameObject, "AnimatedScript");
    MonoBehaviour& second = *AddScript(gameObject, "OtherAnimatedScript");
    AnimationBoundCurve bound;
    ASSERT_TRUE(Bind(gameObject, "OtherAnimatedScript", "speed", bound));
    EXPECT_EQ(&second, bound.target);
    EXPECT_TRUE(SetFloatValue(bound, 9.0f));
    EXPECT_EQ(9.0f, ScriptFieldValue<float>(second, "speed"));
    // 1.0 is the field's starting value, so the write to the second component left the first
    // alone.
    EXPECT_EQ(1.0f, ScriptFieldValue<float>(first, "speed"));
    EXPECT_FALSE(Bind(gameObject, "Lifecycle", "speed", bound)) << "no component of that script";
}

TEST_F(ScriptFieldBinding, AWriteGoesToTheCurrentInstanceAndWithoutOneWritesNothing)
{
    Tamso::GameObject& gameObject = MakeGameObject("Animated");
    MonoBehaviour& script = *AddScript(gameObject, "AnimatedScript");
    AnimationBoundCurve speed;
    ASSERT_TRUE(Bind(gameObject, "AnimatedScript", "speed", speed));
    const ScriptingObjectPtr before = script.GetInstance();
    // The curve stays bound across the rebuild. The write after it succeeds without a new bind
    // because the instance is looked up when the value is written.
    script.RebuildScriptInstance(nullptr);
    ASSERT_NE(before, script.GetInstance());
    EXPECT_TRUE(SetFloatValue(speed, 4.0f));
    EXPECT_EQ(4.0f, ScriptFieldValue<float>(script, "speed"));

    script.ReleaseScriptInstance();
    EXPECT_FALSE(SetFloatValue(speed, 5.0f));
    NotifyPropertyChanged(speed);
    AnimationBoundCurve again;
    EXPECT_FALSE(Bind(gameObject, "AnimatedScript", "speed", again)) << "no instance: no fields";
}
}
