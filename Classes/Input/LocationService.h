#pragma once

// The last position fix as scripts read it: 28 bytes, the floats packed right after the double
// on every platform, as the managed record lays them out.
#pragma pack(push, 4)
struct LocationRecord
{
    double timestamp;   // seconds since 1970
    float latitude;
    float longitude;
    float altitude;
    float horizontalAccuracy;
    float verticalAccuracy;
};
#pragma pack(pop)
static_assert(sizeof(LocationRecord) == 28, "a double and five floats");

// The last compass reading, turned to the interface orientation.
struct HeadingRecord
{
    float magneticHeading;
    float trueHeading;
    float rawX;
    float rawY;
    float rawZ;
    double timestamp;   // seconds since 1970
};

class LocationManager;

// Where the location service or the compass stands; scripts read it as LocationServiceState.
enum LocationServiceStatus : int
{
    kLocationServiceStopped = 0,
    kLocationServiceInitializing = 1,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3
};

// Location updates and the compass over one location manager. Main thread only.
namespace LocationService
{
bool IsServiceEnabledByUser();
void SetDesiredAccuracy(float metres);
void SetDistanceFilter(float metres);
void StartUpdatingLocation();
void StopUpdatingLocation();
LocationServiceStatus GetStatus();
void SetHeadingEnabled(bool enabled);
bool IsHeadingEnabled();
LocationServiceStatus GetHeadingStatus();
// Made with its delegate on first use and kept for the life of the process.
LocationManager& GetManager();
}

LocationServiceStatus GetLocationServiceStatus();
void GetLastLocation(LocationRecord& out);
const HeadingRecord* GetLastHeading();
// The heading turned to the interface orientation when sensors are compensated; a negative
// (invalid) heading stays as it is.
float CompensateHeading(float degrees);
