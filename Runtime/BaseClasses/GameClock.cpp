#include "Runtime/BaseClasses/GameClock.h"

namespace
{
constinit IGameClock* s_Clock = nullptr;
}

IGameClock* GetIGameClock()
{
    return s_Clock;
}

void SetIGameClock(IGameClock* clock)
{
    s_Clock = clock;
}
