/*
 * Checks the script manager as the test environment set it up: which assemblies loaded, how
 * classes are found by name, assembly or class ID, and how managed instances are made. The tests
 * load no assemblies themselves; they search the log text kept from the load and query the shared
 * manager, so their expectations depend on the environment's assembly list. Found classes are
 * mostly compared by pointer with the same class looked up another way.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "LogCapture.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "ScriptingTestEnvironment.h"

namespace
{
TEST(ScriptManager, ACorruptAssemblyFailsWhileTheOthersLoad)
{
    const std::string& output = ScriptingTest::AssemblyLoadOutput();
    EXPECT_NE(output.find("Begin MonoManager ReloadAssembly\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Failed loading assembly Managed/Corrupt.dll\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Loading script assembly \"Managed/Corrupt.dll\" failed!"), std::string::npos) << output;
    EXPECT_NE(output.find("Loading " + ScriptingTest::DataFolder() + "/Managed/TestScripts.dll into Tamso Child Domain\n"),
              std::string::npos) << output;
    EXPECT_NE(output.find("- Completed reload, in "), std::string::npos) << output;
    MonoManager& manager = GetMonoManager();
    EXPECT_NE(manager.GetScriptImage(MonoManager::kEngineAssembly), nullptr);
    // An assembly without an image leaves a gap in the indexes and does not shift the ones after
    // it.
    EXPECT_EQ(manager.GetScriptImage(MonoManager::kReservedAssembly), nullptr);
    EXPECT_NE(manager.GetScriptImage(MonoManager::kFirstScriptAssembly), nullptr);
    EXPECT_EQ(manager.GetScriptImage(3), nullptr);
    EXPECT_EQ(manager.GetScriptImage(4), nullptr);
}

TEST(ScriptManager, AnAbsentScriptAssemblyIsSkippedSilently)
{
    const std::string& output = ScriptingTest::AssemblyLoadOutput();
    EXPECT_EQ(output.find("Missing.dll"), std::string::npos) << output;
    EXPECT_EQ(output.find("Reserved.dll"), std::string::npos) << output;
    const MonoManager::AssemblyMask available = GetMonoManager().GetAvailableAssemblies();
    // The mask tells which assemblies are available, not which ones loaded: index 3 is set here
    // although the test above gets no image for it, while index 4 has neither.
    EXPECT_EQ(available, (MonoManager::AssemblyMask{true, false, true, true, false}));
}

TEST(ScriptManager, FindsClassesInTheCoreLibraryFirstThenByAssemblyIndex)
{
    MonoManager& manager = GetMonoManager();
    EXPECT_EQ(manager.FindClass("System", "String"), AsScripting(mono_get_string_class()));
    EXPECT_EQ(manager.FindClass("TamsoTests", "Invoked"), AsScripting(ScriptingTest::TestClass("Invoked")));
    EXPECT_NE(manager.FindClass("TamsoEngine", "MonoBehaviour"), nullptr);
    EXPECT_EQ(manager.FindClass("TamsoTests", "Nothing"), nullptr);
}

TEST(ScriptManager, FindsClassesInANamedAssembly)
{
    MonoManager& manager = GetMonoManager();
    EXPECT_NE(manager.FindClassInAssembly("Invoked", "TamsoTests", "TestScripts.dll"), nullptr);
    // The class does exist in TestScripts.dll. Naming an assembly without an image gives null and
    // does not fall back to the others.
    EXPECT_EQ(manager.FindClassInAssembly("Invoked", "TamsoTests", "Corrupt.dll"), nullptr);
    EXPECT_EQ(manager.FindClassInAssembly("String", "System", "mscorlib"), AsScripting(mono_get_string_class()));
    EXPECT_EQ(manager.FindClassInAssembly("String", "System", "NotLoaded"), nullptr);
    EXPECT_EQ(manager.GetAssemblyIndexFromImage(ScriptingTest::TestScriptsImage()), MonoManager::kFirstScriptAssembly);
    // The core library can be searched by name, as above, but it is not in the manager's indexed
    // list, so its image maps to -1.
    EXPECT_EQ(manager.GetAssemblyIndexFromImage(mono_get_corlib()), -1);
}

TEST(ScriptManager, MapsClassIDsToTheNearestManagedClass)
{
    MonoManager& manager = GetMonoManager();
    ScriptingClassPtr component = FindEngineScriptingClass("Component", false);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(manager.GetScriptingClassForClassID(ClassID(Component)), component);
    EXPECT_EQ(manager.GetScriptingClassForClassID(ClassID(Transform)), FindEngineScriptingClass("Transform", false));
    EXPECT_EQ(manager.GetClassIDForScriptingClass(component), ClassID(Component));
    // This class ID has no managed class of its own, so the lookup climbs to the nearest base that
    // has one, which is Object.
    EXPECT_EQ(manager.GetScriptingClassForClassID(ClassID(MonoManager)), FindEngineScriptingClass("Object", false));
    EXPECT_EQ(manager.GetClassIDForScriptingClass(FindEngineScriptingClass("MonoBehaviour", false)), ClassID(MonoBehaviour));
    // A managed class that stands for no class ID gives -1.
    EXPECT_EQ(manager.GetClassIDForScriptingClass(AsScripting(mono_get_string_class())), -1);
}

TEST(ScriptManager, NewObjectsForClassIDsComeFromTheMappedClass)
{
    ScriptingObjectPtr object = NewScriptingObjectForClassID(ClassID(MonoManager));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(GetScriptingObjectClass(object), FindEngineScriptingClass("Object", false));
    // An ID that maps to no class yields null instead of an instance of some base.
    EXPECT_EQ(NewScriptingObjectForClassID(100000), nullptr);
}

TEST(ScriptManager, EngineClassLookupLogsUnlessOptional)
{
    LogCapture capture;
    // The optional lookup has to come first: both lookups share one capture, and the second one
    // logs the name.
    EXPECT_EQ(FindEngineScriptingClass("Nonexistent", true), nullptr);
    EXPECT_FALSE(capture.Contains("Nonexistent"));
    EXPECT_EQ(FindEngineScriptingClass("Nonexistent", false), nullptr);
    EXPECT_TRUE(capture.Contains("Mono Class Nonexistent couldn't be found! This might lead to random crashes later on!"));
}

TEST(ScriptManager, CommonClassesHoldTheEngineShells)
{
    CommonScriptingClasses& classes = GetMonoManager().GetCommonClasses();
    EXPECT_EQ(classes.monoBehaviour, FindEngineScriptingClass("MonoBehaviour", false));
    // These entries are checked for presence only; the value types below are also compared with
    // the class found by name.
    EXPECT_NE(classes.hideInInspector, nullptr);
    EXPECT_NE(classes.extractStringFromException, nullptr);
    EXPECT_NE(classes.postprocessStacktrace, nullptr);
    EXPECT_NE(classes.setProjectFolder, nullptr);
    const std::pair<ScriptingClassPtr, const char*> values[] = {
        {classes.vector2, "Vector2"},       {classes.vector3, "Vector3"}, {classes.vector4, "Vector4"},
        {classes.quaternion, "Quaternion"}, {classes.color, "Color"},     {classes.color32, "Color32"},
    };
    for (const auto& [found, name] : values)
    {
        EXPECT_NE(found, nullptr) << name;
        EXPECT_EQ(found, FindEngineScriptingClass(name, false)) << name;
    }
    // A type the engine assembly holds is not reported (a missing one is, as the registry's tests
    // show).
    const std::string& output = ScriptingTest::AssemblyLoadOutput();
    // The newline closes the name in the searched text, so a report about a longer name that
    // merely starts with "Particle" would not match.
    for (const char* held : {"Vector3", "MonoBehaviour", "Particle"})
        EXPECT_EQ(output.find(std::string("Unable to find type TamsoEngine.") + held + "\n"), std::string::npos) << held;
}

TEST(ScriptManager, CreatesInstancesWithoutConstructor)
{
    ScriptingObjectPtr object = GetMonoManager().CreateInstance(AsScripting(ScriptingTest::TestClass("Invoked")));
    ASSERT_NE(object, nullptr);
    // Starting from -1 shows that the field was really read. The parameterless constructor of this
    // class sets it to 7, so 0 means that no constructor ran.
    int constructed = -1;
    mono_field_get_value(AsMono(object), mono_class_get_field_from_name(ScriptingTest::TestClass("Invoked"), "constructed"), &constructed);
    EXPECT_EQ(constructed, 0);
    EXPECT_EQ(GetMonoManager().CreateInstance(nullptr), nullptr);
}
}
