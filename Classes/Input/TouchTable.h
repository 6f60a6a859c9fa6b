#pragma once

#include <cstdint>

#include "Platform/Display/Touch.h"
#include "Runtime/Math/Vector2.h"

class View;

// The managed Touch record: the first part of every touch slot, copied as one block.
struct TouchRecord
{
    int32_t fingerId;
    Vector2f position;        // screen pixels, origin bottom-left
    Vector2f rawPosition;     // points of the reference view, origin top-left
    Vector2f positionDelta;   // pixels moved during the current event window
    float timeDelta;          // seconds accumulated during the current event window
    int32_t tapCount;
    int32_t phase;            // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
};
static_assert(sizeof(TouchRecord) == 40, "the managed Touch record is 40 bytes");

struct TouchSlot
{
    TouchRecord record;
    const Touch* touch;       // identity of the owning touch; null = free
    uint32_t lastFrame;       // touch frame counter at the last update
    float timestamp;
    int32_t pendingEnd;       // 0, or 3 / 4: an end held back one frame
};

enum { kTouchSlotCount = 16 };

enum TouchPolicy
{
    kTouchesIgnored = 0,
    kTouchesInEngineView = 1,
    kTouchesInOwnView = 2
};

// The table of 16 touch slots that the touch events write and the frame reads. Main thread
// only, except the frame counter, which the accelerometer's thread reads.
void InitTouchTable();
void ResetTouchInput();
// The touch events' handler: the changed touches and all touches of the event.
void ProcessTouches(const TouchSet& changed, const TouchSet& all);
// Once per unpaused frame: delayed ends, stationary touches, the counter, mouse emulation and
// the game-controller poll.
void TouchFrameAdvance();

int GetActiveTouchCount();
// Copies the index-th visible touch; false when there is none.
bool GetActiveTouch(int index, TouchRecord& out);
int GetHeldTouchCount();
uint32_t GetTouchFrameCounter();
const TouchSlot& GetTouchSlot(int index);

void SetViewTouchPolicy(const View* view, int policy);
void ClearViewTouchPolicy(const View* view);
int GetViewTouchPolicy(const View* view);

// The view point (x, y) as screen pixels with the origin at the bottom-left.
Vector2f ConvertTouchPosition(float x, float y, const View* view);
