/*
 * Calls static methods of script reader classes and compares the text they return with input
 * prepared natively. Tests set keys, axes, touches, samples or locations on the native side,
 * advance a frame where the value depends on one, and then read through the bindings; an exception
 * comes back as text too, so failures are compared like values. The fixture owns the managers,
 * screen and root view that the calls reach. The tests outside the fixture check the bindings
 * themselves: record sizes, object lookup by address and the table of registered calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AppScriptingEnvironment.h"
#include "Bindings/AppLayerBindings.h"
#include "Classes/Display/DisplayManager.h"
#include "Classes/Input/LocationService.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/Input/iPhoneInput.h"
#include "InputTestEnvironment.h"
#include "LogCapture.h"
#include "Platform/DeviceInput/LocationManager.h"
#include "Platform/DeviceInput/TouchScreen.h"
#include "Platform/Display/View.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectScripting.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Support/ScriptCalls.h"

namespace
{
// A report of an engine exception is this prefix followed by the message. Exceptions of the
// runtime itself, such as a null reference, carry their own type name instead.
const char kRaisedTamso[] = "TamsoEngine.TamsoException: ";

// Scripts reading the input of one frame: keys of the input manager, touches on a 320 x 480
// point view shown on 640 x 960 pixels, and samples of a running accelerometer.
class InputForScripts : public testing::Test
{
protected:
    InputForScripts()
        : m_Settings(kPlayerSettingsSlot), m_Input(kInputManagerSlot), m_Screen(640, 960),
          m_Root(Rectf(0.0f, 0.0f, 320.0f, 480.0f))
    {
        InitializeKeyNames();
        ConnectDeviceInput();
        TouchScreen::SetRootView(&m_Root);
        InitTouchTable();
    }
    ~InputForScripts() override
    {
        // Only some tests start the sensors, but they are stopped after each one so that no
        // sampling carries over into the next.
        StopMotionSensors();
        TouchScreen::Reset();
        // The touch screen holds a pointer to m_Root, which is destroyed right after this body, so
        // the pointer has to be dropped here.
        TouchScreen::SetRootView(nullptr);
        ResetTouchInput();
    }

    void Frame()
    {
        // Closes the key state of the old frame and then moves the touch table on. Touches begun,
        // moved or ended before this call are what scripts read after it, while keys set before it
        // lose their down and up marks.
        m_Input->EndFrame();
        TouchFrameAdvance();
    }

    // The reader's report of one call with the arguments: ints, floats or texts.
    static std::string Read(const char* member, std::vector<void*> arguments = {})
    {
        // The vector holds addresses for ints and floats, and the object itself for a string. The
        // pointers are not owned, so what they point to must live until the call returns.
        return TestSupport::CallStaticText(AppScriptingTest::AppClass("InputReader"), member, std::move(arguments));
    }

    // The address of the parameter is enough, since the call finishes before this function
    // returns.
    static std::string ReadKey(const char* member, int code) { return Read(member, {&code}); }
    static std::string ReadName(const char* member, const char* name)
    {
        return Read(member, {mono_string_new(mono_domain_get(), name)});
    }

    // Members are destroyed in reverse order, so the view and the screen go first and both
    // managers outlive them.
    InputManagerSlot<PlayerSettings> m_Settings;
    InputManagerSlot<InputManager> m_Input;
    FixedScreenManager m_Screen;
    TamsoView m_Root;
};

TEST_F(InputForScripts, KeyCodesOutsideTheKeysRaiseAndZeroIsNoKey)
{
    // 569 is the highest code accepted, so it is held here to show that the last key is really
    // read and not just tolerated.
    m_Input->SetKeyState(569, true);
    struct Case
    {
        int code;
        std::string expected;
    };
    const Case cases[] = {
        {0, "False"},
        {569, "True"},
        {570, std::string(kRaisedTamso) + "Invalid KeyCode enum."},
        {-1, std::string(kRaisedTamso) + "Invalid KeyCode enum."},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(ReadKey("KeyHeld", test.code), test.expected) << test.code;
        // Only whether both calls raise is compared, not their values. The first five letters
        // decide it: code 570 gives "Tamso" on both sides, while "True" and "False" never match
        // it.
        EXPECT_EQ(ReadKey("KeyDown", test.code).substr(0, 5) == "Tamso", test.expected.substr(0, 5) == "Tamso") << test.code;
    }
}

TEST_F(InputForScripts, AKeyPressedThisFrameReadsHeldAndDownEvenWithItsHeldBitClear)
{
    const int space = StringToKey("space");
    // Press and release fall in the same frame. The release clears the held bit, but the down mark
    // stays until the frame ends, and the held query counts that mark too, so a quick tap isn't
    // lost to scripts.
    m_Input->SetKeyState(space, true);
    m_Input->SetKeyState(space, false);
    EXPECT_EQ(ReadKey("KeyHeld", space), "True");
    EXPECT_EQ(ReadKey("KeyDown", space), "True");
    EXPECT_EQ(ReadKey("KeyUp", space), "True");
    EXPECT_EQ(ReadName("NamedKeyHeld", "space"), "True");
    // Ending the frame removes the down mark, and with the held bit already clear nothing keeps
    // the key held.
    Frame();
    EXPECT_EQ(ReadKey("KeyHeld", space), "False");
    EXPECT_EQ(ReadName("NamedKeyHeld", "space"), "False");
}

TEST_F(InputForScripts, AnUnknownKeyNameRaisesWithTheName)
{
    EXPECT_EQ(ReadName("NamedKeyHeld", "no such key"), std::string(kRaisedTamso) + "Input Key named: no such key is unknown");
    // Names are matched by case: the capital letter is not a key name.
    EXPECT_EQ(ReadName("NamedKeyHeld", "A"), std::string(kRaisedTamso) + "Input Key named: A is unknown");
}

TEST_F(InputForScripts, MouseButtonsOutsideTheKeysReadFalseWithoutRaising)
{
    // A button is read as the key at kFirstMouseButtonKey plus its number. The three keys held
    // here are button 1, the last key and the first key after "no key".
    m_Input->SetKeyState(kFirstMouseButtonKey + 1, true);
    m_Input->SetKeyState(569, true);
    m_Input->SetKeyState(1, true);
    struct Case
    {
        int button;
        const char* expected;
    };
    // The first mouse key is 323, as button 246 reaches key 569. Button 247 gives 570, just past
    // the keys, -322 gives key 1 and -323 gives key 0, which is no key. The two extreme ints must
    // also read False, although adding 323 to the largest one doesn't fit an int.
    const Case cases[] = {{1, "True"}, {0, "False"}, {246, "True"}, {247, "False"}, {-322, "True"}, {-323, "False"},
                          {2147483647, "False"}, {-2147483647 - 1, "False"}};
    for (const Case& test : cases)
        EXPECT_EQ(ReadKey("MouseButtonHeld", test.button), test.expected) << test.button;
}

TEST_F(InputForScripts, AnAxisReadsTheValueOfLargestMagnitudeTheFirstOnTies)
{
    struct Case
    {
        float first, second;
        const char* expected;
    };
    // Magnitude decides, but the sign is kept: -0.8 beats 0.5 and is returned as -0.8. For 0.5 and
    // -0.5 the magnitudes are equal, so the axis listed first wins.
    const Case cases[] = {{-0.8f, 0.5f, "-0.8"}, {0.5f, -0.5f, "0.5"}, {0.25f, -0.75f, "-0.75"}};
    for (const Case& test : cases)
    {
        // Axes left from the case before would join the comparison, as all of them share one name.
        m_Input->m_Axes.clear();
        for (const float value : {test.first, test.second})
        {
            InputAxis axis;
            axis.m_Name = "Horizontal";
            axis.value = value;
            m_Input->m_Axes.push_back(axis);
        }
        EXPECT_EQ(ReadName("Axis", "Horizontal"), test.expected);
        // A name that no axis has reads as 0 here and does not raise, unlike an unknown key name.
        EXPECT_EQ(ReadName("Axis", "Vertical"), "0");
    }
}

TEST_F(InputForScripts, TouchesOutsideTheVisibleOnesRaiseAndNoFingersGiveAnEmptyArray)
{
    Frame();
    EXPECT_EQ(Read("TouchesLength"), "0");
    // With no fingers scripts get an array of length 0 rather than null, so they can loop over it
    // without a check.
    EXPECT_EQ(Read("TouchesAreNotNull"), "True");
    int index = 0;
    EXPECT_EQ(Read("TouchId", {&index}), std::string(kRaisedTamso) + "Index out of bounds.");

    TouchScreen::Begin(3, Vector2f(100.0f, 80.0f), 1.0);
    Frame();
    EXPECT_EQ(Read("TouchesLength"), "1");
    // Index 0 finds finger 3, because the index counts visible touches and not finger numbers. The
    // point is scaled by 2 and y is turned to run upwards: x is 100 * 2 = 200, y is (480 - 80) * 2
    // = 800.
    EXPECT_EQ(Read("TouchPhaseAndPosition", {&index}), "Began (200, 800, 1)");
    for (int outside : {-1, 1})
        EXPECT_EQ(Read("TouchId", {&outside}), std::string(kRaisedTamso) + "Index out of bounds.") << outside;
}

// A table that lost its touches between the count and the copy: an index inside the count raises
// "Internal error.", one outside it "Index out of bounds." as always.
TEST_F(InputForScripts, ATouchGoneBetweenTheCountAndTheCopyRaisesAnInternalError)
{
    int inside = 0;
    EXPECT_EQ(Read("EmptiedTableTouchId", {&inside}), std::string(kRaisedTamso) + "Internal error.");
    // The range is checked against the count taken earlier, which is one touch, so -1 and 1 fail
    // before the copy is tried.
    for (int outside : {-1, 1})
        EXPECT_EQ(Read("EmptiedTableTouchId", {&outside}), std::string(kRaisedTamso) + "Index out of bounds.") << outside;
}

TEST_F(InputForScripts, SamplesOutsideTheListRaiseAndTheFirstSampleHasNoDelta)
{
    m_Settings->accelerometerFrequency = 60;
    StartMotionSensors();
    // Starting from an empty list makes the two samples added below the ones at index 0 and 1.
    ClearAccelerationSamples();
    AddAccelerationSample(0.5f, 0.0f, -0.866f, 10.0);
    AddAccelerationSample(0.25f, 0.0f, -1.0f, 10.5);
    int index = 0;
    EXPECT_EQ(Read("SampleDeltaTime", {&index}), "0");
    EXPECT_EQ(Read("SampleAcceleration", {&index}), "(0.5, 0, -0.866)");
    index = 1;
    // The delta is the distance to the sample before: 10.5 - 10.0 = 0.5. Sample 0 has none before
    // it and reads 0.
    EXPECT_EQ(Read("SampleDeltaTime", {&index}), "0.5");
    EXPECT_EQ(Read("AllSamplesLength"), "2");
    for (int outside : {-1, 2})
        EXPECT_EQ(Read("SampleDeltaTime", {&outside}), std::string(kRaisedTamso) + "Index out of bounds.") << outside;
    ClearAccelerationSamples();
    EXPECT_EQ(Read("AllSamplesLength"), "0");
}

// A frame without a sample keeps the samples and the reading of the frame before; the first
// sample of a later frame starts the list again.
TEST_F(InputForScripts, AFrameWithoutASampleKeepsTheLastAcceleration)
{
    m_Settings->accelerometerFrequency = 60;
    StartMotionSensors();
    ClearAccelerationSamples();
    AddAccelerationSample(0.5f, 0.0f, -0.866f, 10.0);
    // Only the touch side of the frame is advanced, since that step decides when the sample list
    // starts again; the manager's EndFrame plays no part in it.
    TouchFrameAdvance();
    EXPECT_EQ(Read("Acceleration"), "(0.5, 0, -0.866)") << "no sample in this frame";
    EXPECT_EQ(Read("SampleCount"), "1");
    TouchFrameAdvance();
    AddAccelerationSample(0.25f, 0.0f, -1.0f, 10.5);
    EXPECT_EQ(Read("Acceleration"), "(0.25, 0, -1)");
    EXPECT_EQ(Read("SampleCount"), "1") << "a new frame's first sample starts the list again";
    ClearAccelerationSamples();
}

TEST_F(InputForScripts, TheGyroscopeIntervalIsClampedAndTheMouseIsAlwaysPresentOnTheScreenPlane)
{
    m_Settings->accelerometerFrequency = 60;
    StartMotionSensors();
    // 1/60 as the float 0.016666668, printed by the runtime with nine digits.
    float interval = 0.001f;
    EXPECT_EQ(Read("GyroInterval", {&interval}), "0.0166666675");
    // The range ends at 1, so 5 is cut down to it.
    interval = 5.0f;
    EXPECT_EQ(Read("GyroInterval", {&interval}), "1");

    m_Input->m_MousePosition = Vector2f(12.5f, 40.0f);
    // The manager's position is passed on unscaled and unflipped, with z set to 0.
    EXPECT_EQ(Read("MousePosition"), "(12.5, 40, 0)");
    EXPECT_EQ(Read("MousePresent"), "True");
    EXPECT_EQ(Read("SingletonsStay"), "True");
    EXPECT_EQ(Read("Constants"), "True");
}

TEST_F(InputForScripts, TheLocationServiceStartsWithTheDefaultDistancesAndReportsReadsWhileStopped)
{
    // The capture has to exist before the read, as the message is logged during it.
    LogCapture capture;
    EXPECT_EQ(Read("LastLocation"), "(0, 0, 0) (0, 0, 0)");
    EXPECT_TRUE(capture.Contains("Location service updates are not enabled. Check Handheld.locationServiceStatus before "
                                 "querying last location.\n"))
        << capture.Text();

    struct Case
    {
        int arguments;
        double accuracy, distance;
    };
    // Arguments the script leaves out fall back to 10: with none both distances are 10, with one
    // the accuracy becomes 5 and the distance filter stays 10.
    for (const Case& test : {Case{0, 10.0, 10.0}, Case{1, 5.0, 10.0}})
    {
        EXPECT_EQ(Read("StartLocation", {const_cast<int*>(&test.arguments)}), "Initializing") << test.arguments;
        EXPECT_EQ(LocationService::GetManager().GetDesiredAccuracy(), test.accuracy) << test.arguments;
        EXPECT_EQ(LocationService::GetManager().GetDistanceFilter(), test.distance) << test.arguments;
        // A location arrives while the service runs, and the stop must still end in "Stopped",
        // from where the next round starts again.
        LocationHardware::ReportLocation(Location{});
        EXPECT_EQ(Read("StopLocation"), "Stopped");
    }
    EXPECT_EQ(Read("NullServiceStatus"), "System.NullReferenceException: Object reference not set to an instance of an object");
}

// The size is checked twice for each record: as registered with the bindings, and as the runtime
// computes it from the script struct. A field added on one side only makes the two disagree.
TEST(InputRecords, TheRuntimeLaysOutTouchesSamplesAndFixesAsTheNativeRecords)
{
    struct Record
    {
        const char* name;
        size_t size;
    };
    const Record records[] = {{"Touch", 40}, {"AccelerationEvent", 16}, {"LocationInfo", 28}};
    for (const Record& record : records)
    {
        bool found = false;
        for (const ScriptingBindingGroup* group : GetAppLayerBindingGroups())
        {
            for (const ScriptingStructLayout& layout : group->structs)
            {
                if (std::string(layout.name) != record.name)
                    continue;
                found = true;
                EXPECT_EQ(layout.nativeSize, record.size) << record.name;
                uint32_t alignment = 0;
                MonoClass* klass = AsMono(FindScriptingBindingClass(layout.nameSpace, layout.name));
                // Leaves the test on a missing class, because the size call below needs a valid
                // one.
                ASSERT_NE(klass, nullptr) << record.name;
                EXPECT_EQ(mono_class_value_size(klass, &alignment), static_cast<int>(record.size)) << record.name;
            }
        }
        // Without this a record that no group registers would pass, as the checks in the loop
        // would never run.
        EXPECT_TRUE(found) << record.name;
    }
}

// The touch record's address lookup: the wrapper of a live engine object bound to one, null for
// any other address, which is never followed.
TEST(TouchObjectLookup, OnlyTheAddressOfALiveObjectGivesItsWrapper)
{
    MonoClass* touch = mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kEngineAssembly), "TamsoEngine", "Touch");
    ASSERT_NE(touch, nullptr);
    MonoMethod* lookup = mono_class_get_method_from_name(touch, "Internal_GetPtr", 1);
    ASSERT_NE(lookup, nullptr);
    auto wrapperAt = [lookup](const void* address) {
        // The script method takes the address by value, so the argument entry must point to the
        // variable that holds it.
        void* arguments[] = {&address};
        MonoObject* raised = nullptr;
        MonoObject* result = mono_runtime_invoke(lookup, nullptr, arguments, &raised);
        EXPECT_EQ(raised, nullptr);
        return result;
    };

    Tamso::GameObject& live = CreateGameObjectFromScript("Looked up");
    // A script knows the object's address from its wrapper.
    const ScriptingObjectPtr held = GetOrCreateScriptingWrapper(&live);
    MonoObject* wrapper = wrapperAt(&live);
    EXPECT_NE(wrapper, nullptr);
    EXPECT_EQ(AsScripting(wrapper), held);
    // Readable memory that is no engine object: the lookup must refuse it by its address and not
    // by what it contains.
    const int notAnObject[16] = {};
    EXPECT_EQ(wrapperAt(notAnObject), nullptr);
    // Reading from such a low address would normally crash, so a null result shows that the lookup
    // doesn't follow it.
    EXPECT_EQ(wrapperAt(reinterpret_cast<const void*>(uintptr_t{0x10})), nullptr);
    EXPECT_EQ(wrapperAt(nullptr), nullptr);
    // Scripts hold engine addresses only through wrappers: an object without one is not looked up.
    Object* const unwrapped = Object::Produce(ClassID(GameObject), 0, kMemBaseObject, kCreateObjectDefault);
    // The case means something only if the object really has no wrapper yet.
    ASSERT_EQ(unwrapped->GetCachedScriptingObject(), nullptr);
    EXPECT_EQ(wrapperAt(unwrapped), nullptr);
    DestroyObjectWithChecks(unwrapped, true);
    // The address is kept apart because the reference must not be used once the object is
    // destroyed; from then on it is only a value to look up.
    const void* const gone = &live;
    DestroyObjectWithChecks(&live, true);
    EXPECT_EQ(wrapperAt(gone), nullptr) << "a destroyed object's address";
}

TEST(InputBindings, TheGroupRegistersSixtyFourCallsOnce)
{
    // Names are collected over all groups, since a name must be unique among them all, while the
    // count is taken from the "Input" group alone.
    std::vector<std::string> names;
    size_t inputCalls = 0;
    for (const ScriptingBindingGroup* group : GetAppLayerBindingGroups())
    {
        for (const ScriptingInternalCall& call : group->calls)
            names.emplace_back(call.name);
        if (std::string(group->name) == "Input")
            inputCalls = group->calls.size();
    }
    EXPECT_EQ(inputCalls, 64U);
    EXPECT_NE(std::find(names.begin(), names.end(), "TamsoEngine.Input::get_acceleration"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "TamsoEngine.Touch::Internal_GetPtr"), names.end());
    // adjacent_find compares neighbours only, so the names are sorted first to bring equal ones
    // together.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}
}

namespace
{
std::string ReadDevice(const char* member, std::vector<void*> arguments = {})
{
    return TestSupport::CallStaticText(AppScriptingTest::AppClass("DeviceInputReader"), member, std::move(arguments));
}

std::string ReadDeviceTouch(int index)
{
    return ReadDevice("Touch", {&index});
}

TEST_F(InputForScripts, TheOlderTouchClassReadsTheVisibleTouchesInSlotOrderWithTheirMovement)
{
    Frame();
    EXPECT_EQ(ReadDevice("Touches"), "0|0");
    EXPECT_EQ(ReadDeviceTouch(0), std::string(kRaisedTamso) + "Index out of bounds.");

    for (int finger = 0; finger < 6; ++finger)
        TouchScreen::Begin(finger, Vector2f(10.0f * static_cast<float>(finger), 80.0f), 1.0);
    Frame();
    EXPECT_EQ(ReadDevice("Touches"), "6|6");
    // Ending four of the six fingers leaves gaps, so slots 2 and 5 must move up to index 0 and 1.
    for (int finger : {0, 1, 3, 4})
        TouchScreen::End(finger, Vector2f(10.0f * static_cast<float>(finger), 80.0f), 1.25);
    TouchScreen::Move(2, Vector2f(25.0f, 70.0f), 1.25);
    TouchScreen::Move(5, Vector2f(50.0f, 90.0f), 1.25);
    // The two frames let the ended touches leave the list and make the moves at 1.25 the base for
    // the next movement.
    Frame();
    Frame();
    TouchScreen::Move(2, Vector2f(30.0f, 70.0f), 1.5);
    TouchScreen::Move(5, Vector2f(50.0f, 100.0f), 1.5);
    Frame();
    EXPECT_EQ(ReadDevice("Touches"), "2|2");
    // Position is (30 * 2, (480 - 70) * 2) = (60, 820). The movement from x 25 to 30 gives 5 * 2 =
    // 10, and the time is 1.5 - 1.25 = 0.25.
    EXPECT_EQ(ReadDeviceTouch(0), "2 Moved (60, 820) (10, 0) 0.25 1 True") << "slot 2 first";
    // The finger went from y 90 to 100, down the screen, so the movement is -10 * 2 = -20 with y
    // running upwards.
    EXPECT_EQ(ReadDeviceTouch(1), "5 Moved (100, 760) (0, -20) 0.25 1 True");
    EXPECT_EQ(ReadDeviceTouch(2), std::string(kRaisedTamso) + "Index out of bounds.");
}

TEST_F(InputForScripts, TheOlderMotionClassReadsTheCurrentSamplesAndTheLatestReading)
{
    m_Settings->accelerometerFrequency = 60;
    StartMotionSensors();
    ClearAccelerationSamples();
    AddAccelerationSample(0.5f, 0.0f, -0.866f, 10.0);
    AddAccelerationSample(0.25f, 0.0f, -1.0f, 10.5);
    EXPECT_EQ(ReadDevice("Samples"), "2|2|0.25");
    int index = 1;
    EXPECT_EQ(ReadDevice("Sample", {&index}), "0.25 0.5 True");
    index = -1;
    EXPECT_EQ(ReadDevice("Sample", {&index}), std::string(kRaisedTamso) + "Index out of bounds.");
    ClearAccelerationSamples();
    // Clearing resets the latest reading as well as the list, so the last number is 0 and not the
    // earlier 0.25.
    EXPECT_EQ(ReadDevice("Samples"), "0|0|0") << "an emptied list";

    const LogCapture capture;
    EXPECT_EQ(ReadDevice("LastLocation"), "0");
    EXPECT_TRUE(capture.Contains("Location service updates are not enabled.")) << capture.Text();
    // The orientation is asked from the native side for the comparison, so the test doesn't rely
    // on a fixed value.
    EXPECT_EQ(ReadDevice("ViewFacts"), "False|" + std::to_string(GetDeviceOrientation())) << "no game view";
}
}
