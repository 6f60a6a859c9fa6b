#include "Platform/DeviceInput/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "Runtime/Files/File.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const char kHeader[] = "tamso-input 1";

const char* const kTouchActions[] = {"begin", "move", "end", "cancel"};
const char* const kPadControls[] = {"up", "down", "left", "right", "a", "b", "x", "y", "l1", "r1", "l2", "r2"};
const char* const kPadAxes[] = {"lx", "ly", "rx", "ry"};
const char* const kKeyboardActions[] = {"return", "done", "cancel"};
const char* const kStates[] = {"up", "down"};
const char* const kProfiles[] = {"basic", "extended"};
const char* const kConnections[] = {"wireless", "wired"};

template<size_t N>
int FindName(const char* const (&names)[N], std::string_view word)
{
    for (size_t i = 0; i < N; ++i)
        if (word == names[i])
            return static_cast<int>(i);
    return -1;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The text for a message, quoted, a NUL byte in it shown as \0.
EngineString Quoted(std::string_view text)
{
    EngineString quoted("\"");
    for (const char c : text)
    {
        if (c == '\0')
            quoted += "\\0";
        else
            quoted += c;
    }
    quoted += '"';
    return quoted;
}

// One line split into words; the text after a word is available verbatim.
class LineReader
{
public:
    LineReader(std::string_view line, int number) : m_Line(line), m_Number(number) {}

    bool AtEnd()
    {
        SkipSpaces();
        return m_Position >= m_Line.size();
    }

    bool Word(std::string_view& word, const char* what)
    {
        SkipSpaces();
        const size_t start = m_Position;
        while (m_Position < m_Line.size() && !IsSpace(m_Line[m_Position]))
            ++m_Position;
        word = m_Line.substr(start, m_Position - start);
        if (word.empty())
            return Fail("missing %s", what);
        return word.find('\0') == std::string_view::npos || Fail("%s holds a NUL byte: %s", what, Quoted(word).c_str());
    }

    bool Number(double& value, const char* what)
    {
        std::string_view word;
        if (!Word(word, what))
            return false;
        const std::from_chars_result result = std::from_chars(word.data(), word.data() + word.size(), value);
        if (result.ec != std::errc() || result.ptr != word.data() + word.size() || !std::isfinite(value))
            return Fail("%s is not a number: %s", what, Quoted(word).c_str());
        return true;
    }

    bool Integer(int& value, const char* what)
    {
        std::string_view word;
        if (!Word(word, what))
            return false;
        const std::from_chars_result result = std::from_chars(word.data(), word.data() + word.size(), value);
        if (result.ec != std::errc() || result.ptr != word.data() + word.size() || value < 0)
            return Fail("%s is not a non-negative integer: %s", what, Quoted(word).c_str());
        return true;
    }

    template<size_t N>
    bool Choice(const char* const (&names)[N], int& value, const char* what)
    {
        std::string_view word;
        if (!Word(word, what))
            return false;
        value = FindName(names, word);
        return value >= 0 || Fail("unknown %s %s", what, Quoted(word).c_str());
    }

    // The rest of the line after one separating space, with \n, \r and \\ unescaped.
    bool Rest(EngineString& text, const char* what)
    {
        if (m_Position < m_Line.size())
            ++m_Position;
        const std::string_view rest = m_Line.substr(std::min(m_Position, m_Line.size()));
        m_Position = m_Line.size();
        text.clear();
        if (rest.find('\0') != std::string_view::npos)
            return Fail("%s holds a NUL byte: %s", what, Quoted(rest).c_str());
        for (size_t i = 0; i < rest.size(); ++i)
        {
            if (rest[i] != '\\')
            {
                text += rest[i];
                continue;
            }
            const char next = i + 1 < rest.size() ? rest[i + 1] : '\0';
            if (next != 'n' && next != 'r' && next != '\\')
                return Fail("bad escape in %s", what);
            text += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        }
        return !text.empty() || Fail("missing %s", what);
    }

    bool End()
    {
        return AtEnd() || Fail("unexpected text after the event: %s", Quoted(m_Line.substr(m_Position)).c_str());
    }

    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char reason[256];
        va_list args;
        va_start(args, format);
        vsnprintf(reason, sizeof(reason), format, args);
        va_end(args);
        char message[400];
        snprintf(message, sizeof(message), "Recorded input line %d: %s", m_Number, reason);
        ErrorString(message);
        return false;
    }

private:
    void SkipSpaces()
    {
        while (m_Position < m_Line.size() && IsSpace(m_Line[m_Position]))
            ++m_Position;
    }

    std::string_view m_Line;
    int m_Number;
    size_t m_Position = 0;
};

bool ReadNumbers(LineReader& line, RecordedInputEvent& event, std::initializer_list<const char*> names)
{
    int i = 0;
    for (const char* name : names)
        if (!line.Number(event.values[i++], name))
            return false;
    return true;
}

bool ReadPadEvent(LineReader& line, RecordedInputEvent& event)
{
    std::string_view what;
    if (!line.Word(what, "controller event"))
        return false;
    if (what == "connect")
    {
        event.kind = kRecordedPadConnect;
        int extended = 0;
        int wired = 0;
        if (!line.Integer(event.index, "controller number") || !line.Choice(kProfiles, extended, "profile") ||
            !line.Choice(kConnections, wired, "connection"))
            return false;
        event.flags = (extended != 0 ? kRecordedPadFlagExtended : 0) | (wired != 0 ? kRecordedPadFlagWired : 0);
        return line.Rest(event.text, "vendor name");
    }
    if (what == "disconnect" || what == "pause")
    {
        event.kind = what == "pause" ? kRecordedPadPause : kRecordedPadDisconnect;
        return line.Integer(event.index, "controller number");
    }
    if (what == "button")
    {
        event.kind = kRecordedPadButton;
        int pressed = 0;
        if (!line.Integer(event.index, "controller number") || !line.Choice(kPadControls, event.action, "control") ||
            !line.Choice(kStates, pressed, "button state"))
            return false;
        event.flags = pressed != 0 ? kRecordedPadFlagPressed : 0;
        return true;
    }
    if (what == "axis")
    {
        event.kind = kRecordedPadAxis;
        return line.Integer(event.index, "controller number") && line.Choice(kPadAxes, event.action, "axis") &&
               line.Number(event.values[0], "axis value");
    }
    return line.Fail("unknown controller event %s", Quoted(what).c_str());
}

bool ReadKeyboardEvent(LineReader& line, RecordedInputEvent& event)
{
    std::string_view what;
    if (!line.Word(what, "keyboard event"))
        return false;
    if (what == "text")
    {
        event.kind = kRecordedKeyboardText;
        return line.Rest(event.text, "text");
    }
    event.kind = kRecordedKeyboardAction;
    event.action = FindName(kKeyboardActions, what);
    return event.action >= 0 || line.Fail("unknown keyboard event %s", Quoted(what).c_str());
}

bool ReadEvent(LineReader& line, RecordedInputEvent& event)
{
    std::string_view kind;
    if (!line.Number(event.time, "time") || !line.Word(kind, "event"))
        return false;
    if (event.time < 0.0)
        return line.Fail("negative time");
    bool read = false;
    if (kind == "tilt")
    {
        event.kind = kRecordedTilt;
        read = ReadNumbers(line, event, {"x", "y", "z"});
    }
    else if (kind == "touch")
    {
        event.kind = kRecordedTouch;
        read = line.Choice(kTouchActions, event.action, "touch phase") && line.Integer(event.index, "finger") &&
               ReadNumbers(line, event, {"x", "y"});
    }
    else if (kind == "key")
    {
        event.kind = kRecordedKey;
        read = line.Choice(kStates, event.action, "key state") && line.Rest(event.text, "key name");
    }
    else if (kind == "pad")
        read = ReadPadEvent(line, event);
    else if (kind == "location")
    {
        event.kind = kRecordedLocation;
        read = ReadNumbers(line, event, {"latitude", "longitude", "altitude", "horizontal accuracy", "vertical accuracy"});
    }
    else if (kind == "heading")
    {
        event.kind = kRecordedHeading;
        read = ReadNumbers(line, event, {"magnetic heading", "true heading", "x", "y", "z"});
    }
    else if (kind == "keyboard")
        read = ReadKeyboardEvent(line, event);
    else
        return line.Fail("unknown event %s", Quoted(kind).c_str());
    return read && line.End();
}

// The fingers down and the controllers connected so far, each at most the file's limit.
class LiveInputs
{
public:
    bool Apply(const RecordedInputEvent& event, LineReader& line)
    {
        if (event.kind == kRecordedTouch)
        {
            if (event.action == kTouchBegin)
                return Add(m_Fingers, event.index, kRecordedFingersDownAtMost, "fingers down", line);
            if (event.action != kTouchMove)
                Remove(m_Fingers, event.index);
        }
        else if (event.kind == kRecordedPadConnect)
            return Add(m_Controllers, event.index, kRecordedControllersConnectedAtMost, "controllers connected", line);
        else if (event.kind == kRecordedPadDisconnect)
            Remove(m_Controllers, event.index);
        return true;
    }

private:
    typedef std::vector<int, stl_allocator<int, kMemDefault>> NumberList;

    static bool Add(NumberList& live, int number, int limit, const char* what, LineReader& line)
    {
        if (std::find(live.begin(), live.end(), number) != live.end())
            return true;
        if (static_cast<int>(live.size()) == limit)
            return line.Fail("more than %d %s at once", limit, what);
        live.push_back(number);
        return true;
    }

    static void Remove(NumberList& live, int number)
    {
        const auto found = std::find(live.begin(), live.end(), number);
        if (found != live.end())
            live.erase(found);
    }

    NumberList m_Fingers;
    NumberList m_Controllers;
};

void AppendNumber(EngineString& out, double value)
{
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void AppendText(EngineString& out, const EngineString& text)
{
    out += ' ';
    for (char c : text)
    {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
}

void AppendInteger(EngineString& out, int value)
{
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void AppendNumbers(EngineString& out, const RecordedInputEvent& event, int count)
{
    for (int i = 0; i < count; ++i)
    {
        out += ' ';
        AppendNumber(out, event.values[i]);
    }
}

void AppendPadNumber(EngineString& out, const char* what, int index)
{
    out += what;
    out += ' ';
    AppendInteger(out, index);
}

void AppendEvent(EngineString& out, const RecordedInputEvent& event)
{
    AppendNumber(out, event.time);
    switch (event.kind)
    {
    case kRecordedTilt:
        out += " tilt";
        AppendNumbers(out, event, 3);
        break;
    case kRecordedTouch:
        out += " touch ";
        out += kTouchActions[event.action];
        out += ' ';
        AppendInteger(out, event.index);
        AppendNumbers(out, event, 2);
        break;
    case kRecordedKey:
        out += " key ";
        out += kStates[event.action != 0];
        AppendText(out, event.text);
        break;
    case kRecordedPadConnect:
        AppendPadNumber(out, " pad connect", event.index);
        out += ' ';
        out += kProfiles[(event.flags & kRecordedPadFlagExtended) != 0];
        out += ' ';
        out += kConnections[(event.flags & kRecordedPadFlagWired) != 0];
        AppendText(out, event.text);
        break;
    case kRecordedPadDisconnect:
        AppendPadNumber(out, " pad disconnect", event.index);
        break;
    case kRecordedPadPause:
        AppendPadNumber(out, " pad pause", event.index);
        break;
    case kRecordedPadButton:
        AppendPadNumber(out, " pad button", event.index);
        out += ' ';
        out += kPadControls[event.action];
        out += ' ';
        out += kStates[(event.flags & kRecordedPadFlagPressed) != 0];
        break;
    case kRecordedPadAxis:
        AppendPadNumber(out, " pad axis", event.index);
        out += ' ';
        out += kPadAxes[event.action];
        AppendNumbers(out, event, 1);
        break;
    case kRecordedLocation:
        out += " location";
        AppendNumbers(out, event, 5);
        break;
    case kRecordedHeading:
        out += " heading";
        AppendNumbers(out, event, 5);
        break;
    case kRecordedKeyboardText:
        out += " keyboard text";
        AppendText(out, event.text);
        break;
    case kRecordedKeyboardAction:
        out += " keyboard ";
        out += kKeyboardActions[event.action];
        break;
    }
    out += '\n';
}
}

bool ReadInputRecording(std::string_view text, RecordedInput& events)
{
    events.clear();
    int number = 0;
    double previousTime = 0.0;
    bool sawHeader = false;
    LiveInputs live;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        LineReader reader(line, number);
        if (!sawHeader)
        {
            if (line != kHeader)
            {
                reader.Fail("not a recorded input file (expected \"%s\")", kHeader);
                return false;
            }
            sawHeader = true;
            continue;
        }
        if (reader.AtEnd() || line.find_first_not_of(" \t") == line.find('#'))
            continue;
        RecordedInputEvent event;
        if (!ReadEvent(reader, event))
        {
            events.clear();
            return false;
        }
        if (event.time < previousTime)
        {
            reader.Fail("time goes backwards");
            events.clear();
            return false;
        }
        if (!live.Apply(event, reader))
        {
            events.clear();
            return false;
        }
        previousTime = event.time;
        events.push_back(event);
    }
    if (!sawHeader)
    {
        LineReader(std::string_view(), 1).Fail("not a recorded input file (expected \"%s\")", kHeader);
        return false;
    }
    return true;
}

bool LoadInputRecording(const char* path, RecordedInput& events)
{
    EngineString text;
    if (!ReadStringFromFile(&text, path))
    {
        events.clear();
        ErrorString(("Could not read the recorded input file " + TempString(path)).c_str());
        return false;
    }
    return ReadInputRecording(text, events);
}

EngineString WriteInputRecording(const RecordedInput& events)
{
    EngineString out(kHeader);
    out += '\n';
    for (const RecordedInputEvent& event : events)
        AppendEvent(out, event);
    return out;
}

bool SaveInputRecording(const char* path, const RecordedInput& events)
{
    const EngineString text = WriteInputRecording(events);
    return WriteBytesToFile(text.data(), text.size(), path);
}
