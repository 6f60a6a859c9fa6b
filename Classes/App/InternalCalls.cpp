/*
 * Joins the engine's and the application layer's binding groups into one list, built at the first
 * call and reused afterwards.
 */
#include "Classes/App/InternalCalls.h"

#include "Bindings/AppLayerBindings.h"
#include "Bindings/EngineBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Utilities/dynamic_array.h"

std::span<const ScriptingBindingGroup* const> GetEngineAssemblyBindingGroups()
{
    // Static because the returned span only points into this storage; a local array would leave it
    // dangling.
    static const dynamic_array<const ScriptingBindingGroup*> s_Groups = [] {
        dynamic_array<const ScriptingBindingGroup*> groups(kMemMono);
        // Naming the list keeps its spans alive through the loop.
        for (const auto sets = {GetEngineBindingGroups(), GetAppLayerBindingGroups()};
             std::span<const ScriptingBindingGroup* const> set : sets)
        {
            for (const ScriptingBindingGroup* group : set)
                groups.push_back(group);
        }
        return groups;
    }();
    return {s_Groups.data(), s_Groups.size()};
}
