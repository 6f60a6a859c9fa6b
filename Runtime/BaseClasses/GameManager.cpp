#include "Runtime/BaseClasses/GameManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"

GameManager::~GameManager()
{
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
    {
        if (GetManagerFromContext(slot) == this)
            SetManagerPtrInContext(slot, nullptr);
    }
}

const char* LevelGameManager::GetName() const
{
    return GetClassName().c_str();
}

const char* GlobalGameManager::GetName() const
{
    return GetClassName().c_str();
}
