#include "Runtime/BaseClasses/PlayerLoopHooks.h"

namespace
{
constinit PlayerLoopHooks s_Hooks = {};
constinit uint32_t s_FrameCounter = 0;
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_Hooks;
}

uint32_t GetPlayerFrameCounter()
{
    return s_FrameCounter;
}

void AdvancePlayerFrameCounter()
{
    ++s_FrameCounter;
}
