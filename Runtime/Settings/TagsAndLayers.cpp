/*
 * Keeps the process-wide tables that map tag and layer names to numbers and back. The tables are
 * created and destroyed by init and cleanup callbacks, and the functions here dereference them
 * unchecked, so they may run only between the two. RegisterDefaultTagsAndLayers empties the tables
 * and enters the built-ins; the tag manager then adds the project's names through RegisterTag and
 * RegisterLayer. The first registration of a name or number wins, and later ones are logged.
 */
#include "Runtime/Settings/TagsAndLayers.h"

#include <map>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Settings/TagManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The default std::less<> compares mixed types, which lets the lookups search with a string_view
// instead of building an EngineString.
template<class Key, class Value, class Less = std::less<>>
using PermanentMap = std::map<Key, Value, Less, stl_allocator<std::pair<const Key, Value>, kMemPermanent>>;

struct TagTables
{
    PermanentMap<EngineString, int> nameToTag;
    // Ordered by number, which GetUserTagNames relies on to take the user tags as one range.
    PermanentMap<unsigned, EngineString, std::less<unsigned>> tagToName;
    PermanentMap<EngineString, int> nameToLayer;
    // An empty string marks a layer number that is still free.
    EngineString layerNames[kLayerCount];
};

OwnedPtr<TagTables, kMemPermanent> s_Tables;
// TagToString and LayerToString return references, so their empty result needs an object that
// outlives the call.
const EngineString s_EmptyName;

class TagNames final : public ITagNames
{
public:
    // The leading :: selects the free function; without it the method would call itself.
    int StringToTag(const char* name) override { return ::StringToTag(name); }
};

TagNames s_TagNames;

void CreateTagTables()
{
    s_Tables = TAMSO_NEW_OWNED(TagTables, kMemPermanent)();
    // Published only once the tables exist, and withdrawn before they are destroyed, so a lookup
    // through the seam does not meet missing tables.
    Seams::Set<ITagNames>(&s_TagNames);
}

void DestroyTagTables()
{
    Seams::Set<ITagNames>(nullptr);
    DestroyOwned(s_Tables);
}

RegisterInitCleanupCallbacks s_TagTablesCallbacks(&CreateTagTables, &DestroyTagTables, 0);

struct BuiltinName
{
    int number;
    const char* name;
};

constexpr BuiltinName kBuiltinTags[] = {{0, "Untagged"}, {1, "Respawn"},        {2, "Finish"}, {3, "EditorOnly"},
                                        {5, "MainCamera"}, {7, "GameController"}, {6, "Player"}};
constexpr BuiltinName kBuiltinLayers[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}};

// Duplicates are plain messages about the tag manager.
void LogDuplicate(const EngineString& message)
{
    const Object* tagManager = GetManagerFromContext(kTagManagerSlot);
    LogStringToConsole(message.c_str(), 0, __FILE__, __LINE__, kLog, tagManager != nullptr ? tagManager->GetInstanceID() : 0);
}
}

// The name must not be null, since a string_view is built from it.
int StringToTag(const char* name)
{
    const auto found = s_Tables->nameToTag.find(std::string_view(name));
    return found != s_Tables->nameToTag.end() ? found->second : -1;
}

// The reference points into the table and stays valid until RegisterDefaultTagsAndLayers clears it
// or the tables are destroyed.
const EngineString& TagToString(int tag)
{
    const auto found = s_Tables->tagToName.find(static_cast<unsigned>(tag));
    return found != s_Tables->tagToName.end() ? found->second : s_EmptyName;
}

int StringToLayer(const char* name)
{
    const auto found = s_Tables->nameToLayer.find(std::string_view(name));
    return found != s_Tables->nameToLayer.end() ? found->second : -1;
}

const EngineString& LayerToString(int layer)
{
    // The unsigned comparison rejects negative layers too: -1 becomes a very large number.
    if (static_cast<unsigned>(layer) >= static_cast<unsigned>(kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return s_EmptyName;
    }
    return s_Tables->layerNames[layer];
}

std::vector<EngineString> GetUserTagNames()
{
    std::vector<EngineString> names;
    // Both ends are inclusive, so tags 20000 and 30000 belong to the range. Numbers without an
    // entry are skipped, not returned as empty names.
    const auto first = s_Tables->tagToName.lower_bound(kFirstUserTag);
    const auto last = s_Tables->tagToName.upper_bound(kLastUserTag);
    for (auto it = first; it != last; ++it)
        names.push_back(it->second);
    return names;
}

// The two directions are entered independently. Registering "Player" as 20000 is logged and
// StringToTag still gives the built-in 6, yet TagToString(20000) gives "Player".
void RegisterTag(int tag, const char* name)
{
    const bool newName = s_Tables->nameToTag.emplace(EngineString(name), tag).second;
    // Unnamed entries share the empty name, so a repeat of it is expected and not logged.
    if (!newName && name[0] != '\0')
        LogDuplicate(EngineString("Default GameObject Tag: ") + name + " already registered");
    if (!s_Tables->tagToName.emplace(static_cast<unsigned>(tag), EngineString(name)).second)
        LogDuplicate(EngineString("Default GameObject Tag for name: ") + name + " already registered");
}

// The layer indexes the array unchecked and must be 0 to 31.
void RegisterLayer(int layer, const char* name)
{
    const bool newName = s_Tables->nameToLayer.emplace(EngineString(name), layer).second;
    if (!newName && name[0] != '\0')
        LogDuplicate(EngineString("Default GameObject BitMask: ") + name + " already registered");
    EngineString& layerName = s_Tables->layerNames[layer];
    if (layerName.empty())
        layerName = name;
    else
        LogDuplicate(EngineString("Default GameObject BitMask for name: ") + name + " already registered");
}

// The tables are emptied before the built-ins are entered, since leftover entries would win over
// them and be logged as duplicates.
void RegisterDefaultTagsAndLayers()
{
    s_Tables->nameToTag.clear();
    s_Tables->tagToName.clear();
    s_Tables->nameToLayer.clear();
    for (EngineString& name : s_Tables->layerNames)
        name.clear();
    if (TagManager* tagManager = GetTagManagerPtr())
        tagManager->ResetSortingLayers();
    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}
