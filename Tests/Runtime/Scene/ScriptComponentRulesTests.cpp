/*
 * Runs the rules for adding, finding and removing script components against an in-memory scripting
 * runtime. Plain FakeClass structs play the managed classes: their addresses are cast to the
 * opaque scripting handles, and ScriptHost casts them back to answer from its maps. A test first
 * builds its FakeClass objects, registers those that are scripts with MakeScript, and then calls
 * the scene functions. SetScript records which script a component got, and later questions about
 * that component go through this record.
 */
#include <map>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/FakeScriptingHost.h"
#include "Runtime/Scene/GameObjectScripting.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Utilities/Seam.h"
#include "SceneOpsFixture.h"
#include "SceneTestClasses.h"

using Tamso::Component;
using Tamso::GameObject;

namespace
{
// A managed class of the fake runtime; its system type is the same token.
struct FakeClass
{
    FakeClass(const char* className, const char* classNamespace) : name(className), nameSpace(classNamespace) {}

    std::string name;
    std::string nameSpace;
    // Null ends the walk in ScriptingClassIsSubclassOf. MakeScript points it at the host's
    // monoBehaviour; a class that skips MakeScript keeps null and so does not derive from
    // MonoBehaviour.
    const FakeClass* base = nullptr;
    std::vector<const FakeClass*> requiredTypes;
};

ScriptingClassPtr ToClass(const FakeClass* klass)
{
    return reinterpret_cast<ScriptingClassPtr>(const_cast<FakeClass*>(klass));
}

const FakeClass* FromClass(ScriptingClassPtr klass)
{
    return reinterpret_cast<const FakeClass*>(klass);
}

// Scripts are assets whose name is their class; script components remember their script.
class ScriptHost : public FakeScriptingHost
{
public:
    FakeClass monoBehaviour{"MonoBehaviour", "TamsoEngine"};
    FakeClass boxCollider{"BoxCollider", "TamsoEngine"};
    std::map<const Object*, const FakeClass*> scriptClasses;
    // Type status by script. A script without an entry has status 0, and 99 also makes
    // IsEditorScript true.
    std::map<const Object*, int> statuses;
    std::map<int, int> componentScripts;

    ScriptingClassPtr GetScriptingClassForClassID(int classID) override
    {
        return classID == ClassID(BoxCollider) ? ToClass(&boxCollider) : nullptr;
    }
    ScriptingClassPtr GetClassFromSystemType(ScriptingObjectPtr type) override
    {
        return reinterpret_cast<ScriptingClassPtr>(type);
    }
    // Starts at the base, so a class is not a subclass of itself: Mover, whose base is
    // monoBehaviour, matches on the first step, while monoBehaviour compared with itself gives
    // false.
    bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) override
    {
        for (const FakeClass* walk = FromClass(klass)->base; walk != nullptr; walk = walk->base)
        {
            if (walk == FromClass(base))
                return true;
        }
        return false;
    }
    const char* GetScriptingClassName(ScriptingClassPtr klass) override { return FromClass(klass)->name.c_str(); }
    const char* GetScriptingClassNamespace(ScriptingClassPtr klass) override
    {
        return FromClass(klass)->nameSpace.c_str();
    }
    ScriptingClassPtr GetMonoBehaviourClass() override { return ToClass(&monoBehaviour); }
    // An array handle is the address of a requiredTypes vector, as handed out by
    // GetRequiredComponentTypesOfClass, so the size and the elements are read straight from it.
    int GetScriptingArraySize(ScriptingArrayPtr array) override
    {
        return static_cast<int>(reinterpret_cast<const std::vector<const FakeClass*>*>(array)->size());
    }
    ScriptingObjectPtr GetScriptingArrayObjectElement(ScriptingArrayPtr array, int index) override
    {
        const FakeClass* const element = (*reinterpret_cast<const std::vector<const FakeClass*>*>(array))[index];
        return reinterpret_cast<ScriptingObjectPtr>(const_cast<FakeClass*>(element));
    }
    EngineString ScriptingStringArgToStdString(ScriptingStringPtr text) override
    {
        return EngineString(reinterpret_cast<const char*>(text));
    }
    Object* FindScriptForScriptingClass(ScriptingClassPtr klass) override
    {
        for (const auto& [script, scriptClass] : scriptClasses)
        {
            if (scriptClass == FromClass(klass))
                return const_cast<Object*>(script);
        }
        return nullptr;
    }
    // Compares the bare name and ignores the namespace, so two scripts with the same class name
    // would not be told apart.
    Object* FindScriptByClassName(const char* name) override
    {
        for (const auto& [script, scriptClass] : scriptClasses)
        {
            if (scriptClass->name == name)
                return const_cast<Object*>(script);
        }
        return nullptr;
    }
    ScriptingClassPtr GetScriptClass(Object& script) override { return ToClass(scriptClasses.at(&script)); }
    int GetScriptTypeStatus(Object& script) override { return statuses.count(&script) ? statuses.at(&script) : 0; }
    bool IsEditorScript(Object& script) override { return statuses.count(&script) && statuses.at(&script) == 99; }
    // Takes two steps, from the component to its script ID and from the script object to its
    // class. Null means SetScript has not run for the component. The script object has to be
    // alive, because the looked-up pointer is dereferenced.
    ScriptingClassPtr GetScriptComponentClass(Object& component) override
    {
        const auto found = componentScripts.find(component.GetInstanceID());
        return found != componentScripts.end() ? GetScriptClass(*Object::IDToPointer(found->second)) : nullptr;
    }
    EngineString GetScriptComponentTypeName(Object& component) override
    {
        const ScriptingClassPtr klass = GetScriptComponentClass(component);
        return klass != nullptr ? EngineString(FromClass(klass)->name.c_str()) : EngineString();
    }
    // Accepts any script and drops the managed instance argument, so a component can have a script
    // here without having a managed instance.
    bool SetScript(Object& component, int scriptInstanceID, ScriptingObjectPtr) override
    {
        componentScripts[component.GetInstanceID()] = scriptInstanceID;
        return true;
    }
    // No requirements are reported as a null array, not an empty one. Otherwise the handle points
    // into the FakeClass itself, so it is valid as long as that object lives.
    ScriptingArrayPtr GetRequiredComponentTypesOfClass(ScriptingClassPtr klass) override
    {
        const FakeClass* const fake = FromClass(klass);
        return fake->requiredTypes.empty() ? nullptr
                                      : reinterpret_cast<ScriptingArrayPtr>(const_cast<std::vector<const FakeClass*>*>(
                                            &fake->requiredTypes));
    }
    ScriptingArrayPtr GetRequiredComponentTypesOfScriptComponent(Object& component) override
    {
        const ScriptingClassPtr klass = GetScriptComponentClass(component);
        return klass != nullptr ? GetRequiredComponentTypesOfClass(klass) : nullptr;
    }
};

class ScriptRulesTest : public SceneOpsFixture
{
protected:
    // Lets a TestMesh asset play the script; its address is the key in the host's maps. The host
    // stores the address of klass too, so klass has to outlive the calls that ask about it.
    Object& MakeScript(FakeClass& klass)
    {
        klass.base = &m_Host.monoBehaviour;
        Object& script = MakeAsset<TestMesh>(klass.name.c_str());
        m_Host.scriptClasses[&script] = &klass;
        return script;
    }
    static std::string Text(const EngineString& text) { return std::string(text.c_str()); }

    ScriptHost m_Host;
};

TEST_F(ScriptRulesTest, ScriptStatusRefusalsNameTheScript)
{
    FakeClass klass{"Mover", ""};
    Object& script = MakeScript(klass);
    GameObject& gameObject = MakeGameObject("Ball");
    const std::pair<int, std::string> cases[] = {
        {-3, "Can't add script behaviour Mover. The scripts file name does not match the name of the class defined in "
             "the script!"},
        {99, "Can't add script behaviour Mover because it is an editor script. To attach a script it needs to be "
             "outside the 'Editor' folder."},
        {-5, "Can't add script behaviour Mover. The script can't be an interface!"},
        {-4, "Can't add script behaviour Mover. The script class can't be abstract!"},
        {-1, "Script Mover has not finished compilation yet. Please wait until compilation of the script has finished "
             "and try again."},
        {-6, "Can't add script behaviour Mover. Generic MonoBehaviours are not supported!"},
        {-2, "Can't add script behaviour Mover. The script needs to derive from MonoBehaviour!"}};
    for (const auto& [status, message] : cases)
    {
        m_Host.statuses[&script] = status;
        EngineString error;
        EXPECT_EQ(AddComponent(gameObject, ClassID(MonoBehaviour), &script, &error), nullptr);
        EXPECT_EQ(Text(error), message);
    }
    // With the statuses gone the script reads as 0 and can be added. The second add succeeds as
    // well, since the same script may sit on a game object more than once.
    m_Host.statuses.clear();
    EngineString error;
    EXPECT_NE(AddComponentByName(gameObject, "Mover", &error), nullptr) << error;
    EXPECT_NE(AddComponentByName(gameObject, "Mover", &error), nullptr) << error;
}

// A needs B and a box collider, and B needs A again. Adding A has to bring in what it needs
// without B's need for A leading to a second A or an endless recursion.
TEST_F(ScriptRulesTest, ScriptsThatRequireEachOtherAreBothAddedOnce)
{
    FakeClass a{"A", ""};
    FakeClass b{"B", ""};
    a.requiredTypes = {&b, &m_Host.boxCollider};
    b.requiredTypes = {&a};
    Object& scriptA = MakeScript(a);
    Object& scriptB = MakeScript(b);
    GameObject& gameObject = MakeGameObject("Pair");

    EngineString error;
    Component* const added = AddComponent(gameObject, ClassID(MonoBehaviour), &scriptA, &error);
    ASSERT_NE(added, nullptr) << error;
    // Transform at 0, then B and the box collider in the order A lists them, then A itself: the
    // required components come before the one that asked for them.
    ASSERT_EQ(gameObject.GetComponentCount(), 4);
    EXPECT_EQ(m_Host.componentScripts.at(gameObject.GetComponentPtrAtIndex(1)->GetInstanceID()),
              scriptB.GetInstanceID());
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(2), ClassID(BoxCollider));
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(3), added);
    EXPECT_EQ(std::string(ObjectToDebugString(added).c_str()), "Pair (A)");

    // Removal looks at what the remaining components need: A holds the box collider in place, and
    // B holds A.
    EXPECT_FALSE(CanRemoveComponent(*gameObject.GetComponentPtrAtIndex(2), &error));
    EXPECT_EQ(Text(error), "Can't remove BoxCollider because A (Script) depends on it");
    EXPECT_FALSE(CanRemoveComponent(*added, &error));
    EXPECT_EQ(Text(error), "Can't remove A (Script) because B (Script) depends on it");
}

TEST_F(ScriptRulesTest, QueryByScriptFindsOnlyComponentsWithAManagedInstance)
{
    FakeClass mover{"Mover", ""};
    Object& script = MakeScript(mover);
    GameObject& gameObject = MakeGameObject("Ball");
    Component* const component = AddComponent(gameObject, ClassID(MonoBehaviour), &script, nullptr);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(QueryComponentByTypeOrScript(gameObject, ClassID(MonoBehaviour), &script), nullptr);
    // AddComponent with this host leaves the component without a managed instance; the wrapper
    // made here is what lets the same query succeed.
    m_Host.GetOrCreateScriptingWrapper(component);
    EXPECT_EQ(QueryComponentByTypeOrScript(gameObject, ClassID(MonoBehaviour), &script), component);
}

TEST_F(ScriptRulesTest, AddingByManagedTypeTakesScriptClassesAndEngineClasses)
{
    FakeClass mover{"Mover", ""};
    Object& script = MakeScript(mover);
    // Not passed to MakeScript, so the host knows no script for it and the add has to end at the
    // engine class Light.
    FakeClass light{"Light", "TamsoEngine"};
    GameObject& gameObject = MakeGameObject("Lamp");

    EXPECT_NE(AddComponentWithTypeFromScript(gameObject, reinterpret_cast<ScriptingObjectPtr>(&mover)), nullptr);
    EXPECT_EQ(m_Host.componentScripts.at(gameObject.GetComponentPtrAtIndex(1)->GetInstanceID()),
              script.GetInstanceID());
    EXPECT_NE(AddComponentWithTypeFromScript(gameObject, reinterpret_cast<ScriptingObjectPtr>(&light)), nullptr);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(2), ClassID(Light));

    LogCapture capture;
    EXPECT_EQ(AddComponentWithTypeFromScript(gameObject, reinterpret_cast<ScriptingObjectPtr>(&light)), nullptr);
    EXPECT_TRUE(capture.Contains("because such a component is already added"));
    EXPECT_EQ(AddComponentWithTypeFromScript(gameObject, nullptr), nullptr);
}

TEST_F(ScriptRulesTest, UndefinedTagRaisesInTheScript)
{
    // Knows one tag; -1 stands for an undefined tag and is what makes StringToTagOrRaise raise.
    class PlayerTagOnly final : public ITagNames
    {
    public:
        int StringToTag(const char* name) override { return std::string(name) == "Player" ? 6 : -1; }
    } tags;
    Seams::Set<ITagNames>(&tags);
    EXPECT_EQ(StringToTagOrRaise(reinterpret_cast<ScriptingStringPtr>(const_cast<char*>("Player"))), 6);
    // The fake host turns a raised managed exception into a C++ exception, so ADD_FAILURE is
    // reached only when nothing was raised.
    try
    {
        StringToTagOrRaise(reinterpret_cast<ScriptingStringPtr>(const_cast<char*>("Ghost")));
        ADD_FAILURE() << "no exception";
    }
    catch (const FakeScriptingHost::RaisedException& raised)
    {
        EXPECT_STREQ(raised.what(), "Tag: Ghost is not defined!");
    }
    // tags is a local object, so the seam must let go of it before the test ends.
    Seams::Set<ITagNames>(nullptr);
}
}
