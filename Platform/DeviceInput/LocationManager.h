#pragma once

class LocationManager;

// A position fix; the timestamp is in seconds since 1970.
struct Location
{
    double timestamp = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    double horizontalAccuracy = 0.0;
    double verticalAccuracy = 0.0;
};

// A compass reading: headings in degrees (negative when invalid), the raw magnetic vector, and
// the timestamp in seconds since 1970.
struct Heading
{
    double magneticHeading = 0.0;
    double trueHeading = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Told on the main thread what a manager's updates bring.
class LocationManagerDelegate
{
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void DidUpdateToLocation(LocationManager& manager, const Location& location, const Location* previous) = 0;
    virtual void DidUpdateHeading(LocationManager& manager, const Heading& heading) = 0;
    virtual bool ShouldDisplayHeadingCalibration(LocationManager& manager) = 0;
    virtual void DidFailWithError(LocationManager& manager, int code) = 0;
};

// The device's position and compass hardware: managers that are updating receive the fixes
// and headings the device reports. Main thread only.
class LocationManager
{
public:
    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    static bool LocationServicesEnabled() { return true; }
    static bool HeadingAvailable() { return true; }

    void SetDelegate(LocationManagerDelegate* delegate) { m_Delegate = delegate; }
    void SetDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
    void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
    double GetDesiredAccuracy() const { return m_DesiredAccuracy; }
    double GetDistanceFilter() const { return m_DistanceFilter; }
    void StartUpdatingLocation() { m_UpdatingLocation = true; }
    void StopUpdatingLocation() { m_UpdatingLocation = false; }
    void StartUpdatingHeading() { m_UpdatingHeading = true; }
    void StopUpdatingHeading() { m_UpdatingHeading = false; }
    bool IsUpdatingLocation() const { return m_UpdatingLocation; }
    bool IsUpdatingHeading() const { return m_UpdatingHeading; }

    void ReceiveLocation(const Location& location);
    void ReceiveHeading(const Heading& heading);
    void ReceiveFailure(int code);

private:
    LocationManagerDelegate* m_Delegate = nullptr;
    double m_DesiredAccuracy = -1.0;
    double m_DistanceFilter = -1.0;
    Location m_Previous;
    bool m_HasPrevious = false;
    bool m_UpdatingLocation = false;
    bool m_UpdatingHeading = false;
};

// What the device reports to every manager. Main thread only.
namespace LocationHardware
{
void ReportLocation(const Location& location);
void ReportHeading(const Heading& heading);
// The device cannot locate (or the player refused): every updating manager's delegate is told.
void ReportFailure(int code);
// Seconds since 1970 at device time 0; fixes are stamped with it plus their device time.
double GetEpochOffset();
}
