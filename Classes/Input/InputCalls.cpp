#include "Classes/Input/InputCalls.h"

#include <cstdint>

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Mono/Marshalling/BoundScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
enum class KeyTest
{
    kHeld,
    kDown,
    kUp
};

bool TestKey(const InputManager& input, int key, KeyTest test)
{
    switch (test)
    {
        case KeyTest::kHeld: return input.GetKey(key);
        case KeyTest::kDown: return input.GetKeyDown(key);
        case KeyTest::kUp: return input.GetKeyUp(key);
    }
    return false;
}

bool TestCheckedKey(int key, KeyTest test)
{
    if (key == 0)
        return false;
    if (key < 0 || key >= kKeyCodeCount)
        RaiseTamsoExceptionMessage("Invalid KeyCode enum.");
    return TestKey(GetInputManager(), key, test);
}

// Computed wide, so that no button number wraps into the key range.
bool TestMouseButton(int button, KeyTest test)
{
    const int64_t key = static_cast<int64_t>(kFirstMouseButtonKey) + button;
    if (key < 1 || key >= kKeyCodeCount)
        return false;
    return TestKey(GetInputManager(), static_cast<int>(key), test);
}
}

bool IsKeyHeldForScripts(int key)
{
    return TestCheckedKey(key, KeyTest::kHeld);
}

bool IsKeyDownForScripts(int key)
{
    return TestCheckedKey(key, KeyTest::kDown);
}

bool IsKeyUpForScripts(int key)
{
    return TestCheckedKey(key, KeyTest::kUp);
}

int KeyOfNameForScripts(const ScriptingStringArg& name)
{
    const int key = StringToKey(name.view());
    if (key == 0)
        RaiseTamsoException("Input Key named: %s is unknown", name.c_str());
    return key;
}

bool IsMouseButtonHeld(int button)
{
    return TestMouseButton(button, KeyTest::kHeld);
}

bool IsMouseButtonDown(int button)
{
    return TestMouseButton(button, KeyTest::kDown);
}

bool IsMouseButtonUp(int button)
{
    return TestMouseButton(button, KeyTest::kUp);
}

Vector3f MousePositionForScripts()
{
    const Vector2f& position = GetInputManager().m_MousePosition;
    return Vector3f(position.x, position.y, 0.0f);
}

ScriptingArrayPtr JoystickNamesForScripts()
{
    JoystickNameList names;
    GetJoystickNames(names);
    return ScriptingStringArrayResult(names);
}

void CopyTouchForScripts(int index, TouchRecord& touch)
{
    CopyCountedTouch(index, GetActiveTouchCount(), &GetActiveTouch, touch);
}

void CopyCountedTouch(int index, int visibleCount, bool (*copy)(int index, TouchRecord& touch), TouchRecord& touch)
{
    touch.position = touch.rawPosition = touch.positionDelta = Vector2f(0.0f, 0.0f);
    if (index < 0 || index >= visibleCount)
        RaiseTamsoExceptionMessage("Index out of bounds.");
    if (!copy(index, touch))
        RaiseTamsoExceptionMessage("Internal error.");
}

void CopyLegacyTouchForScripts(int index, LegacyTouchRecord& touch)
{
    touch = LegacyTouchRecord{};
    TouchRecord record = {};
    CopyTouchForScripts(index, record);
    touch.fingerId = record.fingerId;
    touch.position = record.position;
    touch.positionDelta = record.positionDelta;
    touch.timeDelta = record.timeDelta;
    touch.tapCount = record.tapCount;
    touch.phase = record.phase;
}

void CopyAccelerationSampleForScripts(int index, AccelerationSample& sample)
{
    if (!GetAccelerationSample(index, sample))
        RaiseTamsoExceptionMessage("Index out of bounds.");
}

ScriptingObjectPtr WrapperOfLiveObjectAt(const void* address)
{
    return BoundScriptingWrapperAt(address);
}

void SetGyroEnabledForScripts(bool enabled)
{
    if (enabled)
        StartMotionSensors();
    else
        StopGyroscope();
}

void LastLocationForScripts(LocationRecord& location)
{
    if (GetLocationServiceStatus() != kLocationServiceRunning)
        PrintConsole("Location service updates are not enabled. Check Handheld.locationServiceStatus before querying "
                     "last location.\n");
    GetLastLocation(location);
}

void StartLocationUpdates(float desiredAccuracy, float distanceFilter)
{
    LocationService::SetDesiredAccuracy(desiredAccuracy);
    LocationService::SetDistanceFilter(distanceFilter);
    LocationService::StartUpdatingLocation();
}

HeadingRecord CompassReading()
{
    return *GetLastHeading();
}

Vector3f CompassRawVector()
{
    const HeadingRecord& heading = *GetLastHeading();
    return Vector3f(heading.rawX, heading.rawY, heading.rawZ);
}
