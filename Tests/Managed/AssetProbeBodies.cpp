/*
 * Gives managed cases known answers for resources, asset bundles, the cache and the game center.
 * The functions whose names start with Use put a fake behind its seam for true and set the seam to
 * null for false. The bundle and game center fakes are single static objects that record what was
 * asked of them, and switching them either way wipes that record, so a case reads it first.
 * Resource entries live in a manager made on demand.
 */
#include "AssetProbeBodies.h"

#include <cstring>
#include <set>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Null until the first AddResourceEntry and again after ClearResourceEntries.
ResourceManager* s_Resources = nullptr;

class FakeCachingAccess : public CachingAccess
{
public:
    std::vector<CacheIndexEntry> GetIndex() override
    {
        return {{"Shared", 4096, 1700000000}, {"Downloads", -1, 0}};
    }
    int64_t GetSpaceUsed() override { return 4096; }
};

FakeCachingAccess s_FakeCache;

// The managed class of an object, or null.
ScriptingClassPtr ClassOf(Object* object)
{
    // Asking for the class can create the object's managed wrapper as a side effect.
    const ScriptingObjectPtr wrapper = object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
    return wrapper != nullptr ? GetScriptingObjectClass(wrapper) : nullptr;
}
}

void AddResourceEntry(std::string_view path, Object& target)
{
    if (s_Resources == nullptr)
    {
        // Made with the first entry; later entries share this manager until it is cleared.
        s_Resources = static_cast<ResourceManager*>(Object::Produce(ClassID(ResourceManager), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(kResourceManagerSlot, s_Resources);
    }
    s_Resources->GetContainer().emplace(ResourcePath{EngineString(path)}, PPtr<Object>(&target));
}

void RegisterScriptForType(ScriptingObjectPtr systemType)
{
    const ScriptingClassPtr klass = GetScriptingObjectTypeClass(systemType);
    // A class that has a script keeps it, so repeated calls for one type add nothing.
    if (FindScriptForScriptingClass(klass) != nullptr)
        return;
    MonoScript::CreateForClass(klass)->SetHideFlags(kHideFlagDontSave);
}

void ClearResourceEntries()
{
    if (s_Resources == nullptr)
        return;
    // The slot is emptied before the manager is deleted, so the context does not point at a dead
    // object.
    SetManagerPtrInContext(kResourceManagerSlot, nullptr);
    DestroyAndDeleteObject(s_Resources);
    s_Resources = nullptr;
}

AssetBundleCreateRequest* FakeBundleAccess::CreateFromMemory(const uint8_t* bytes, size_t size)
{
    // Stays -1 as long as no request has come since the last switch, which tells no call from a
    // call with 0 bytes.
    memoryBytes = static_cast<int>(size);
    // The size test comes first, so memcmp never reads past a short buffer. 5 bytes give the
    // parsing error, 12 bytes with the right start are incomplete, and 20 log nothing here.
    if (size < 8 || std::memcmp(bytes, "TamsoWeb", 8) != 0)
        ErrorString("Error parsing asset bundle");
    else if (size < 20)
        ErrorString("Asset bundle is incomplete");
    return AssetBundleAccess::CreateFromMemory(bytes, size);
}

AssetBundle* FakeBundleAccess::CreateFromFile(const char* path)
{
    if (std::strcmp(path, "fake.bundle") != 0)
        return nullptr;
    // A newly opened file makes the next Unload count as a first one again.
    unloaded = false;
    AssetBundle* const bundle = static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
    bundle->Reset();
    return bundle;
}

bool FakeBundleAccess::Contains(AssetBundle&, std::string_view name)
{
    return name == "stored";
}

Object* FakeBundleAccess::Load(AssetBundle&, std::string_view name, ScriptingClassPtr klass)
{
    // Counted before the checks, so a load that finds nothing counts too.
    ++loads;
    lastClass = klass != nullptr ? GetScriptingClassName(klass) : "";
    Object* const stored = Object::IDToPointer(asset);
    const ScriptingClassPtr storedClass = ClassOf(stored);
    // The stored object is given only for its own name and for a class it derives from.
    if (name != "stored" || storedClass == nullptr || !ScriptingClassIsSubclassOf(storedClass, klass))
        return nullptr;
    return stored;
}

void FakeBundleAccess::LoadAll(AssetBundle& bundle, ScriptingClassPtr klass, dynamic_array<Object*>& found)
{
    // Goes through Load, so it also raises the count and sets lastClass; it adds one object at
    // most.
    if (Object* const stored = Load(bundle, "stored", klass))
        found.push_back(stored);
}

Object* FakeBundleAccess::GetMainAsset(AssetBundle&)
{
    return Object::IDToPointer(asset);
}

void FakeBundleAccess::Unload(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    if (unloaded)
    {
        AssetBundleAccess::Unload(bundle, unloadAllLoadedObjects);
        return;
    }
    unloaded = true;
}

FakeBundleAccess& GetFakeBundleAccess()
{
    static FakeBundleAccess access;
    return access;
}

void UseFakeBundleAccess(bool use)
{
    FakeBundleAccess& access = GetFakeBundleAccess();
    // The record is reset whether the fake is switched on or off.
    access.asset = 0;
    access.loads = 0;
    access.memoryBytes = -1;
    access.lastClass.clear();
    access.unloaded = false;
    Seams::Set<AssetBundleAccess>(use ? &GetFakeBundleAccess() : nullptr);
}

void UseFakeCachingAccess(bool use)
{
    Seams::Set<CachingAccess>(use ? &s_FakeCache : nullptr);
}

void TestGameCenter::Authenticate()
{
    ++requests;
    // Set at once, so the player is authenticated before the queued answer is delivered.
    authenticated = true;
    QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
}

void TestGameCenter::LoadFriends()
{
    ++requests;
    QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
}

OwnedPtr<GameCenterLeaderboard, kMemManager> TestGameCenter::LoadLeaderboard(const GameCenterLeaderboardQuery&, ScriptingObjectPtr)
{
    // One counter serves all three kinds of request.
    ++requests;
    QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
    return TAMSO_NEW_OWNED(TestGameCenterLeaderboard, kMemManager)();
}

int& TestGameCenterLeaderboard::Live()
{
    // Counts leaderboards not yet destroyed; UseTestGameCenterService does not reset it.
    static int live = 0;
    return live;
}

TestGameCenter& GetTestGameCenter()
{
    static TestGameCenter service;
    return service;
}

void UseTestGameCenterService(bool use)
{
    GetTestGameCenter().requests = 0;
    GetTestGameCenter().authenticated = false;
    Seams::Set<GameCenterService>(use ? &GetTestGameCenter() : nullptr);
}

void SetGameCenterAnswerClass(ScriptingObjectPtr systemType)
{
    SetGameCenterCallbackClass(systemType != nullptr ? GetScriptingObjectTypeClass(systemType) : nullptr);
}

void QueueNamedGameCenterAnswer(std::string_view method, int value)
{
    // Elements of a std::set do not move when others are added, so the pointer handed to the queue
    // stays valid. A name queued twice uses the first copy.
    static std::set<std::string> names;
    QueueGameCenterCallback(names.emplace(method).first->c_str(), value);
}
