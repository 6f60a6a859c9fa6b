#pragma once

#include <string_view>

#include "Classes/Input/GameControllers.h"
#include "Classes/Input/LocationService.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/Input/iPhoneInput.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

// Hand-written bodies of the internal calls of Input.bindings: the key tests with
// their checks, the copies of touches and acceleration samples, and the sensor readings. Main
// thread.

// There is one gyroscope: index 0.
inline int GetMainGyroIndex()
{
    return 0;
}

// Key code 0 is false; a code outside 0 to 569 raises TamsoEngine.TamsoException
// "Invalid KeyCode enum.". Held includes pressed this frame.
bool IsKeyHeldForScripts(int key);
bool IsKeyDownForScripts(int key);
bool IsKeyUpForScripts(int key);
// The code of a key name; an unknown name raises TamsoEngine.TamsoException
// "Input Key named: <name> is unknown".
int KeyOfNameForScripts(const ScriptingStringArg& name);

// Mouse button b is key code 323 + b; a button whose code lies outside 1 to 569 reads false.
bool IsMouseButtonHeld(int button);
bool IsMouseButtonDown(int button);
bool IsMouseButtonUp(int button);
// (x, y, 0) in screen pixels.
Vector3f MousePositionForScripts();
ScriptingArrayPtr JoystickNamesForScripts();

// The index-th visible touch; outside the visible touches raises TamsoEngine.TamsoException
// "Index out of bounds.", a table that changed under the walk "Internal error.".
void CopyTouchForScripts(int index, TouchRecord& touch);
// The same over a touch table read in two steps: its count of visible touches, then the copy of
// the index-th one, which fails when the table changed in between.
void CopyCountedTouch(int index, int visibleCount, bool (*copy)(int index, TouchRecord& touch), TouchRecord& touch);
// The older touch record of scripts: a touch without its raw position.
struct LegacyTouchRecord
{
    int32_t fingerId;
    Vector2f position;        // screen pixels, origin bottom-left
    Vector2f positionDelta;   // pixels moved since the touch was last reported
    float timeDelta;          // seconds since the touch was last reported
    int32_t tapCount;
    int32_t phase;            // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
};
static_assert(sizeof(LegacyTouchRecord) == 32, "the managed iPhoneTouch record is 32 bytes");
// CopyTouchForScripts into the older record, field by field; the same failures.
void CopyLegacyTouchForScripts(int index, LegacyTouchRecord& touch);
// Sample index of the current list, checked and copied under one lock; outside the list raises
// TamsoEngine.TamsoException "Index out of bounds.".
void CopyAccelerationSampleForScripts(int index, AccelerationSample& sample);
// The wrapper of the live engine object at the address, or null. Scripts know an engine object's
// address only from its wrapper: the address is looked up among the objects bound to wrappers,
// only compared, never followed.
ScriptingObjectPtr WrapperOfLiveObjectAt(const void* address);

// True starts the motion updates, false stops the gyroscope and device-motion updates.
void SetGyroEnabledForScripts(bool enabled);

// The last location, zeros before the first fix; while the service is not running the console
// first gets a line saying so.
void LastLocationForScripts(LocationRecord& location);
// The accuracy and the distance filter, then the start of the updates.
void StartLocationUpdates(float desiredAccuracy, float distanceFilter);
// The last compass reading, zeros before the first.
HeadingRecord CompassReading();
Vector3f CompassRawVector();
