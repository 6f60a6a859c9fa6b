#pragma once

#include <string_view>

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

// A recorded input file: timed lines of what the device's sensors, touch screen, keys, game
// controllers and on-screen keyboard delivered. The text form is documented in the README.
enum RecordedInputKind
{
    kRecordedTilt,             // values: x, y, z in g
    kRecordedTouch,            // action: RecordedTouchAction; index: finger; values: x, y in points
    kRecordedKey,              // action: 1 down, 0 up; text: the key name
    kRecordedPadConnect,       // index: pad; flags: extended, wired; text: the vendor name
    kRecordedPadDisconnect,    // index: pad
    kRecordedPadButton,        // index: pad; action: RecordedPadControl; flags: pressed
    kRecordedPadAxis,          // index: pad; action: RecordedPadAxis; values: the value
    kRecordedPadPause,         // index: pad
    kRecordedLocation,         // values: latitude, longitude, altitude, horizontal and vertical accuracy
    kRecordedHeading,          // values: magnetic and true heading, raw x, y, z
    kRecordedKeyboardText,     // text: typed into the on-screen keyboard
    kRecordedKeyboardAction    // action: RecordedKeyboardAction
};

enum RecordedTouchAction { kTouchBegin, kTouchMove, kTouchEnd, kTouchCancel };
enum RecordedPadControl
{
    kPadUp, kPadDown, kPadLeft, kPadRight, kPadA, kPadB, kPadX, kPadY,
    kPadLeftShoulder, kPadRightShoulder, kPadLeftTrigger, kPadRightTrigger, kPadControlCount
};
enum RecordedPadAxis { kPadLeftX, kPadLeftY, kPadRightX, kPadRightY, kPadAxisCount };
enum RecordedKeyboardAction { kKeyboardReturn, kKeyboardDone, kKeyboardCancel };
enum { kRecordedPadFlagExtended = 1, kRecordedPadFlagWired = 2, kRecordedPadFlagPressed = 4 };

struct RecordedInputEvent
{
    double time = 0.0;   // seconds since the start of the run
    RecordedInputKind kind = kRecordedTilt;
    int action = 0;
    int index = 0;
    int flags = 0;
    double values[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    EngineString text;
};

typedef std::vector<RecordedInputEvent, stl_allocator<RecordedInputEvent, kMemDefault>> RecordedInput;

// A file may have at most this many fingers down and controllers connected at the same time.
constexpr int kRecordedFingersDownAtMost = 16;
constexpr int kRecordedControllersConnectedAtMost = 16;

// Parses the text; a malformed line (a NUL byte in it too), or one that goes past the limits on
// fingers and controllers, is logged with its line number and gives false with no events.
bool ReadInputRecording(std::string_view text, RecordedInput& events);
// Reads the file; a missing file is logged and gives false.
bool LoadInputRecording(const char* path, RecordedInput& events);
// The text form, read back unchanged by ReadInputRecording.
EngineString WriteInputRecording(const RecordedInput& events);
bool SaveInputRecording(const char* path, const RecordedInput& events);
