#include <gtest/gtest.h>

#include <string>

#include "Bindings/EngineBindings.h"
#include "LogCapture.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/LoadingInternalCalls.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The packed copy decodes on threads of its own while the frames run on the virtual clock.
const int kMostFrames = 2000;
const double kFramePause = 0.002;

void RegisterCalls()
{
    for (const ScriptingBindingGroup* group : GetEngineBindingGroups())
        RegisterScriptingBindingGroup(*group);
    InstallCoroutineOperationWaits();
}

MonoClassField* LoaderField(const char* field, MonoVTable*& vtable)
{
    MonoClass* loader = mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly), "", "BundleLoader");
    vtable = mono_class_vtable(mono_domain_get(), loader);
    return mono_class_get_field_from_name(loader, field);
}

template<class T>
T LoaderValue(const char* field)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* found = LoaderField(field, vtable);
    T value{};
    mono_field_static_get_value(vtable, found, &value);
    return value;
}

std::string LoaderText(const char* field)
{
    MonoString* text = LoaderValue<MonoString*>(field);
    return text != nullptr ? ScriptingStringToStdString(AsScripting(text)) : std::string();
}

TEST(AssetBundles, ALevelScriptLoadsABundleFromItsFileAndItsPackedCopyFromMemory)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();
    SetInternalCallRegistration(&RegisterCalls);

    // The application folder, as the device's bundle path: Application.streamingAssetsPath is its
    // Data/Raw.
    SetBundlePath(TAMSO_ASSET_BUNDLES_APP);
    LogCapture capture;
    ASSERT_TRUE(PlayerStartup(TAMSO_ASSET_BUNDLES_APP)) << capture.Text();
    for (int frame = 1; frame < kMostFrames && !LoaderValue<MonoBoolean>("memoryDone"); ++frame)
    {
        ASSERT_TRUE(PlayerStepFrame());
        Thread::Sleep(kFramePause);
    }

    EXPECT_EQ(LoaderText("fileLabel"), "wooden crate") << capture.Text();
    EXPECT_TRUE(LoaderValue<MonoBoolean>("cloneSurvivesUnload")) << "Unload(false) keeps the clone";
    EXPECT_TRUE(LoaderValue<MonoBoolean>("memoryDone")) << capture.Text();
    EXPECT_EQ(LoaderText("memoryLabel"), "packed crate") << capture.Text();
    EXPECT_TRUE(capture.Contains("file bundle: wooden crate"));
    for (const char* fault : {"Exception:", "could not be loaded", "can't be loaded", "not a valid asset bundle"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}
}
