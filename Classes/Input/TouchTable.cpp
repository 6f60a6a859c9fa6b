/*
 * Collects touch events into fixed slots and presents them to the game one frame at a time.
 * ProcessTouches frees finished slots, finds or claims one for each changed touch and stamps it
 * with the frame counter; several events under one counter value merge into one window.
 * TouchFrameAdvance closes the window: it delivers held-back ends, marks silent touches stationary
 * and raises the counter. Readers then see the slots stamped with the value just closed.
 * InitTouchTable has to run first, because it sets the counter above the stamp of a reset slot.
 */
#include "Classes/Input/TouchTable.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "Classes/Input/GameControllers.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/MouseEmulation.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/Input/iPhoneInput.h"
#include "Platform/Display/View.h"
#include "Runtime/Utilities/Log.h"

namespace
{
typedef std::set<const View*, std::less<const View*>, stl_allocator<const View*, kMemDefault>> ViewSet;

TouchSlot s_Slots[kTouchSlotCount];
std::atomic<uint32_t> s_FrameCounter{0};
ViewSet s_IgnoredViews;
ViewSet s_EngineViews;

bool IsEnd(int phase)
{
    return phase == kTouchPhaseEnded || phase == kTouchPhaseCancelled;
}

// A null touch is what marks a slot free. The stamp 0 lies below a counter that starts at 1, so
// the first update of a claimed slot opens a new window.
void ResetSlots()
{
    for (int i = 0; i < kTouchSlotCount; ++i)
    {
        TouchSlot& slot = s_Slots[i];
        slot.record.fingerId = i;
        slot.touch = nullptr;
        slot.lastFrame = 0;
        slot.record.phase = kTouchPhaseCancelled;
        slot.pendingEnd = 0;
    }
}

// The counter is one past the closed window: a slot stamped 7 is visible while the counter is 8
// and drops out at 9 unless it was stamped again.
bool IsVisible(const TouchSlot& slot, uint32_t counter)
{
    return slot.touch != nullptr && slot.lastFrame + 1 == counter;
}

// The slot of the touch that is still live, else a free slot claimed for it; null when full.
TouchSlot* FindSlot(const Touch* touch, uint32_t counter)
{
    for (TouchSlot& slot : s_Slots)
    {
        if (slot.touch != touch)
            continue;
        // A touch whose end is already recorded in this window, or held back, no longer matches.
        // If the same pointer begins again it takes another slot, and the earlier end can still be
        // reported.
        const bool finished = (slot.lastFrame >= counter && IsEnd(slot.record.phase)) || IsEnd(slot.pendingEnd);
        if (!finished)
            return &slot;
    }
    for (TouchSlot& slot : s_Slots)
    {
        if (slot.touch == nullptr)
        {
            slot.touch = touch;
            return &slot;
        }
    }
    // With all slots taken, ProcessTouches drops the change of a further touch.
    return nullptr;
}

// Starts the sums at zero; UpdateSlot adds to them for each further event of the window.
void ResetWindow(TouchSlot& slot, int phase)
{
    slot.record.positionDelta = Vector2f(0.0f, 0.0f);
    slot.record.timeDelta = 0.0f;
    slot.record.tapCount = 0;
    slot.record.phase = phase;
    slot.pendingEnd = 0;
}

// Merges the phases of one window so that no begin is lost. Moved then ended becomes ended at
// once, but began then ended stays began and keeps the end in pendingEnd for the next frame.
// Stationary then moved becomes moved, while began then moved stays began.
void UpdatePhase(TouchSlot& slot, const Touch& touch, uint32_t counter)
{
    const int phase = touch.GetPhase();
    if (phase == kTouchPhaseBegan)
    {
        // Replaces the time left by the slot's former touch, so that the first timeDelta does not
        // span the gap between the two.
        slot.timestamp = static_cast<float>(touch.GetTimestamp());
        ResetWindow(slot, phase);
    }
    else if (slot.lastFrame < counter)
        ResetWindow(slot, phase);
    else if (IsEnd(phase))
    {
        if (slot.record.phase != kTouchPhaseBegan)
            slot.record.phase = phase;
        else
            slot.pendingEnd = phase;
    }
    else if (phase == kTouchPhaseMoved && slot.record.phase == kTouchPhaseStationary)
        slot.record.phase = kTouchPhaseMoved;
}

void UpdateSlot(TouchSlot& slot, const Touch& touch, uint32_t counter)
{
    // Has to come before the sums and the stamp below: it clears the sums for a new window and
    // recognizes one by the old lastFrame.
    UpdatePhase(slot, touch, counter);
    View* const reference = s_EngineViews.count(touch.GetView()) != 0 ? GetEngineView() : touch.GetView();
    const Vector2f location = touch.LocationInView(reference);
    const Vector2f previous = touch.PreviousLocationInView(reference);
    // Both points are converted before subtracting, so the delta is in screen pixels with y up,
    // like the position. Two events of 3 and 4 pixels in one window add up to 7.
    const Vector2f position = ConvertTouchPosition(location.x, location.y, reference);
    const Vector2f previousPosition = ConvertTouchPosition(previous.x, previous.y, reference);
    slot.record.position = position;
    slot.record.rawPosition = location;
    slot.record.positionDelta.x += position.x - previousPosition.x;
    slot.record.positionDelta.y += position.y - previousPosition.y;
    slot.record.tapCount = touch.GetTapCount();
    const double timestamp = touch.GetTimestamp();
    slot.record.timeDelta += std::max(0.0f, static_cast<float>(timestamp - static_cast<double>(slot.timestamp)));
    slot.lastFrame = counter;
    slot.record.timeDelta = std::max(0.0f, slot.record.timeDelta);
    slot.timestamp = std::max(0.0f, static_cast<float>(timestamp));
}

// Cancels held touches that the event's full set no longer contains. Without this,
// TouchFrameAdvance would keep them alive as stationary.
void CancelStaleTouches(const TouchSet& all)
{
    for (TouchSlot& slot : s_Slots)
    {
        if (slot.touch == nullptr || IsEnd(slot.record.phase) || IsEnd(slot.pendingEnd))
            continue;
        if (std::find(all.begin(), all.end(), slot.touch) != all.end())
            continue;
        slot.record.phase = kTouchPhaseCancelled;
        LogStringToConsole("Stale touch detected!", 0, "", 311, kError, 0, 0);
    }
}
}

namespace
{
class TouchTableEntry final : public IEngineViewTouches
{
public:
    void ProcessTouches(const TouchSet& changed, const TouchSet& all) override { ::ProcessTouches(changed, all); }
};

constinit TouchTableEntry s_TouchTableEntry;
}

void InitTouchTable()
{
    SetEngineViewTouches(&s_TouchTableEntry);
    // Only here does the counter restart; ResetTouchInput empties the slots and lets it run on.
    s_FrameCounter.store(1, std::memory_order_relaxed);
    ResetSlots();
    ClearAccelerationSamples();
}

void ResetTouchInput()
{
    ResetSlots();
    ClearAccelerationSamples();
    StopDeviceOrientationNotifications();
}

void ProcessTouches(const TouchSet& changed, const TouchSet& all)
{
    const uint32_t counter = GetTouchFrameCounter();
    // An end stamped in the current window keeps its slot, since freeing it now would discard it
    // before a frame could show it.
    for (TouchSlot& slot : s_Slots)
        if (slot.lastFrame < counter && slot.touch != nullptr && IsEnd(slot.record.phase))
            slot.touch = nullptr;

    for (const Touch* touch : changed)
    {
        if (s_IgnoredViews.count(touch->GetView()) != 0)
            continue;
        if (TouchSlot* const slot = FindSlot(touch, counter))
            UpdateSlot(*slot, *touch, counter);
    }
    CancelStaleTouches(all);
}

void TouchFrameAdvance()
{
    // Example of a tap that begins and ends at counter 5: the slot is stamped 5 with phase began
    // and pendingEnd 3. This call skips it and raises the counter to 6, so began is visible. The
    // next call turns the phase into ended, stamps 6 and raises the counter to 7, so ended is
    // visible. After the one that follows, the slot is out of sight.
    const uint32_t counter = GetTouchFrameCounter();
    for (TouchSlot& slot : s_Slots)
    {
        if (slot.lastFrame >= counter || slot.touch == nullptr || IsEnd(slot.record.phase) || !IsEnd(slot.pendingEnd))
            continue;
        slot.record.phase = slot.pendingEnd;
        slot.pendingEnd = 0;
        slot.record.positionDelta = Vector2f(0.0f, 0.0f);
        slot.lastFrame = counter;
    }
    // Touches without an event in this window are stamped too, or they would vanish from the
    // readers while still held. Ends delivered by the first loop already carry the stamp and are
    // left alone.
    for (TouchSlot& slot : s_Slots)
    {
        if (slot.lastFrame >= counter || slot.touch == nullptr || IsEnd(slot.record.phase))
            continue;
        slot.record.phase = kTouchPhaseStationary;
        slot.record.positionDelta = Vector2f(0.0f, 0.0f);
        slot.lastFrame = counter;
    }
    // Raised before the mouse emulation, so that the slots stamped above already count as visible
    // there.
    s_FrameCounter.store(counter + 1, std::memory_order_release);
    EmulateMouseFromTouches();
    PollGameControllers();
}

int GetActiveTouchCount()
{
    const uint32_t counter = GetTouchFrameCounter();
    return static_cast<int>(std::count_if(std::begin(s_Slots), std::end(s_Slots),
                                          [counter](const TouchSlot& slot) { return IsVisible(slot, counter); }));
}

// The index counts visible touches, not slots: with slots 0 and 3 visible, index 1 yields slot 3.
// On false, out is unchanged.
bool GetActiveTouch(int index, TouchRecord& out)
{
    const uint32_t counter = GetTouchFrameCounter();
    for (const TouchSlot& slot : s_Slots)
    {
        if (!IsVisible(slot, counter))
            continue;
        if (index-- == 0)
        {
            out = slot.record;
            return true;
        }
    }
    return false;
}

// Ignores the stamp, and counts a touch whose end is still held back.
int GetHeldTouchCount()
{
    return static_cast<int>(std::count_if(std::begin(s_Slots), std::end(s_Slots), [](const TouchSlot& slot) {
        return slot.touch != nullptr && !IsEnd(slot.record.phase);
    }));
}

uint32_t GetTouchFrameCounter()
{
    return s_FrameCounter.load(std::memory_order_acquire);
}

const TouchSlot& GetTouchSlot(int index)
{
    return s_Slots[index];
}

// Clearing first keeps a view in at most one set. Being in neither means kTouchesInOwnView.
void SetViewTouchPolicy(const View* view, int policy)
{
    ClearViewTouchPolicy(view);
    if (policy == kTouchesIgnored)
        s_IgnoredViews.insert(view);
    else if (policy == kTouchesInEngineView)
        s_EngineViews.insert(view);
}

void ClearViewTouchPolicy(const View* view)
{
    s_IgnoredViews.erase(view);
    s_EngineViews.erase(view);
}

int GetViewTouchPolicy(const View* view)
{
    if (s_IgnoredViews.count(view) != 0)
        return kTouchesIgnored;
    return s_EngineViews.count(view) != 0 ? kTouchesInEngineView : kTouchesInOwnView;
}

// Scales by the share of the view and flips y. On a 320 x 480 view and a 640 x 960 screen, (80,
// 120) becomes (640 * 0.25, 960 * 0.75) = (160, 720).
Vector2f ConvertTouchPosition(float x, float y, const View* view)
{
    const float w = view != nullptr ? view->GetBounds().width : 0.0f;
    const float h = view != nullptr ? view->GetBounds().height : 0.0f;
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    const float width = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    return Vector2f(width * (x / w), height * (1.0f - y / h));
}
