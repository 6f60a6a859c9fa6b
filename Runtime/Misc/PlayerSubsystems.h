#pragma once

class Object;
struct MessageData;
struct MessageIdentifier;

// The player's own loading steps, the scene operations and the behaviour passes that start-up,
// the frame and shutdown run, each entry set to the engine's function. Tests put recording
// functions in their place. Main thread only.

// Background loading, level switching and the built-in resources.
struct LoadingSubsystem
{
    void (*initializeBuiltinResources)();
    void (*updatePreloading)();
    void (*stopPreloading)();      // stops the loading thread when a preload manager exists
    void (*destroyPreloadManager)();
    void (*resetLevelState)(int levelIndex);
    // Queues the level's load operation of the kind, completes every queued operation and
    // releases it.
    void (*loadLevelAndWait)(const char* levelPath, const char* assetsPath, int levelIndex, int kind);
};

// Scene operations.
struct SceneSubsystem
{
    void (*updateDelayedCalls)(int mask);
    void (*sendMessageToAllActiveGameObjects)(const MessageIdentifier& message, MessageData& data);
    void (*destroyObjectWithChecks)(Object* object);
};

// The per-frame passes of the script behaviours.
struct BehaviourSubsystem
{
    void (*fixedUpdate)();
    void (*update)();
    void (*lateUpdate)();
    void (*updateManagerUpdate)();
    // The managed mouse-event dispatch, with the GUI's mouse-used flag, when the build uses it.
    void (*sendMouseEvents)(bool mouseUsed);
};

struct PlayerSubsystems
{
    LoadingSubsystem loading;
    SceneSubsystem scene;
    BehaviourSubsystem behaviours;
};

PlayerSubsystems& GetPlayerSubsystems();
// Every entry back to its built-in function.
void ResetPlayerSubsystems();
