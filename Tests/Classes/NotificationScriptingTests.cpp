/*
 * Drives the notification API from scripts and compares the text the script class returns with the
 * expected state. The fixture installs its own notification centre and push registration as the
 * platform, so scheduled items can be inspected in m_Center and the registration answers only when
 * Update is called. Remote pushes and errors are injected by calling the forwarding functions
 * directly. Exceptions raised in scripts also arrive as text, made of the type name and the
 * message.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AppScriptingEnvironment.h"
#include "Classes/Notifications/Notifications.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Support/ScriptCalls.h"

namespace
{
const std::string kRaisedTamso = "TamsoEngine.TamsoException: ";

PropertyList::Entry PayloadEntry(const char* key, PropertyList value)
{
    return {PropertyList::String(key), std::move(value)};
}

// Scripts over the application's notification centre and push registration, the received lists
// empty at the start.
class NotificationsForScripts : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearLocalNotifications();
        ClearRemoteNotifications();
        // The platform is set to pointers to fixture members, so TearDown has to reset it before
        // those members are destroyed.
        SetNotificationPlatform(&m_Center, &m_Registration);
    }
    void TearDown() override
    {
        Read("Forget");
        DeviceInput::AdvanceTo(0.0);
        SetNotificationPlatform(nullptr, nullptr);
        ClearLocalNotifications();
        ClearRemoteNotifications();
    }

    static std::string Read(const char* member, std::vector<void*> arguments = {})
    {
        return TestSupport::CallStaticText(AppScriptingTest::AppClass("NotificationReader"), member, std::move(arguments));
    }
    // A null input stays a null managed string, which lets a test pass null to a script method.
    static MonoString* Text(const char* text) { return text != nullptr ? mono_string_new(mono_domain_get(), text) : nullptr; }

    LocalNotificationCenter m_Center{&ForwardLocalNotification};
    RemoteRegistrationDef m_Def;
    RemoteRegistration m_Registration{m_Def, &ForwardDeviceToken, &ForwardRegistrationError};
};

TEST_F(NotificationsForScripts, FireDatesTravelAsSecondsSince2001AndFieldsReadBack)
{
    // The first number is midnight on 1 January 2001 in ticks of 100 nanoseconds, which is zero
    // seconds on the native side; 864000000000 ticks are one day.
    EXPECT_EQ(Read("FireDates"), "631139040000000000 Unspecified|True|864000000000");
    EXPECT_EQ(Read("Fields"),
              "null null True 0 GregorianCalendar 0|\"body\" \"act\" \"launch.png\" \"ding.wav\" \"Europe/Paris\" False 7 Day "
              "HebrewCalendar|null null|\"UILocalNotificationDefaultSoundName\"");
}

TEST_F(NotificationsForScripts, UserInfoBytesRoundTripAndUnsupportedValuesRaise)
{
    EXPECT_EQ(Read("UserInfo"), "{}|{bytes=[Byte(1),Byte(2),Byte(3)]}|{}");
    for (int which : {0, 1, 2})
        EXPECT_EQ(Read("BadUserInfo", {&which}), kRaisedTamso + "Invalid key/value type.") << which;
}

TEST_F(NotificationsForScripts, ADestroyedNotificationReadsEmptyAndIsIgnoredBySchedule)
{
    // The last number is the start of 2001 again: a destroyed notification reads a fire date of
    // zero seconds.
    EXPECT_EQ(Read("Destroyed"), "null False True 631139040000000000");
    EXPECT_TRUE(m_Center.GetScheduled().empty());
}

TEST_F(NotificationsForScripts, SchedulingCancellingAndPresentingReachTheCentre)
{
    EXPECT_EQ(Read("Schedule", {Text(nullptr)}), "System.NullReferenceException: (null)");
    EXPECT_EQ(Read("Schedule", {Text("later")}), "\"later\";");
    EXPECT_EQ(Read("CancelKept"), "");
    EXPECT_EQ(Read("PresentNow", {Text("now")}), "1:\"now\";|0:");
}

TEST_F(NotificationsForScripts, ReceivedPushRecordsAreCopiesThatOutliveTheList)
{
    // The "aps" entry is taken apart into body, badge and sound, so only "level" is left in the
    // user info. The second push has no "aps" and reads as an empty body, an action, badge 0 and
    // no sound.
    ForwardRemoteNotification(PropertyList::Dictionary(
        {PayloadEntry("aps", PropertyList::Dictionary({PayloadEntry("alert", PropertyList::Dictionary({PayloadEntry("body", PropertyList::String("hi"))})),
                                               PayloadEntry("badge", PropertyList::Int(4)), PayloadEntry("sound", PropertyList::String("a.caf"))})),
         PayloadEntry("level", PropertyList::Int(3))}));
    ForwardRemoteNotification(PropertyList::Dictionary({PayloadEntry("only", PropertyList::String("data"))}));
    EXPECT_EQ(Read("Received"),
              "0:|2:\"hi\" True 4 \"a.caf\" {level=Int32(3)};\"\" True 0 \"\" {only=String(data)};");
    EXPECT_EQ(Read("OutOfBounds"), kRaisedTamso + "Index out of bounds.|" + kRaisedTamso + "Index out of bounds.");
    // The body "hi" can still be read after the clear, so the record a script holds does not
    // depend on the native list.
    EXPECT_EQ(Read("ClearRemote"), "\"hi\" 0 0|\"\" False 0 \"\" {}");
}

TEST_F(NotificationsForScripts, TheTokenIsNullUntilThePlatformAnswersAndTheErrorWhileEmpty)
{
    // Badge 1, sound 2 and alert 4 together.
    int types = 7;
    EXPECT_EQ(Read("Register", {&types}), "null|null|None");
    // Registering only starts the request; the token appears once the registration is updated.
    m_Registration.Update();
    EXPECT_EQ(Read("Registration"), "7A-6D-73-6F|null|Badge, Sound, Alert");
    // An error without a description reads as "unknown error", and the token received earlier
    // stays in place.
    ForwardRegistrationError(NotificationError{"NSCocoaErrorDomain", 3000, std::nullopt});
    EXPECT_EQ(Read("Registration"), "7A-6D-73-6F|\"unknown error\"|Badge, Sound, Alert");
    EXPECT_EQ(Read("Unregister"), "null|null|None");
}
}
