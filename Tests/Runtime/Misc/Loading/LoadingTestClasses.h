#pragma once

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Serialize/ObjectSerialize.h"
#include "Runtime/Serialize/PPtr.h"

// Stand-ins registered under the IDs of listed classes whose own code arrives later.

// Registered as MeshRenderer (23, derived from Renderer): a stored lightmap index and a
// reference to any object; it records the "OnLevelWasLoaded" it receives.
class TestLevelRenderer : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(MeshRenderer, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    using Tamso::Component::Component;
    static void InitializeClass();

    struct LevelMessage
    {
        int instanceID;
        int levelIndex;
    };
    static std::vector<LevelMessage>& ReceivedLevelMessages();

    int lightmapIndex = 255;
    PPtr<Object> reference;

private:
    void OnLevelWasLoaded(MessageData& data);
};

// Registered as LightmapSettings (157): how many lightmaps it holds and its mode.
class TestLightmapSettings : public LevelGameManager
{
    TAMSO_OBJECT_CLASS(LightmapSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    using LevelGameManager::LevelGameManager;

    int lightmapCount = 0;
    int lightmapsMode = 0;
};

// Registered as RenderSettings (104): a level manager without data.
class TestRenderSettings : public LevelGameManager
{
    TAMSO_OBJECT_CLASS(RenderSettings, LevelGameManager)

public:
    using LevelGameManager::LevelGameManager;
};

void RegisterLoadingTestClasses();
// The lightmap entries of the level-load services, over the stand-ins.
void InstallTestLightmapServices();
