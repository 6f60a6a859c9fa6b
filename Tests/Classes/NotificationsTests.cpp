/*
 * Tests the native side of notifications: parsing push payloads, the calendar table, the accessors
 * of a local notification, and the lists and registration state behind the free functions. Those
 * functions work on shared state and on whichever platform was installed last, so tests clear the
 * lists and remove the platform when they finish. Local notifications go from the scheduled list
 * to the received list when the centre is updated past their fire date, or at once when presented.
 * The last test runs the same path through NotificationServices on a run loop with virtual time.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/Notifications/LocalNotificationAccess.h"
#include "Classes/Notifications/NotificationCalendars.h"
#include "Classes/Notifications/NotificationServices.h"
#include "Classes/Notifications/Notifications.h"
#include "Classes/Notifications/RemoteNotificationData.h"
#include "Platform/Application/RunLoop.h"

namespace
{
// Builds a dictionary of one entry, so calls can be nested: Entry("aps", Entry("alert", text)) is
// a whole payload.
PropertyList Entry(const char* key, PropertyList value)
{
    return PropertyList::Dictionary({{PropertyList::String(key), std::move(value)}});
}

// Builds a bare key and value, for dictionaries that need several entries.
PropertyList::Entry Pair(const char* key, PropertyList value)
{
    return {PropertyList::String(key), std::move(value)};
}

TEST(RemotePayload, TheApsEntryGivesAlertBadgeAndSoundTheRestGoesToUserInfo)
{
    struct Case
    {
        const char* what;
        PropertyList payload;
        const char* body;
        bool hasAction;
        int badge;
        const char* sound;
        int userInfoEntries;  // -1: none
    };
    // What a payload leaves out takes a default: an empty body and sound, badge 0 and an action.
    // Only an explicit false under "show-view" removes the action. A payload that is not a
    // dictionary gives the defaults throughout, even when its text is "aps".
    const Case cases[] = {
        {"alert text", Entry("aps", Entry("alert", PropertyList::String("Hello"))), "Hello", true, 0, "", -1},
        {"alert dictionary",
         Entry("aps", PropertyList::Dictionary({Pair("alert", PropertyList::Dictionary({Pair("body", PropertyList::String("Hi")),
                                                                                         Pair("show-view", PropertyList::Bool(false))})),
                                                Pair("badge", PropertyList::Int(4)), Pair("sound", PropertyList::String("ding.caf"))})),
         "Hi", false, 4, "ding.caf", -1},
        {"other keys",
         PropertyList::Dictionary({Pair("level", PropertyList::Int(3)), Pair("aps", PropertyList::Dictionary()),
                                   Pair("from", PropertyList::String("x"))}),
         "", true, 0, "", 2},
        {"no dictionary", PropertyList::String("aps"), "", true, 0, "", -1},
    };
    for (const Case& test : cases)
    {
        const RemoteNotificationData data = ParseRemoteNotification(test.payload);
        EXPECT_EQ(data.alertBody, test.body) << test.what;
        EXPECT_EQ(data.hasAction, test.hasAction) << test.what;
        EXPECT_EQ(data.badge, test.badge) << test.what;
        EXPECT_EQ(data.soundName, test.sound) << test.what;
        // Maps a missing table to -1, so it cannot be confused with a table of zero entries. In
        // "other keys" three entries go in and two remain, because "aps" is never copied to the
        // user info.
        EXPECT_EQ(data.userInfo ? static_cast<int>(data.userInfo->GetEntries().size()) : -1, test.userInfoEntries) << test.what;
        EXPECT_TRUE(!data.userInfo || data.userInfo->Find("aps") == nullptr) << test.what;
    }
}

TEST(NotificationCalendarTable, NumbersSevenToTenOnlyFromSystemFour)
{
    // The flag chooses whether the later calendars exist in the table, so both variants can be
    // tested on one machine.
    const NotificationCalendars older(false);
    const NotificationCalendars current(true);
    EXPECT_STREQ(older.IdentifierOf(kJapaneseCalendar), "NSJapaneseCalendar");
    EXPECT_EQ(older.IdentifierOf(kIndianCalendar), nullptr);
    EXPECT_STREQ(current.IdentifierOf(kIndianCalendar), "NSIndianCalendar");
    // Numbers on either side of the table give null rather than reading outside it.
    EXPECT_EQ(current.IdentifierOf(static_cast<NotificationCalendar>(11)), nullptr);
    EXPECT_EQ(current.IdentifierOf(static_cast<NotificationCalendar>(-1)), nullptr);
    EXPECT_EQ(current.CalendarOf("NSISO8601Calendar"), kISO8601Calendar);
    // Lookup by identifier has no failure value: a name the table lacks gives the Gregorian
    // calendar, whether it is too new for the older table or unknown altogether.
    EXPECT_EQ(older.CalendarOf("NSISO8601Calendar"), kGregorianCalendar);
    EXPECT_EQ(current.CalendarOf("NSMartianCalendar"), kGregorianCalendar);
}

TEST(LocalNotificationHolder, AccessorsReadWhatWasSetAndAnEmptyHolderAnswersNothing)
{
    LocalNotificationRef ref = MakeLocalNotificationRef();
    SetFireDate(ref, 12.5);
    SetTimeZone(ref, "Europe/Paris");
    SetRepeatInterval(ref, kCalendarDay);
    SetNotificationText(ref, NotificationText::kAlertBody, "Come back");
    SetNotificationText(ref, NotificationText::kSoundName, std::string(GetDefaultSoundName()));
    SetHasAction(ref, false);
    SetApplicationIconBadgeNumber(ref, 3);
    EXPECT_EQ(GetFireDate(ref), 12.5);
    EXPECT_EQ(GetTimeZone(ref), "Europe/Paris");
    EXPECT_EQ(GetRepeatInterval(ref), kCalendarDay);
    EXPECT_EQ(GetNotificationText(ref, NotificationText::kAlertBody), "Come back");
    // A text that was never set is nullopt, which is different from an empty string.
    EXPECT_EQ(GetNotificationText(ref, NotificationText::kAlertAction), std::nullopt);
    EXPECT_EQ(GetNotificationText(ref, NotificationText::kSoundName), "UILocalNotificationDefaultSoundName");
    EXPECT_FALSE(GetHasAction(ref));
    EXPECT_EQ(GetApplicationIconBadgeNumber(ref), 3);
    EXPECT_EQ(GetRepeatCalendar(ref), kGregorianCalendar) << "the current calendar";
    SetRepeatCalendar(ref, kJapaneseCalendar);
    EXPECT_EQ(GetRepeatCalendar(ref), kJapaneseCalendar);
    // The numbers 11 and -1 have no identifier in the table, so the setter keeps the Japanese
    // calendar set before.
    SetRepeatCalendar(ref, static_cast<NotificationCalendar>(11));
    SetRepeatCalendar(ref, static_cast<NotificationCalendar>(-1));
    EXPECT_EQ(GetRepeatCalendar(ref), kJapaneseCalendar) << "numbers outside the table are ignored";

    // A default-constructed reference holds no notification. Setters do nothing on it and do not
    // create one, as the last check shows, and getters answer with 0.0, nullopt, false or the
    // Gregorian calendar.
    LocalNotificationRef empty;
    SetFireDate(empty, 5.0);
    SetNotificationText(empty, NotificationText::kAlertBody, "lost");
    SetHasAction(empty, true);
    EXPECT_EQ(GetFireDate(empty), 0.0);
    EXPECT_EQ(GetNotificationText(empty, NotificationText::kAlertBody), std::nullopt);
    EXPECT_FALSE(GetHasAction(empty));
    EXPECT_EQ(GetRepeatCalendar(empty), kGregorianCalendar);
    EXPECT_FALSE(empty.notification);
}

// Installs a centre and a registration owned by the fixture. The received lists are shared between
// tests, so they are cleared on both sides, and the platform pointers are dropped before the
// members they point to are destroyed.
class NotificationLists : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearLocalNotifications();
        ClearRemoteNotifications();
        SetNotificationPlatform(&m_Center, &m_Registration);
    }
    void TearDown() override
    {
        SetNotificationPlatform(nullptr, nullptr);
        ClearLocalNotifications();
        ClearRemoteNotifications();
    }

    LocalNotificationCenter m_Center{&ForwardLocalNotification};
    RemoteRegistrationDef m_Def;
    RemoteRegistration m_Registration{m_Def, &ForwardDeviceToken, &ForwardRegistrationError};
};

TEST_F(NotificationLists, ScheduledNotificationsReachTheReceivedListWhenTheyFire)
{
    LocalNotificationRef first = MakeLocalNotificationRef();
    SetFireDate(first, 100.0);
    SetNotificationText(first, NotificationText::kAlertBody, "first");
    LocalNotificationRef second = MakeLocalNotificationRef();
    SetFireDate(second, 200.0);
    ScheduleLocalNotification(first);
    ScheduleLocalNotification(second);
    ASSERT_EQ(GetScheduledLocalNotifications().size(), 2u);
    CancelLocalNotification(second);
    ASSERT_EQ(GetScheduledLocalNotifications().size(), 1u);

    // At 150 the notification due at 100 has fired and moved to the received list. The one due at
    // 200 was cancelled before, so nothing is left in the schedule.
    m_Center.Update(150.0);
    ASSERT_EQ(GetLocalNotificationCount(), 1);
    EXPECT_EQ(GetNotificationText(*GetLocalNotification(0), NotificationText::kAlertBody), "first");
    // An index past the end or below zero gives an empty result instead of an error, so callers
    // must test the result before using it.
    EXPECT_FALSE(GetLocalNotification(1)) << kIndexOutOfBounds;
    EXPECT_FALSE(GetLocalNotification(-1));
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());

    // Presenting ignores both the fire date of 200 and the earlier cancellation: the notification
    // is received at once.
    PresentLocalNotificationNow(second);
    EXPECT_EQ(GetLocalNotificationCount(), 2);
    ClearLocalNotifications();
    EXPECT_EQ(GetLocalNotificationCount(), 0);

    ScheduleLocalNotification(first);
    CancelAllLocalNotifications();
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
}

TEST_F(NotificationLists, RemoteNotificationsAreKeptUntilCleared)
{
    ForwardRemoteNotification(Entry("aps", Entry("alert", PropertyList::String("one"))));
    ForwardRemoteNotification(Entry("aps", Entry("alert", PropertyList::String("two"))));
    ASSERT_EQ(GetRemoteNotificationCount(), 2);
    // Records keep their order of arrival, so index 1 is the second push.
    EXPECT_EQ(GetRemoteNotification(1)->alertBody, "two");
    EXPECT_FALSE(GetRemoteNotification(2));
    ClearRemoteNotifications();
    EXPECT_EQ(GetRemoteNotificationCount(), 0);
}

TEST_F(NotificationLists, RegistrationClearsTheStateThenTheAnswerSetsOneHalf)
{
    // An error is put in place first, so that the check after registering shows it being cleared.
    ForwardRegistrationError(NotificationError{"NSCocoaErrorDomain", 3000, std::nullopt});
    EXPECT_EQ(GetRegistrationError(), "unknown error");
    RegisterForRemoteNotificationTypes(
        static_cast<RemoteNotificationType>(kRemoteNotificationBadge | kRemoteNotificationSound | kRemoteNotificationAlert));
    EXPECT_EQ(GetRegistrationError(), "");
    EXPECT_FALSE(GetDeviceToken());
    // The answer comes only with this update; until then neither a token nor an error is present.
    m_Registration.Update();
    ASSERT_TRUE(GetDeviceToken());
    EXPECT_EQ(*GetDeviceToken(), m_Def.deviceToken);
    // Badge 1, sound 2 and alert 4 add up to 7; unregistering takes both this and the token away.
    EXPECT_EQ(GetEnabledRemoteNotificationTypes(), 7);

    UnregisterForRemoteNotifications();
    EXPECT_FALSE(GetDeviceToken());
    EXPECT_EQ(GetEnabledRemoteNotificationTypes(), 0);
    // A description supplied with the error is shown as it is; "unknown error" stands in only when
    // there is none.
    ForwardRegistrationError(NotificationError{"NSCocoaErrorDomain", 3010, std::string("not on a simulator")});
    EXPECT_EQ(GetRegistrationError(), "not on a simulator");
}
}

namespace
{
TEST(NotificationRunLoop, DueNotificationsAndTheRegistrationsAnswerComeAtTheStartOfATurn)
{
    ClearLocalNotifications();
    RunLoop loop(kRunLoopVirtualTime);
    {
        // The services live only in this inner block, so they are gone before the loop they refer
        // to and before the checks at the end.
        NotificationServices services(loop, RemoteRegistrationDef());
        LocalNotificationRef later = MakeLocalNotificationRef();
        // Fire dates are not loop times, so the moment five seconds ahead is converted by the
        // services first.
        SetFireDate(later, services.DateAt(loop.Now() + 5.0));
        SetNotificationText(later, NotificationText::kAlertBody, "five seconds on");
        ScheduleLocalNotification(later);
        RegisterForRemoteNotificationTypes(static_cast<RemoteNotificationType>(kRemoteNotificationBadge | kRemoteNotificationSound));

        // Starts at -1, a count the callback cannot produce, so the test also fails if the
        // callback never runs.
        int receivedAtTwo = -1;
        bool tokenAtTwo = false;
        loop.PerformAfterDelay([&] {
            receivedAtTwo = GetLocalNotificationCount();
            tokenAtTwo = GetDeviceToken().has_value();
        }, 2.0);
        // This callback does nothing but give the loop a turn after the fire date. The
        // notification is due at 5, the check at 2 sees none, and by the end of the run it has
        // been received.
        loop.PerformAfterDelay([] {}, 6.0);
        loop.Run();
        EXPECT_EQ(receivedAtTwo, 0);
        EXPECT_TRUE(tokenAtTwo);
        ASSERT_EQ(GetLocalNotificationCount(), 1);
        EXPECT_EQ(GetNotificationText(*GetLocalNotification(0), NotificationText::kAlertBody), "five seconds on");
        // Badge 1 and sound 2 without alert.
        EXPECT_EQ(GetEnabledRemoteNotificationTypes(), 3);
    }
    EXPECT_TRUE(GetScheduledLocalNotifications().empty()) << "the operations have no platform after the services go";
    // The received list and the registration state outlive the services, so they are reset by hand
    // for the tests that follow.
    UnregisterForRemoteNotifications();
    ClearLocalNotifications();
}
}
