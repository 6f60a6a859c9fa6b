/*
 * Runs position updates and the compass through one location manager and keeps the newest reading
 * of each. Requests go down to the manager; answers come back through its delegate, which writes
 * the static records and statuses that the getters read. Position and compass have separate
 * statuses: a start sets initializing, and the first reading sets running. Compass values are
 * turned to the interface orientation as they arrive, so a later change of orientation leaves the
 * stored record as it was.
 */
#include "Classes/Input/LocationService.h"

#include <cmath>

#include "Classes/Input/MotionSensors.h"
#include "Platform/DeviceInput/LocationManager.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
LocationServiceStatus s_LocationStatus = kLocationServiceStopped;
LocationServiceStatus s_HeadingStatus = kLocationServiceStopped;
float s_DesiredAccuracy = 1000.0f;
float s_DistanceFilter = 500.0f;
LocationRecord s_LastLocation = {};
HeadingRecord s_LastHeading = {};

// The delegate of the service's manager: stores what arrives.
class LocationServiceDelegate : public LocationManagerDelegate
{
public:
    void DidUpdateToLocation(LocationManager&, const Location& location, const Location*) override
    {
        s_LocationStatus = kLocationServiceRunning;
        // The timestamp stays a double because a float near 1.7 billion seconds moves in steps of
        // 128. Coordinates lose little: near 120 degrees a float steps by about 0.0000076, less
        // than a metre on the ground.
        s_LastLocation.timestamp = location.timestamp;
        s_LastLocation.latitude = static_cast<float>(location.latitude);
        s_LastLocation.longitude = static_cast<float>(location.longitude);
        s_LastLocation.altitude = static_cast<float>(location.altitude);
        s_LastLocation.horizontalAccuracy = static_cast<float>(location.horizontalAccuracy);
        s_LastLocation.verticalAccuracy = static_cast<float>(location.verticalAccuracy);
    }

    void DidUpdateHeading(LocationManager&, const Heading& heading) override
    {
        s_HeadingStatus = kLocationServiceRunning;
        const Vector2f raw = CompensateVector(static_cast<float>(heading.x), static_cast<float>(heading.y));
        HeadingRecord record;
        record.rawX = raw.x;
        record.rawY = raw.y;
        record.rawZ = static_cast<float>(heading.z);
        record.magneticHeading = CompensateHeading(static_cast<float>(heading.magneticHeading));
        record.trueHeading = CompensateHeading(static_cast<float>(heading.trueHeading));
        record.timestamp = heading.timestamp;
        s_LastHeading = record;
    }

    bool ShouldDisplayHeadingCalibration(LocationManager&) override { return false; }

    void DidFailWithError(LocationManager&, int) override
    {
        // The error code is ignored, so one failure marks position and compass alike. The next
        // reading of either sets its own status back to running.
        s_LocationStatus = kLocationServiceFailed;
        s_HeadingStatus = kLocationServiceFailed;
    }
};

LocationManager* s_Manager = nullptr;
LocationServiceDelegate* s_Delegate = nullptr;
}

namespace LocationService
{
bool IsServiceEnabledByUser()
{
    return LocationManager::LocationServicesEnabled();
}

void SetDesiredAccuracy(float metres)
{
    // Only stored here; the manager receives it in the next StartUpdatingLocation that gets past
    // the running check.
    s_DesiredAccuracy = metres;
}

void SetDistanceFilter(float metres)
{
    s_DistanceFilter = metres;
}

void StartUpdatingLocation()
{
    // Only a running service turns the call away, so a start can be repeated after a failure.
    if (s_LocationStatus == kLocationServiceRunning)
        return;
    LocationManager& manager = GetManager();
    manager.SetDesiredAccuracy(s_DesiredAccuracy);
    manager.SetDistanceFilter(s_DistanceFilter);
    manager.StartUpdatingLocation();
    s_LocationStatus = kLocationServiceInitializing;
}

void StopUpdatingLocation()
{
    if (s_LocationStatus != kLocationServiceRunning)
        return;
    GetManager().StopUpdatingLocation();
    s_LocationStatus = kLocationServiceStopped;
}

LocationServiceStatus GetStatus()
{
    return s_LocationStatus;
}

void SetHeadingEnabled(bool enabled)
{
    if (enabled)
    {
        if (s_HeadingStatus == kLocationServiceRunning || !LocationManager::HeadingAvailable())
            return;
        GetManager().StartUpdatingHeading();
        s_HeadingStatus = kLocationServiceInitializing;
    }
    else if (s_HeadingStatus == kLocationServiceRunning)
    {
        GetManager().StopUpdatingHeading();
        s_HeadingStatus = kLocationServiceStopped;
    }
}

bool IsHeadingEnabled()
{
    // Still false between the start and the first compass reading.
    return s_HeadingStatus == kLocationServiceRunning;
}

LocationServiceStatus GetHeadingStatus()
{
    return s_HeadingStatus;
}

LocationManager& GetManager()
{
    if (s_Manager == nullptr)
    {
        s_Manager = TAMSO_NEW(LocationManager, kMemDefault)();
        s_Delegate = TAMSO_NEW(LocationServiceDelegate, kMemDefault)();
        s_Manager->SetDelegate(s_Delegate);
    }
    return *s_Manager;
}
}

LocationServiceStatus GetLocationServiceStatus()
{
    return LocationService::GetStatus();
}

void GetLastLocation(LocationRecord& out)
{
    out = s_LastLocation;
}

const HeadingRecord* GetLastHeading()
{
    // Points at the static record itself: zeros before the first reading, overwritten by each
    // later one.
    return &s_LastHeading;
}

float CompensateHeading(float degrees)
{
    if (!GetCompensateSensors() || degrees < 0.0f)
        return degrees;
    float offset = 0.0f;
    switch (GetSensorOrientation())
    {
    case 2: offset = -180.0f; break;
    case 3: offset = -270.0f; break;
    case 4: offset = -90.0f; break;
    default: break;
    }
    // Adding 360 keeps the sum positive, as fmod would return a negative result for a negative
    // sum; the lowest case is 0 + 360 - 270 = 90. A heading of 30 becomes 120 in orientation 3,
    // and 270 in orientation 2 gives 450, which wraps to 90.
    return std::fmod(degrees + 360.0f + offset, 360.0f);
}
