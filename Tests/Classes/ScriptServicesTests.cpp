/*
 * Checks the time, random and preference services as scripts see them: managed reader methods set
 * or read values and return them as text, which is compared with fixed strings or with the native
 * result. The time tests work on a time manager placed in the manager slot by the fixture. The
 * random and preference tests use state shared by the whole program, so they seed the generator,
 * delete their key or replace the store calls themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "AppScriptingEnvironment.h"
#include "InputTestEnvironment.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Settings/TimeManager.h"
#include "Support/ScriptCalls.h"

namespace
{
std::string ReadService(const char* member, std::vector<void*> arguments = {})
{
    return TestSupport::CallStaticText(AppScriptingTest::AppClass("ServiceReader"), member, std::move(arguments));
}

std::string ReadFloat(const char* member, float value)
{
    // The address of the parameter is passed, which stays valid because the managed call finishes
    // before this function returns.
    return ReadService(member, {&value});
}

std::string ReadInt(const char* member, int value)
{
    return ReadService(member, {&value});
}

// Scripts setting and reading the clocks of a fresh time manager.
class TimeForScripts : public testing::Test
{
protected:
    InputManagerSlot<TimeManager> m_Time{kTimeManagerSlot};
};

TEST_F(TimeForScripts, TheFixedStepIsClampedAndRaisesTheLongestFrame)
{
    struct Case
    {
        float set;
        const char* expected;  // fixedDeltaTime, maximumDeltaTime, as the runtime prints them
    };
    // The cases share one time manager, so their order counts. A step of 0 is raised to 0.0001, 60
    // is cut to 10 and lifts the longest frame to 10 as well, and going back to 0.5 does not lower
    // the longest frame again.
    const Case cases[] = {{0.0f, "0.0001 0.333333343"}, {60.0f, "10 10"}, {0.5f, "0.5 10"}};
    for (const Case& test : cases)
        EXPECT_EQ(ReadFloat("SetFixedDeltaTime", test.set), test.expected) << test.set;
}

TEST_F(TimeForScripts, TheLongestFrameIsNeverShorterThanTheFixedStep)
{
    // The longest frame starts at about 0.333, so a step of 0.5 pulls it up to 0.5. The 0.1 set
    // next is held at that same limit.
    EXPECT_EQ(ReadFloat("SetFixedDeltaTime", 0.5f), "0.5 0.5");
    EXPECT_EQ(ReadFloat("SetMaximumDeltaTime", 0.1f), "0.5");
    EXPECT_EQ(ReadFloat("SetMaximumDeltaTime", 2.0f), "2");
}

TEST_F(TimeForScripts, TheTimeScaleKeepsItsValueOutsideZeroToAHundred)
{
    LogCapture capture;
    // Both ends of the range are allowed. 100.5 and -0.1 are refused with one message each and
    // leave the 100 in place, which accounts for the count of 2.
    EXPECT_EQ(ReadFloat("SetTimeScale", 100.0f), "100");
    EXPECT_EQ(ReadFloat("SetTimeScale", 100.5f), "100");
    EXPECT_EQ(ReadFloat("SetTimeScale", -0.1f), "100");
    EXPECT_EQ(capture.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), 2) << capture.Text();
    EXPECT_EQ(ReadFloat("SetTimeScale", 0.0f), "0");
    EXPECT_EQ(ReadInt("SetCaptureFramerate", -7), "-7");
}

TEST_F(TimeForScripts, InsideAFixedStepTheFrameClockReadsTheFixedOne)
{
    m_Time->Update();
    m_Time->SetResumed();
    m_Time->Update();
    // The clocks only read as fixed ones inside a step, so the test stops here if the updates
    // before it did not make a step due.
    ASSERT_TRUE(m_Time->StepFixedTime());
    const std::string clocks = ReadService("Clocks");
    // Holds the position of the second space, the one in front of the third number. The first two
    // numbers are the delta times, and the rest is a pair of times that must be equal.
    const size_t third = clocks.find(' ', clocks.find(' ') + 1);
    ASSERT_NE(third, std::string::npos) << clocks;
    EXPECT_EQ(clocks.substr(0, clocks.find(' ')), "0.02") << clocks;
    EXPECT_EQ(clocks.substr(clocks.find(' ') + 1, third - clocks.find(' ') - 1), "0.02") << clocks;
    const std::string times = clocks.substr(third + 1);
    EXPECT_EQ(times.substr(0, times.find(' ')), times.substr(times.find(' ') + 1)) << clocks;
}

TEST(RandomForScripts, TheSeedReadsBackUntilTheFirstDraw)
{
    // A native generator with the same seed supplies the value that the script's first draw has to
    // return.
    Rand expected(0);
    const float first = expected.GetFloat();
    const std::string seeded = ReadInt("SeedAfterSeeding", 0);
    // The text holds the seed before the draw, the seed after it and the value drawn. Those first
    // two take four characters, "0 1 ", so the value starts at index 4.
    EXPECT_EQ(seeded.substr(0, 4), "0 1 ") << seeded;
    EXPECT_FLOAT_EQ(std::stof(seeded.substr(4)), first) << seeded;
    EXPECT_EQ(GetScriptingRand().GetSeed(), 1u);
}

TEST(RandomForScripts, TheManagedMembersDrawFromTheSharedGenerator)
{
    Rand rand(1234);
    const Vector3f inside = RandomPointInsideUnitSphere(rand);
    // Seeding again before each draw starts every native function from the same state, so its
    // result does not depend on how many numbers the one before used up.
    rand.SetSeed(1234);
    const Vector2f disc = RandomPointInsideUnitCircle(rand);
    rand.SetSeed(1234);
    const Quaternionf rotation = RandomQuaternion(rand);
    rand.SetSeed(1234);
    const int ranged = RangedRandom(rand, 0, 1000);
    const std::string members = ReadInt("MembersAfterSeed", 1234);
    float values[6];
    int managedRanged = 0, managedAlias = 0;
    // All eight numbers must be read before they are compared, since a short read would leave some
    // of the values unset.
    ASSERT_EQ(sscanf(members.c_str(), "%f %f %f %f %f %f %d %d", &values[0], &values[1], &values[2], &values[3], &values[4],
                     &values[5], &managedRanged, &managedAlias),
              8)
        << members;
    // Only the w of the rotation is compared. The comparison is exact, so the managed text must
    // carry enough digits to give back the same float.
    const float natives[6] = {inside.x, inside.y, inside.z, disc.x, disc.y, rotation.w};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(values[i], natives[i]) << members;
    EXPECT_EQ(managedRanged, ranged);
    EXPECT_EQ(managedAlias, ranged);
    EXPECT_EQ(ReadService("EqualBoundsNeedNoDraw"), "3 9 5");
}

TEST(PlayerPrefsForScripts, AnAtSignInAKeyIsAnUnderscoreAndOtherKindsReadTheirDefaults)
{
    // The value is stored natively under "a@b" and read by the script under the underscore name.
    // It was stored as an int, so reading it as another kind gives that kind's default.
    ASSERT_TRUE(PlayerPrefs::SetInt("a@b", 5));
    EXPECT_EQ(ReadService("ReadUnderAnUnderscore"), "5 -1 none True");
    PlayerPrefs::DeleteKey("a_b");
}

// The runtime calls these functions through untyped pointers, so their parameters and return type
// must match the managed declarations. Returning 0 reports that the store was refused.
MonoBoolean RefuseIntStore(MonoString*, int32_t)
{
    return 0;
}

MonoBoolean RefuseFloatStore(MonoString*, float)
{
    return 0;
}

MonoBoolean RefuseStringStore(MonoString*, MonoString*)
{
    return 0;
}

// The store of this machine keeps every value: stand-ins that refuse replace its three calls
// before any script has stored a value in this program (the stores of the other tests are native).
TEST(PlayerPrefsForScripts, ARefusedStoreRaisesTheStoreException)
{
    // The replacement holds for the rest of the program. Mono looks up an internal call once and
    // then keeps the address, so it has to be registered before a script first uses it.
    mono_add_internal_call("TamsoEngine.PlayerPrefs::TrySetInt", reinterpret_cast<const void*>(&RefuseIntStore));
    mono_add_internal_call("TamsoEngine.PlayerPrefs::TrySetFloat", reinterpret_cast<const void*>(&RefuseFloatStore));
    mono_add_internal_call("TamsoEngine.PlayerPrefs::TrySetSetString", reinterpret_cast<const void*>(&RefuseStringStore));
    EXPECT_EQ(ReadService("StoreEveryKind"), "int float string");
    // A refused store must leave nothing behind, so none of the keys may exist natively
    // afterwards.
    for (const char* key : {"int", "float", "string"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}
}
