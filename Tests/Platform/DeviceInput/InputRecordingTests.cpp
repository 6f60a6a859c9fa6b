/*
 * Checks the text format of recorded device input in both directions: events that are written and
 * read back must come out identical, and damaged text must be refused with a logged reason that
 * names the line. Small builders supply the material, from single events and a mixed recording to
 * text with NUL bytes or a hundred thousand lines. Accepted recordings mostly go through a field
 * by field comparison, while refused ones are checked against the captured log. The reader
 * explains a refusal through the log alone, so a LogCapture has to exist before the call whose
 * message is examined.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "LogCapture.h"
#include "Platform/DeviceInput/InputRecording.h"

namespace
{
// The values fill event.values from the front, and slots beyond the list keep what a new
// RecordedInputEvent holds. The list must not be longer than that array, as the index is not
// checked here.
RecordedInputEvent Event(double time, RecordedInputKind kind, int action = 0, int index = 0, int flags = 0,
                         std::initializer_list<double> values = {}, const char* text = "")
{
    RecordedInputEvent event;
    event.time = time;
    event.kind = kind;
    event.action = action;
    event.index = index;
    event.flags = flags;
    int i = 0;
    for (double value : values)
        event.values[i++] = value;
    event.text = text;
    return event;
}

void ExpectSameEvents(const RecordedInput& expected, const RecordedInput& actual)
{
    // A fatal failure here leaves this helper before the loop can index past the shorter list, but
    // the calling test carries on.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Doubles are compared for exact equality, not closeness, so the text form has to carry
        // them without loss.
        EXPECT_EQ(expected[i].time, actual[i].time);
        EXPECT_EQ(expected[i].kind, actual[i].kind);
        EXPECT_EQ(expected[i].action, actual[i].action);
        EXPECT_EQ(expected[i].index, actual[i].index);
        EXPECT_EQ(expected[i].flags, actual[i].flags);
        // Five slots are compared even for kinds that use fewer, so a stray number left in an
        // unused slot fails as well.
        for (int v = 0; v < 5; ++v)
            EXPECT_EQ(expected[i].values[v], actual[i].values[v]);
        EXPECT_EQ(expected[i].text, actual[i].text);
    }
}

// Times must not decrease from one event to the next, because the reader refuses a recording that
// goes backwards. Equal times are allowed, as with the two touches at 0.25.
RecordedInput EveryKind()
{
    RecordedInput events;
    events.push_back(Event(0.0, kRecordedTilt, 0, 0, 0, {0.1, -0.2, -0.97467943}));
    events.push_back(Event(0.25, kRecordedTouch, kTouchBegin, 3, 0, {160.5, 240.0}));
    // One third has no finite decimal form, so this value matches only if the writer prints enough
    // digits to get the same double back.
    events.push_back(Event(0.25, kRecordedTouch, kTouchMove, 3, 0, {161.0, 1.0 / 3.0}));
    events.push_back(Event(0.3, kRecordedTouch, kTouchEnd, 3, 0, {162.0, 250.0}));
    // Finger 4 never began, so this also requires the reader to accept a cancel for a finger that
    // is not down.
    events.push_back(Event(0.3, kRecordedTouch, kTouchCancel, 4, 0, {0.0, 0.0}));
    // The space in the name means the reader has to take the rest of the line as the key, not just
    // the next token.
    events.push_back(Event(0.5, kRecordedKey, 1, 0, 0, {}, "left shift"));
    events.push_back(Event(0.6, kRecordedKey, 0, 0, 0, {}, "left shift"));
    events.push_back(Event(1.0, kRecordedPadConnect, 0, 2, kRecordedPadFlagExtended | kRecordedPadFlagWired, {}, "Pad Maker Inc"));
    events.push_back(Event(1.0, kRecordedPadConnect, 0, 5, 0, {}, "V"));
    events.push_back(Event(1.5, kRecordedPadButton, kPadRightTrigger, 2, kRecordedPadFlagPressed));
    events.push_back(Event(1.6, kRecordedPadButton, kPadUp, 2, 0));
    events.push_back(Event(1.7, kRecordedPadAxis, kPadRightY, 2, 0, {-0.75}));
    events.push_back(Event(1.8, kRecordedPadPause, 0, 2));
    events.push_back(Event(1.9, kRecordedPadDisconnect, 0, 5));
    events.push_back(Event(2.0, kRecordedLocation, 0, 0, 0, {51.477928, -0.001545, 46.5, 10.0, 15.0}));
    events.push_back(Event(2.0, kRecordedHeading, 0, 0, 0, {10.0, -1.0, 12.5, -3.25, 40.0}));
    // The text begins and ends with a space and holds a backslash, a newline and a carriage
    // return. Written raw, the newline would split the event over two lines, and trimming would
    // lose the outer spaces.
    events.push_back(Event(3.0, kRecordedKeyboardText, 0, 0, 0, {}, " two lines\\\nand a backslash\r "));
    events.push_back(Event(3.1, kRecordedKeyboardAction, kKeyboardReturn));
    events.push_back(Event(3.2, kRecordedKeyboardAction, kKeyboardDone));
    events.push_back(Event(3.3, kRecordedKeyboardAction, kKeyboardCancel));
    return events;
}
}

TEST(InputRecording, EveryKindOfEventSurvivesWritingAndReading)
{
    const RecordedInput events = EveryKind();
    RecordedInput read;
    ASSERT_TRUE(ReadInputRecording(WriteInputRecording(events), read));
    ExpectSameEvents(events, read);
}

TEST(InputRecording, HandWrittenFileWithCommentsBlankLinesAndCarriageReturns)
{
    // Line ends are mixed on purpose: five lines end in CR LF and the rest in LF alone. The touch
    // line also starts with spaces and has a tab between its time and its kind.
    const char* const text =
        "tamso-input 1\r\n"
        "# a short tap while tilted\r\n"
        "\r\n"
        "0 tilt 0.5 0 -0.8\r\n"
        "  0.1\ttouch begin 0 10 20\r\n"
        "0.1 touch end 0 10 20\n"
        "0.2 key down joystick 1 button 4\n"
        "0.3 pad connect 1 basic wireless Vendor With Spaces\n"
        "0.4 keyboard text hello world\n";
    RecordedInput expected;
    expected.push_back(Event(0.0, kRecordedTilt, 0, 0, 0, {0.5, 0.0, -0.8}));
    expected.push_back(Event(0.1, kRecordedTouch, kTouchBegin, 0, 0, {10.0, 20.0}));
    expected.push_back(Event(0.1, kRecordedTouch, kTouchEnd, 0, 0, {10.0, 20.0}));
    // The word "down" becomes action 1, and the four words after it stay together as one key name.
    expected.push_back(Event(0.2, kRecordedKey, 1, 0, 0, {}, "joystick 1 button 4"));
    // "basic wireless" sets neither controller flag, so flags is 0, and the 1 is the controller's
    // index.
    expected.push_back(Event(0.3, kRecordedPadConnect, 0, 1, 0, {}, "Vendor With Spaces"));
    expected.push_back(Event(0.4, kRecordedKeyboardText, 0, 0, 0, {}, "hello world"));
    RecordedInput read;
    ASSERT_TRUE(ReadInputRecording(text, read));
    ExpectSameEvents(expected, read);
}

struct MalformedCase
{
    const char* text;
    const char* message;
};

class MalformedRecording : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedRecording, IsRefusedWithTheLineAndNoEvents)
{
    LogCapture capture;
    RecordedInput events;
    // The list starts with one event so that finding it empty afterwards proves the reader cleared
    // it on failure.
    events.push_back(RecordedInputEvent());
    EXPECT_FALSE(ReadInputRecording(GetParam().text, events));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(capture.Contains(GetParam().message)) << capture.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedRecording,
    testing::Values(
        MalformedCase{"", "Recorded input line 1: not a recorded input file (expected \"tamso-input 1\")"},
        MalformedCase{"0 tilt 0 0 -1\n", "Recorded input line 1: not a recorded input file"},
        MalformedCase{"tamso-input 1\n0 tilt 0 0\n", "Recorded input line 2: missing z"},
        MalformedCase{"tamso-input 1\n0 tilt 0 x -1\n", "Recorded input line 2: y is not a number: \"x\""},
        MalformedCase{"tamso-input 1\n0 tilt 0 nan -1\n", "Recorded input line 2: y is not a number: \"nan\""},
        MalformedCase{"tamso-input 1\n0 tilt 0 0 -1 4\n", "Recorded input line 2: unexpected text after the event: \"4\""},
        MalformedCase{"tamso-input 1\n\n0 wobble\n", "Recorded input line 3: unknown event \"wobble\""},
        MalformedCase{"tamso-input 1\nsoon tilt 0 0 -1\n", "Recorded input line 2: time is not a number: \"soon\""},
        MalformedCase{"tamso-input 1\n-1 tilt 0 0 -1\n", "Recorded input line 2: negative time"},
        MalformedCase{"tamso-input 1\n2 tilt 0 0 -1\n1 tilt 0 0 -1\n", "Recorded input line 3: time goes backwards"},
        MalformedCase{"tamso-input 1\n0 touch press 0 1 1\n", "Recorded input line 2: unknown touch phase \"press\""},
        MalformedCase{"tamso-input 1\n0 touch begin -1 1 1\n", "Recorded input line 2: finger is not a non-negative integer: \"-1\""},
        MalformedCase{"tamso-input 1\n0 key down\n", "Recorded input line 2: missing key name"},
        MalformedCase{"tamso-input 1\n0 key held a\n", "Recorded input line 2: unknown key state \"held\""},
        MalformedCase{"tamso-input 1\n0 pad connect 0 fancy wired V\n", "Recorded input line 2: unknown profile \"fancy\""},
        MalformedCase{"tamso-input 1\n0 pad connect 0 basic wired\n", "Recorded input line 2: missing vendor name"},
        MalformedCase{"tamso-input 1\n0 pad button 0 z down\n", "Recorded input line 2: unknown control \"z\""},
        MalformedCase{"tamso-input 1\n0 pad axis 0 lz 1\n", "Recorded input line 2: unknown axis \"lz\""},
        MalformedCase{"tamso-input 1\n0 pad shake 0\n", "Recorded input line 2: unknown controller event \"shake\""},
        MalformedCase{"tamso-input 1\n0 keyboard text bad \\t escape\n", "Recorded input line 2: bad escape in text"},
        MalformedCase{"tamso-input 1\n0 keyboard close\n", "Recorded input line 2: unknown keyboard event \"close\""}));

// Text with NUL bytes, which a C string literal would cut short.
std::string Text(std::initializer_list<std::string_view> parts)
{
    std::string text;
    // The explicit size matters: appending by pointer alone would stop at the first NUL.
    for (std::string_view part : parts)
        text.append(part.data(), part.size());
    return text;
}

TEST(InputRecording, ANulByteIsReportedAgainstTheTokenThatHoldsIt)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps a literal's full length, so "\0"sv is one NUL byte. The log shows that
    // byte as a backslash and a zero. A finger of "1" plus NUL must fail too, although a parser
    // working on C strings would stop at the NUL and read a plain 1.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {Text({"tamso-input 1\n0 tilt 0 0"sv, "\0x"sv, " -1\n"sv}), "Recorded input line 2: y holds a NUL byte: \"0\\0x\""},
        {Text({"tamso-input 1\n0 ti"sv, "\0"sv, "lt 0 0 -1\n"sv}), "Recorded input line 2: event holds a NUL byte: \"ti\\0lt\""},
        {Text({"tamso-input 1\n0 touch begin 1"sv, "\0"sv, " 5 5\n"sv}), "Recorded input line 2: finger holds a NUL byte: \"1\\0\""},
        {Text({"tamso-input 1\n0 key down left"sv, "\0"sv, "shift\n"sv}), "Recorded input line 2: key name holds a NUL byte: \"left\\0shift\""},
        {Text({"tamso-input 1\n0 pad connect 0 basic wired Pad"sv, "\0"sv, "\n"sv}), "Recorded input line 2: vendor name holds a NUL byte: \"Pad\\0\""},
        {Text({"tamso-input 1\n0 tilt 0 0 -1 "sv, "\0"sv, "\n"sv}), "Recorded input line 2: unexpected text after the event: \"\\0\""},
    };
    for (const auto& testCase : cases)
    {
        LogCapture capture;
        RecordedInput events;
        EXPECT_FALSE(ReadInputRecording(testCase.text, events));
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(capture.Contains(testCase.message)) << capture.Text();
    }
}

// A recording of the lines, numbered from 0.
std::string Lines(int count, const std::function<std::string(int)>& line)
{
    std::string text = "tamso-input 1\n";
    for (int i = 0; i < count; ++i)
        text += line(i) + "\n";
    return text;
}

TEST(InputRecording, FingersDownAndControllersConnectedAtOnceAreBounded)
{
    const struct
    {
        const char* name;
        std::string text;
        const char* message;
    } refused[] = {
        {"fingers", Lines(100000, [](int i) { return "0 touch begin " + std::to_string(i) + " 1 1"; }),
         "Recorded input line 18: more than 16 fingers down at once"},
        {"controllers", Lines(100000, [](int i) { return "0 pad connect " + std::to_string(i) + " basic wired V"; }),
         "Recorded input line 18: more than 16 controllers connected at once"},
    };
    for (const auto& testCase : refused)
    {
        LogCapture capture;
        RecordedInput events;
        EXPECT_FALSE(ReadInputRecording(testCase.text, events)) << testCase.name;
        EXPECT_TRUE(capture.Contains(testCase.message)) << testCase.name << ": " << capture.Text();
    }

    // Lifted fingers and disconnected controllers give their place back; a finger or a
    // controller that is there already takes none.
    const std::string accepted = Lines(100000, [](int i) {
        // Each finger begun at a multiple of 4 is ended or cancelled on the next line, and finger
        // 1 is begun again and again without being lifted, so at most two are down. The
        // controllers connected are 2, 6, 10 and 14, some of them while still connected, so at
        // most four are there. For example, i = 2 connects controller 2 and i = 3 disconnects it.
        switch (i % 4)
        {
        case 0: return "0 touch begin " + std::to_string(i) + " 1 1";
        case 1: return i % 8 == 1 ? "0 touch end " + std::to_string(i - 1) + " 1 1" : "0 touch cancel " + std::to_string(i - 1) + " 1 1";
        case 2: return "0 pad connect " + std::to_string(i % 16) + " basic wired V";
        default: return i % 3 == 0 ? "0 pad disconnect " + std::to_string((i - 1) % 16) : "0 touch begin 1 1 1";
        }
    });
    RecordedInput events;
    LogCapture capture;
    EXPECT_TRUE(ReadInputRecording(accepted, events)) << capture.Text();
    // Repeated begins and connects take no place, but they are still kept as events.
    EXPECT_EQ(events.size(), 100000u);
}

TEST(InputRecording, FilesAreWrittenAndReadBack)
{
    // mkstemp overwrites the X characters with the name it chose, so the path must be a writable
    // array.
    char path[] = "/tmp/tamso-input-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const RecordedInput events = EveryKind();
    ASSERT_TRUE(SaveInputRecording(path, events));
    RecordedInput read;
    EXPECT_TRUE(LoadInputRecording(path, read));
    ExpectSameEvents(events, read);
    std::remove(path);

    LogCapture capture;
    // The file is gone by now, and read still holds the events loaded above, so the emptiness
    // check shows that a failed load clears its output.
    EXPECT_FALSE(LoadInputRecording(path, read));
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(capture.Contains("Could not read the recorded input file"));
}
