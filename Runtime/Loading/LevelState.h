#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// What scripts ask about the loaded level, and the objects that survive level changes. One
// record for the process, main thread only.
struct LevelState
{
    // The last level loaded by index; -1 for a level loaded by name from a stream.
    int levelIndex = -1;
    // Instance IDs marked to survive level changes, in marking order (0 for null).
    dynamic_array<int> dontDestroyOnLoad{kMemManager};
    bool loadedByName = false;
    EngineString levelName;
    // The streamed level whose files were resolved last; taken by the next switch.
    EngineString pendingLevelName;
    // Level loads refused since start-up (a level not in the build, a file that cannot be read);
    // a headless run that had one exits with a failure status.
    int failedLoadCount = 0;
};

LevelState& GetLevelState();
// Empties the survivors and both names, clears the loaded-by-name flag and sets the index; the
// failed loads stay counted.
void ResetLevelState(int levelIndex);
// Appends the object's instance ID, again for an object marked twice.
void MarkDontDestroyOnLoad(Object* object);

int GetLoadedLevel();
// The build's name for an indexed level, the stream's name for a streamed one, else empty.
EngineString GetLoadedLevelName();
int GetLevelCount();
