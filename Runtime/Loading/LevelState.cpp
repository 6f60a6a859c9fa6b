/*
 * Keeps the process's one record of the loaded level and answers questions about it, taking the
 * names of indexed levels and the level count from the build settings. Without build settings the
 * name is empty and the count 0.
 */
#include "Runtime/Loading/LevelState.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Settings/BuildSettings.h"

namespace
{
LevelState& State()
{
    static LevelState s_State;
    return s_State;
}
}

LevelState& GetLevelState()
{
    return State();
}

void ResetLevelState(int levelIndex)
{
    LevelState& state = State();
    state.dontDestroyOnLoad.clear();
    state.levelIndex = levelIndex;
    state.loadedByName = false;
    state.levelName.clear();
    state.pendingLevelName.clear();
}

void MarkDontDestroyOnLoad(Object* object)
{
    State().dontDestroyOnLoad.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

int GetLoadedLevel()
{
    return State().levelIndex;
}

EngineString GetLoadedLevelName()
{
    const LevelState& state = State();
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    // A negative index alone does not mean a streamed level: before any load it is -1 with
    // loadedByName false, and the name is empty.
    if (state.levelIndex >= 0)
        return buildSettings != nullptr ? buildSettings->GetLevelName(state.levelIndex) : EngineString();
    return state.loadedByName ? state.levelName : EngineString();
}

int GetLevelCount()
{
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    return buildSettings != nullptr ? buildSettings->GetLevelCount() : 0;
}
