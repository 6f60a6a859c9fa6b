#include "Runtime/GfxDevice/ScreenManager.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
constinit ScreenManager* s_ScreenManager = nullptr;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}

void SetScreenManager(ScreenManager* manager)
{
    s_ScreenManager = manager;
}

void ReleaseScreenManager()
{
    ScreenManager* const manager = s_ScreenManager;
    s_ScreenManager = nullptr;
    TAMSO_DELETE(manager, kMemManager);
}
