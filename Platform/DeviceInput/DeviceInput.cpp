#include "Platform/DeviceInput/DeviceInput.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "Platform/DeviceInput/GameController.h"
#include "Platform/DeviceInput/LocationManager.h"
#include "Platform/DeviceInput/MotionManager.h"
#include "Platform/DeviceInput/SystemKeyboard.h"
#include "Platform/DeviceInput/TextInput.h"
#include "Platform/DeviceInput/TouchScreen.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Window.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<DeviceInput::IKeyHandler> Seams::Slot<DeviceInput::IKeyHandler>{"DeviceInput::IKeyHandler", SeamNeed::kRequired};

namespace
{
struct PendingTask
{
    DeviceInput::MainThreadTask task;
    void* context;
};

const SeamListing s_KeyHandlerListing{Seams::Slot<DeviceInput::IKeyHandler>};
RecordedInput s_Recording;
size_t s_NextEvent = 0;
double s_RecordingStart = 0.0;
std::mutex s_TaskMutex;
std::vector<PendingTask, stl_allocator<PendingTask, kMemDefault>> s_Tasks;

GameController* RecordedController(const RecordedInputEvent& event)
{
    GameController* const controller = GameControllerFramework::FindController(event.index);
    if (controller == nullptr)
    {
        char message[128];
        snprintf(message, sizeof(message), "Recorded input: controller %d is not connected", event.index);
        ErrorString(message);
    }
    return controller;
}

void ApplyTouch(const RecordedInputEvent& event, double time)
{
    const Vector2f location(static_cast<float>(event.values[0]), static_cast<float>(event.values[1]));
    switch (event.action)
    {
    case kTouchBegin: TouchScreen::Begin(event.index, location, time); break;
    case kTouchMove: TouchScreen::Move(event.index, location, time); break;
    case kTouchEnd: TouchScreen::End(event.index, location, time); break;
    default: TouchScreen::Cancel(event.index, time); break;
    }
}

void ApplyKeyboardAction(int action)
{
    if (action == kKeyboardReturn)
        SystemKeyboard::PressReturn();
    else
        TapVisibleToolbarItem(InterfaceState::GetKeyWindow(), action == kKeyboardDone ? 0 : 1);
}

void Apply(const RecordedInputEvent& event, double time)
{
    const double* const v = event.values;
    switch (event.kind)
    {
    case kRecordedTilt:
        MotionHardware::SetAcceleration(Vector3f(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])));
        break;
    case kRecordedTouch:
        ApplyTouch(event, time);
        break;
    case kRecordedKey:
        if (!DeviceInput::SetKey(event.text.c_str(), event.action != 0))
            ErrorString(("Recorded input: unknown key \"" + TempString(event.text.c_str()) + "\"").c_str());
        break;
    case kRecordedPadConnect:
        GameControllerFramework::Connect(event.index, (event.flags & kRecordedPadFlagExtended) != 0,
                                         (event.flags & kRecordedPadFlagWired) != 0, event.text.c_str());
        break;
    case kRecordedPadDisconnect:
        GameControllerFramework::Disconnect(event.index);
        break;
    case kRecordedPadButton:
        if (GameController* const controller = RecordedController(event))
        {
            const bool pressed = (event.flags & kRecordedPadFlagPressed) != 0;
            controller->SetControl(static_cast<RecordedPadControl>(event.action), pressed, pressed ? 1.0f : 0.0f);
        }
        break;
    case kRecordedPadAxis:
        if (GameController* const controller = RecordedController(event))
            controller->SetAxis(static_cast<RecordedPadAxis>(event.action), static_cast<float>(v[0]));
        break;
    case kRecordedPadPause:
        if (GameController* const controller = RecordedController(event))
            controller->PressPause();
        break;
    case kRecordedLocation:
        LocationHardware::ReportLocation(Location{LocationHardware::GetEpochOffset() + time, v[0], v[1], v[2], v[3], v[4]});
        break;
    case kRecordedHeading:
        LocationHardware::ReportHeading(Heading{v[0], v[1], v[2], v[3], v[4], LocationHardware::GetEpochOffset() + time});
        break;
    case kRecordedKeyboardText:
        SystemKeyboard::TypeText(event.text.c_str());
        break;
    case kRecordedKeyboardAction:
        ApplyKeyboardAction(event.action);
        break;
    }
}

void RunMainThreadTasks()
{
    std::vector<PendingTask, stl_allocator<PendingTask, kMemDefault>> tasks;
    {
        std::lock_guard<std::mutex> lock(s_TaskMutex);
        tasks.swap(s_Tasks);
    }
    for (const PendingTask& pending : tasks)
        pending.task(pending.context);
}
}

namespace DeviceInput
{
bool SetKey(const char* keyName, bool down)
{
    IKeyHandler* const handler = Seams::Get<DeviceInput::IKeyHandler>();
    return handler != nullptr && handler->SetKeyState(keyName, down);
}

void SetRecording(const RecordedInput& events)
{
    s_Recording = events;
    s_NextEvent = 0;
    s_RecordingStart = MotionHardware::GetTime();
}

bool IsRecordingFinished()
{
    return s_NextEvent >= s_Recording.size();
}

void AdvanceTo(double time)
{
    RunMainThreadTasks();
    while (s_NextEvent < s_Recording.size() && s_RecordingStart + s_Recording[s_NextEvent].time <= time)
    {
        const RecordedInputEvent& event = s_Recording[s_NextEvent++];
        const double eventTime = s_RecordingStart + event.time;
        MotionHardware::AdvanceTo(eventTime);
        Apply(event, eventTime);
    }
    MotionHardware::AdvanceTo(time);
}

void PerformOnMainThread(MainThreadTask task, void* context)
{
    std::lock_guard<std::mutex> lock(s_TaskMutex);
    s_Tasks.push_back(PendingTask{task, context});
}

void Reset()
{
    s_Recording.clear();
    s_NextEvent = 0;
    s_RecordingStart = 0.0;
    {
        std::lock_guard<std::mutex> lock(s_TaskMutex);
        s_Tasks.clear();
    }
    TouchScreen::Reset();
    GameControllerFramework::DisconnectAll();
    MotionHardware::Reset();
}
}
