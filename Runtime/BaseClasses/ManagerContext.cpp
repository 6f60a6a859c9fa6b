#include "Runtime/BaseClasses/ManagerContext.h"

namespace
{
constinit ManagerContext s_ManagerContext = {};
}

ManagerContext& GetManagerContext()
{
    return s_ManagerContext;
}

Object* GetManagerFromContext(int slot)
{
    return s_ManagerContext.m_Managers[slot];
}

Object* GetManagerPtrFromContext(int slot)
{
    return s_ManagerContext.m_Managers[slot];
}

void SetManagerPtrInContext(int slot, Object* manager)
{
    s_ManagerContext.m_Managers[slot] = manager;
}
