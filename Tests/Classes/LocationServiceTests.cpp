/*
 * Feeds location fixes, headings and failures through LocationHardware and checks the status and
 * the converted records that the service hands out. Location and heading updates have separate
 * states, which go from initializing to running on the first report, to failed on a failure and to
 * stopped on a stop. Headings are also turned to the content orientation unless compensation is
 * off. Service, orientation and compensation flag are process-wide, so the fixture's destructor
 * restores them after each test.
 */
#include <gtest/gtest.h>

#include "Classes/Input/LocationService.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Display/OrientationSupport.h"
#include "Platform/DeviceInput/LocationManager.h"

namespace
{
// The service's manager lives for the process: each test stops what it started.
class LocationServiceTest : public testing::Test
{
protected:
    ~LocationServiceTest() override
    {
        LocationService::StopUpdatingLocation();
        LocationService::SetHeadingEnabled(false);
        SetContentOrientation(1);
        SetCompensateSensors(true);
    }

    // The vector has three different components, so a swapped or negated axis can be told apart in
    // the raw values.
    static Heading HeadingOf(double magnetic, double trueHeading)
    {
        Heading heading;
        heading.magneticHeading = magnetic;
        heading.trueHeading = trueHeading;
        heading.x = 1.0;
        heading.y = 2.0;
        heading.z = 3.0;
        heading.timestamp = 1.5e9;
        return heading;
    }
};
}

TEST_F(LocationServiceTest, AStopBeforeTheFirstFixLeavesTheServiceStartingUntilTheFixArrives)
{
    LocationService::SetDesiredAccuracy(10.0f);
    LocationService::SetDistanceFilter(5.0f);
    LocationService::StartUpdatingLocation();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationServiceStatus());
    EXPECT_EQ(10.0, LocationService::GetManager().GetDesiredAccuracy());
    EXPECT_EQ(5.0, LocationService::GetManager().GetDistanceFilter());
    // A stop before any fix does not change the status; it still reads initializing, and the fix
    // that arrives later moves it to running.
    LocationService::StopUpdatingLocation();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationServiceStatus());

    Location fix;
    fix.timestamp = 1.7e9;
    fix.latitude = 51.5;
    fix.longitude = -0.25;
    fix.altitude = 30.0;
    fix.horizontalAccuracy = 8.0;
    fix.verticalAccuracy = 12.0;
    LocationHardware::ReportLocation(fix);
    EXPECT_EQ(kLocationServiceRunning, GetLocationServiceStatus());
    LocationRecord record;
    GetLastLocation(record);
    EXPECT_EQ(1.7e9, record.timestamp);
    // The fix holds doubles and the record floats for these fields; the chosen values, such as
    // 51.5 and -0.25, are exact in both, so plain equality works.
    EXPECT_EQ(51.5f, record.latitude);
    EXPECT_EQ(-0.25f, record.longitude);
    EXPECT_EQ(12.0f, record.verticalAccuracy);

    // Now that a fix has arrived, the same call does reach the stopped state.
    LocationService::StopUpdatingLocation();
    EXPECT_EQ(kLocationServiceStopped, GetLocationServiceStatus());
}

struct HeadingCase
{
    int orientation;
    float expected;
};

// Inherits the fixture as well as the parameter, so the orientation set by each case is undone by
// the same destructor.
class HeadingCompensation : public LocationServiceTest, public testing::WithParamInterface<HeadingCase>
{
};

TEST_P(HeadingCompensation, TurnsTheHeadingWithTheInterface)
{
    SetContentOrientation(GetParam().orientation);
    LocationService::SetHeadingEnabled(true);
    LocationHardware::ReportHeading(HeadingOf(10.0, 10.0));
    EXPECT_EQ(GetParam().expected, GetLastHeading()->magneticHeading);
    EXPECT_EQ(GetParam().expected, GetLastHeading()->trueHeading);
}

// Starting from 10 degrees, orientation 3 adds 90, orientation 2 adds 180, orientation 4 adds 270
// and orientation 1 adds nothing.
INSTANTIATE_TEST_SUITE_P(Orientations, HeadingCompensation,
                         testing::Values(HeadingCase{3, 100.0f}, HeadingCase{4, 280.0f}, HeadingCase{2, 190.0f},
                                         HeadingCase{1, 10.0f}));

TEST_F(LocationServiceTest, AnInvalidHeadingStaysInvalid)
{
    LocationService::SetHeadingEnabled(true);
    // A negative true heading marks an invalid one and must pass through as -1, while the magnetic
    // heading of the same report stays usable.
    LocationHardware::ReportHeading(HeadingOf(20.0, -1.0));
    EXPECT_EQ(-1.0f, GetLastHeading()->trueHeading);
    EXPECT_EQ(20.0f, GetLastHeading()->magneticHeading);
    SetCompensateSensors(false);
    // With compensation off the value is stored as reported: 400 is not wrapped to 40.
    LocationHardware::ReportHeading(HeadingOf(400.0, -1.0));
    EXPECT_EQ(-1.0f, GetLastHeading()->trueHeading);
    EXPECT_EQ(400.0f, GetLastHeading()->magneticHeading);
}

TEST_F(LocationServiceTest, TheCompassReadsEnabledOnlyOnceAHeadingArrivedAndItsRawVectorIsTurned)
{
    SetContentOrientation(3);
    LocationService::SetHeadingEnabled(true);
    // Asking for headings is not enough; the service reports them as enabled only after the first
    // one has come in.
    EXPECT_FALSE(LocationService::IsHeadingEnabled());
    LocationHardware::ReportHeading(HeadingOf(10.0, 10.0));
    EXPECT_TRUE(LocationService::IsHeadingEnabled());
    const HeadingRecord& heading = *GetLastHeading();
    // Orientation 3 maps (x, y) to (-y, x), so (1, 2, 3) becomes (-2, 1, 3); z and the timestamp
    // are untouched.
    EXPECT_EQ(-2.0f, heading.rawX);
    EXPECT_EQ(1.0f, heading.rawY);
    EXPECT_EQ(3.0f, heading.rawZ);
    EXPECT_EQ(1.5e9, heading.timestamp);
    LocationService::SetHeadingEnabled(false);
    EXPECT_EQ(kLocationServiceStopped, LocationService::GetHeadingStatus());
}

TEST_F(LocationServiceTest, AFailureMarksBothUpdatesFailedAndAStartTriesAgain)
{
    LocationService::StartUpdatingLocation();
    LocationService::SetHeadingEnabled(true);
    // One failure report marks both kinds of update. Starting location again leaves the failed
    // state, and even a default fix is enough to reach running.
    LocationHardware::ReportFailure(1);
    EXPECT_EQ(kLocationServiceFailed, GetLocationServiceStatus());
    EXPECT_EQ(kLocationServiceFailed, LocationService::GetHeadingStatus());
    LocationService::StartUpdatingLocation();
    EXPECT_EQ(kLocationServiceInitializing, GetLocationServiceStatus());
    LocationHardware::ReportLocation(Location());
    EXPECT_EQ(kLocationServiceRunning, GetLocationServiceStatus());
}
