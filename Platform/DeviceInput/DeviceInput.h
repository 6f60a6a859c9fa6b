#pragma once

#include "Platform/DeviceInput/InputRecording.h"
#include "Runtime/Utilities/Seam.h"

// The device's input as each turn of the run loop delivers it: the recorded input (headless)
// to the touch screen, motion, location, controller and keyboard hardware, the motion readings
// due in between, and tasks handed to the main thread. Main thread only, except
// PerformOnMainThread.
namespace DeviceInput
{
// Where the keyboard's keys go: the input manager's keys.
class IKeyHandler
{
public:
    // Sets the key of that name (the input manager's key names) down or up; false for an unknown
    // name.
    virtual bool SetKeyState(const char* keyName, bool down) = 0;

protected:
    ~IKeyHandler() = default;
};

// Gives the key handler the key; false when there is no handler or it does not know the name.
bool SetKey(const char* keyName, bool down);

// Plays the events from the current device time on, each at its own time.
void SetRecording(const RecordedInput& events);
bool IsRecordingFinished();

// Runs the tasks handed to the main thread, then delivers the recorded events due up to the device
// time with the accelerometer readings due between them.
void AdvanceTo(double time);

// The function runs on the main thread in the next AdvanceTo.
typedef void (*MainThreadTask)(void* context);
void PerformOnMainThread(MainThreadTask task, void* context);

// No recording, no tasks, the hardware at rest and the clock at 0.
void Reset();
}

template<> Seam<DeviceInput::IKeyHandler> Seams::Slot<DeviceInput::IKeyHandler>;
