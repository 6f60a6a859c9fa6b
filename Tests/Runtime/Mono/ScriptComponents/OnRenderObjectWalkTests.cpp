#include <gtest/gtest.h>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "ScriptComponentFixture.h"

namespace
{
// The render manager's OnRenderObject list, filled by the script components themselves.
class OnRenderObjectWalkTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InitializeRenderManager();
    }
    void TearDown() override
    {
        ScriptComponentTest::TearDown();
        CleanupRenderManager();
    }
};

TEST_F(OnRenderObjectWalkTest, ABehaviourRemovedDuringTheWalkIsSkippedAndOneAddedWaitsForTheNext)
{
    MonoBehaviour* switcher = AddScript(MakeGameObject("Switcher"), "RenderObjectSwitcher");
    MonoBehaviour* second = AddScript(MakeGameObject("Second"), "RenderObjectSecond");
    MonoBehaviour* third = AddScript(MakeGameObject("Third"), "RenderObjectThird");
    ASSERT_NE(switcher, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    third->SetEnabled(false);
    CallScript(*switcher, "SwitchOff", AsMono(second->GetInstance()));
    CallScript(*switcher, "SwitchOn", AsMono(third->GetInstance()));
    TakeTrace();

    GetRenderManager().InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeTrace(), "Switcher;") << "the second was switched off before its turn, the third joined for the next walk";
    GetRenderManager().InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeTrace(), "Switcher;Third;");
}
}
