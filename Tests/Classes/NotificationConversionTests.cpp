/*
 * Checks the conversion between property lists and managed objects in both directions, directly
 * and through a local notification's user info. Managed inputs are built by static methods of a
 * script class, and results are compared as the text its Describe method returns, which shows the
 * exact type of a value as well as its content. The tests run with the process in a distant time
 * zone, which both the C library and the scripts are told to reload before and after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "AppScriptingEnvironment.h"
#include "Classes/Notifications/LocalNotificationAccess.h"
#include "Classes/Notifications/PropertyListConversion.h"
#include "Support/ScriptCalls.h"

namespace
{
MonoClass* Values()
{
    return AppScriptingTest::AppClass("NotificationValues");
}

std::string Describe(ScriptingObjectPtr value)
{
    return TestSupport::CallStaticText(Values(), "Describe", {value});
}

ScriptingObjectPtr Make(const char* method)
{
    // The call hands back a plain object pointer, which the conversion functions take under their
    // own pointer type, hence the cast.
    return reinterpret_cast<ScriptingObjectPtr>(TestSupport::CallStatic(Values(), method));
}

PropertyList::Entry Pair(const char* key, PropertyList value)
{
    return {PropertyList::String(key), std::move(value)};
}

// Dates under a time zone far from UTC, so that a conversion through local time would show.
class FarTimeZone : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* const previous = std::getenv("TZ");
        // The value is copied before setenv runs, since the pointer from getenv may not survive a
        // change to the environment. The flag keeps an unset variable apart from an empty one, so
        // TearDown can restore either.
        m_Previous = previous != nullptr ? previous : "";
        m_HadPrevious = previous != nullptr;
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        // tzset only refreshes the C library; the managed side is told to reload separately, here
        // and after the restore.
        TestSupport::CallStatic(Values(), "ReloadTimeZone");
    }
    void TearDown() override
    {
        if (m_HadPrevious)
            setenv("TZ", m_Previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        TestSupport::CallStatic(Values(), "ReloadTimeZone");
    }

    std::string m_Previous;
    bool m_HadPrevious = false;
};

TEST_F(FarTimeZone, PropertyListsBecomeMscorlibCollections)
{
    struct Case
    {
        const char* what;
        PropertyList value;
        const char* managed;
    };
    // Numbers with the type codes 's' and 'x' are left out while the container still converts: six
    // array elements give five, and "gone" is missing from the dictionary. The date is 86400
    // seconds after the start of 2001: 631139040000000000 + 86400 * 10000000 = 631139904000000000
    // ticks. A slip into Tokyo time would move it by nine hours.
    const Case cases[] = {
        {"numbers by type code",
         PropertyList::Array({PropertyList::Bool(true), PropertyList::Double(0.5), PropertyList::Float(0.25f), PropertyList::Int(-2),
                              PropertyList::Int64(int64_t(1) << 40), PropertyList::Number('s', 3.0)}),
         "[Boolean(True),Double(0.5),Single(0.25),Int32(-2),Int64(1099511627776)]"},
        {"data", PropertyList::Data({0, 7, 255}), "[Byte(0),Byte(7),Byte(255)]"},
        {"date", PropertyList::Date(86400.0), "DateTime(631139904000000000 Utc)"},
        {"dictionary",
         PropertyList::Dictionary({Pair("b", PropertyList::String("text")), Pair("a", PropertyList::Array()),
                                   Pair("gone", PropertyList::Number('x', 1.0))}),
         "{a=[],b=String(text)}"},
    };
    for (const Case& test : cases)
    {
        ScriptingObjectPtr managed = nullptr;
        ASSERT_TRUE(PropertyListToManaged(test.value, managed)) << test.what;
        EXPECT_EQ(Describe(managed), test.managed) << test.what;
    }
}

TEST_F(FarTimeZone, ValuesWithoutACounterpartAreRefused)
{
    ScriptingObjectPtr managed = nullptr;
    // Unlike a number of unknown type code, a key that is not a string or an unsupported element
    // makes the whole conversion fail.
    EXPECT_FALSE(PropertyListToManaged(PropertyList::Dictionary({{PropertyList::Int(1), PropertyList::String("x")}}), managed));
    EXPECT_FALSE(PropertyListToManaged(PropertyList::Array({PropertyList::Unsupported()}), managed));

    std::optional<PropertyList> back;
    for (const char* maker : {"NonStringKey", "Unsupported", "MixedBytes"})
        EXPECT_FALSE(ManagedToPropertyList(Make(maker), back)) << maker;
}

TEST_F(FarTimeZone, AValueHoldingItselfOrNestedTooDeepIsRefused)
{
    std::optional<PropertyList> back;
    EXPECT_FALSE(ManagedToPropertyList(Make("HoldsItself"), back));
    // Nesting is accepted up to 64 levels and refused at 65. The depth is passed by address
    // because Mono takes value-type arguments as pointers.
    int depth = 64;
    EXPECT_TRUE(ManagedToPropertyList(reinterpret_cast<ScriptingObjectPtr>(TestSupport::CallStatic(Values(), "Nested", {&depth})), back));
    depth = 65;
    EXPECT_FALSE(ManagedToPropertyList(reinterpret_cast<ScriptingObjectPtr>(TestSupport::CallStatic(Values(), "Nested", {&depth})), back));
}

TEST_F(FarTimeZone, AUserInfoRoundTripKeepsDatesWholeIntegersAndTurnsByteArraysIntoLists)
{
    LocalNotificationRef ref = MakeLocalNotificationRef();
    ASSERT_TRUE(SetUserInfo(ref, Make("UserInfo")));
    ASSERT_TRUE(ref.notification->userInfo);
    const PropertyList& stored = *ref.notification->userInfo;
    ASSERT_NE(stored.Find("bytes"), nullptr);
    // The byte array is stored as data, which comes back as a list of bytes and not as an array;
    // this is the one change of type in the trip.
    EXPECT_EQ(*stored.Find("bytes"), PropertyList::Data({1, 2, 255}));
    EXPECT_EQ(*stored.Find("big"), PropertyList::Int64(5000000000LL));
    EXPECT_EQ(*stored.Find("when"), PropertyList::Date(86400.0));
    // An entry can be dropped without failing the call: SetUserInfo returned true, yet this key
    // was not stored.
    EXPECT_EQ(stored.Find("skipped"), nullptr);

    ScriptingObjectPtr back = nullptr;
    ASSERT_TRUE(GetUserInfo(ref, back));
    EXPECT_EQ(Describe(back),
              "{big=Int64(5000000000),bytes=[Byte(1),Byte(2),Byte(255)],count=Int32(3),flag=Boolean(True),list=[Double(1.5),String(x)],"
              "name=String(maze),ratio=Single(0.25),when=DateTime(631139904000000000 Utc)}");

    ScriptingObjectPtr again = nullptr;
    LocalNotificationRef copy = MakeLocalNotificationRef();
    ASSERT_TRUE(SetUserInfo(copy, back));
    ASSERT_TRUE(GetUserInfo(copy, again));
    // The second trip starts from the byte list instead of the array, so equal text shows that the
    // list form is stable.
    EXPECT_EQ(Describe(again), Describe(back)) << "a second round trip changes nothing";
}

TEST_F(FarTimeZone, AnEmptyHolderHasNoUserInfoAndNoneReadsAsAnEmptyTable)
{
    LocalNotificationRef empty;
    // Starts out non-null, so that the null found below must have been written by GetUserInfo.
    ScriptingObjectPtr managed = Make("UserInfo");
    EXPECT_TRUE(GetUserInfo(empty, managed));
    EXPECT_EQ(managed, nullptr);
    LocalNotificationRef fresh = MakeLocalNotificationRef();
    ASSERT_TRUE(GetUserInfo(fresh, managed));
    EXPECT_EQ(Describe(managed), "{}");
    EXPECT_FALSE(SetUserInfo(fresh, Make("MixedBytes")));
    // A refused table leaves the notification without user info rather than with a partial one.
    EXPECT_FALSE(fresh.notification->userInfo);
}
}
