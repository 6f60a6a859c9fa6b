/*
 * Finds script assets by class name, by full name or by managed class, with one shared loop that
 * takes the test as a predicate and stops at the first match. The loop also prunes the set as it
 * goes, so even a search can change the script manager's set.
 */
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"

#include <cstring>

#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"

namespace
{
template<class Predicate>
MonoScript* FindScript(const Predicate& matches)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    ScriptingManager::ScriptSet& scripts = manager->GetScripts();
    for (auto entry = scripts.begin(); entry != scripts.end();)
    {
        Object* object = PPtrToObject(entry->GetInstanceID());
        MonoScript* script =
            object != nullptr && object->GetClassID() == ClassID(MonoScript) ? static_cast<MonoScript*>(object) : nullptr;
        if (script == nullptr)
        {
            // Erasing invalidates the iterator, so the walk goes on from the one erase returns;
            // that is why the loop header has no increment.
            entry = scripts.erase(entry);
            continue;
        }
        if (matches(*script))
            return script;
        ++entry;
    }
    return nullptr;
}
}

MonoScript* FindScriptByClassName(const char* className)
{
    return FindScript(
        [className](const MonoScript& script) { return std::strcmp(script.GetScriptClassName().c_str(), className) == 0; });
}

MonoScript* FindScriptByClassNamespaceAssembly(const char* className, const char* nameSpace, const char* assemblyName)
{
    return FindScript([&](const MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNameSpace() == nameSpace &&
               script.GetAssemblyName() == assemblyName;
    });
}

MonoScript* FindScriptForScriptingClass(ScriptingClassPtr klass)
{
    // A null class would match the first script that has no class, so test for null before
    // calling.
    return FindScript([klass](const MonoScript& script) { return script.GetScriptClass() == klass; });
}
