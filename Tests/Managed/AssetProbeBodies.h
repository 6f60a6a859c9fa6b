#pragma once

#include <string>
#include <string_view>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Loading/Services/ApplicationLayerServices.h"
#include "Runtime/Loading/AssetBundleAccess.h"
#include "Runtime/Loading/CachingAccess.h"
#include "Runtime/Loading/Services/GameCenterCallbacks.h"
#include "Runtime/Loading/Services/GameCenterService.h"

class Object;

// The native halves of the probe of AssetProbe.bindings.

void AddResourceEntry(std::string_view path, Object& target);
void RegisterScriptForType(ScriptingObjectPtr systemType);
void ClearResourceEntries();

// Bytes that do not start with "TamsoWeb" log "Error parsing asset bundle", fewer than 20 that do
// "Asset bundle is incomplete"; each request is done at once without a bundle. The file
// "fake.bundle" gives a new bundle whose "stored" entry is the asset; loads are counted.
class FakeBundleAccess : public AssetBundleAccess
{
public:
    AssetBundleCreateRequest* CreateFromMemory(const uint8_t* bytes, size_t size) override;
    AssetBundle* CreateFromFile(const char* path) override;
    bool Contains(AssetBundle& bundle, std::string_view name) override;
    Object* Load(AssetBundle& bundle, std::string_view name, ScriptingClassPtr klass) override;
    void LoadAll(AssetBundle& bundle, ScriptingClassPtr klass, dynamic_array<Object*>& found) override;
    Object* GetMainAsset(AssetBundle& bundle) override;
    // The first call drops the bundle's files; later ones find them gone.
    void Unload(AssetBundle& bundle, bool unloadAllLoadedObjects) override;

    int asset = 0;
    int loads = 0;
    int memoryBytes = -1;
    std::string lastClass;
    bool unloaded = false;
};
FakeBundleAccess& GetFakeBundleAccess();
void UseFakeBundleAccess(bool use);

void UseFakeCachingAccess(bool use);

// Available; authenticating is one request, answered through the queue with 1; the player is
// "TestPlayer" ("G:1001"). Leaderboards are loading until disposed.
class TestGameCenter : public GameCenterService
{
public:
    bool IsAvailable() override { return true; }
    void Authenticate() override;
    bool IsAuthenticated() override { return authenticated; }
    std::string GetUserName() override { return authenticated ? "TestPlayer" : ""; }
    std::string GetUserID() override { return authenticated ? "G:1001" : ""; }
    void LoadFriends() override;
    OwnedPtr<GameCenterLeaderboard, kMemManager> LoadLeaderboard(const GameCenterLeaderboardQuery& query, ScriptingObjectPtr leaderboard) override;

    int requests = 0;
    bool authenticated = false;
};

class TestGameCenterLeaderboard : public GameCenterLeaderboard
{
public:
    TestGameCenterLeaderboard() { ++Live(); }
    ~TestGameCenterLeaderboard() override { --Live(); }
    bool IsLoading() const override { return true; }
    static int& Live();
};

TestGameCenter& GetTestGameCenter();
void UseTestGameCenterService(bool use);
void SetGameCenterAnswerClass(ScriptingObjectPtr systemType);
// The name is kept for as long as the process runs, as a queued literal would be.
void QueueNamedGameCenterAnswer(std::string_view method, int value);
