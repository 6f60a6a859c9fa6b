/*
 * Builds two sorted maps between key codes and key names and answers lookups in both directions.
 * The code-to-name map is filled first, from fixed lists and generated runs, and the name-to-code
 * map is then derived from it. InitializeKeyNames has to run before the first useful lookup:
 * without tables, StringToKey returns 0 and KeyToString an empty string. The tables are shared by
 * the whole program, and nothing here locks them.
 */
#include "Runtime/Input/KeyNames.h"

#include <map>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/Word.h"

namespace
{
typedef std::map<int, EngineString, std::less<int>, stl_allocator<std::pair<const int, EngineString>, kMemManager>>
    KeyToNameMap;
// The transparent std::less<> lets find take a string_view without building an EngineString first.
typedef std::map<EngineString, int, std::less<>, stl_allocator<std::pair<const EngineString, int>, kMemManager>>
    NameToKeyMap;

struct KeyNameTables
{
    KeyToNameMap keyToName;
    NameToKeyMap nameToKey;
};

OwnedPtr<KeyNameTables, kMemManager> s_Tables;

// names[i] belongs to code firstKey + i, so inserting or moving a name in a list shifts the codes
// after it. "enter", sixth in the list starting at 266, is 271.
struct NamedRange
{
    int firstKey;
    const char* const* names;
    int count;
};

const char* const kControlKeys[] = {"backspace", "tab"};
const char* const kClearAndReturn[] = {"clear", "return"};
const char* const kPause[] = {"pause"};
const char* const kEscape[] = {"escape"};
const char* const kSpace[] = {"space"};
const char* const kDelete[] = {"delete"};
const char* const kKeypadSymbols[] = {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals"};
const char* const kNavigationKeys[] = {"up", "down", "right", "left", "insert", "home", "end", "page up", "page down"};
const char* const kModifierKeys[] = {"numlock",   "caps lock", "scroll lock", "right shift", "left shift",
                                     "right ctrl", "left ctrl", "right alt",  "left alt",    "right cmd",
                                     "left cmd",  "left super", "right super", "alt gr",     "compose",
                                     "help",      "print screen", "sys req",  "break",       "menu",
                                     "power",     "euro",      "undo"};

// Takes the count from the array's type, so it follows the list when names are added.
template<int N>
constexpr NamedRange Range(int firstKey, const char* const (&names)[N])
{
    return {firstKey, names, N};
}

// Ranges must not overlap, because emplace keeps the first name given to a code. The 23 modifier
// names fill 300 to 322, right up to the first mouse button at 323.
const NamedRange kNamedRanges[] = {Range(8, kControlKeys),     Range(12, kClearAndReturn),  Range(19, kPause),
                                   Range(27, kEscape),         Range(32, kSpace),           Range(127, kDelete),
                                   Range(266, kKeypadSymbols), Range(273, kNavigationKeys), Range(300, kModifierKeys)};

void FillKeyToName(KeyToNameMap& keys)
{
    for (const NamedRange& range : kNamedRanges)
        for (int i = 0; i < range.count; ++i)
            keys.emplace(range.firstKey + i, range.names[i]);
    // Printable characters name themselves: '!' to '$', '&' to '@', '[' to 'z'.
    for (int character = 33; character <= 122; ++character)
        if (character != 37 && (character < 65 || character > 90))
            keys.emplace(character, EngineString(1, static_cast<char>(character)));
    for (int world = 0; world < 96; ++world)
        keys.emplace(160 + world, FormatString("world %d", world));
    for (int digit = 0; digit < 10; ++digit)
        keys.emplace(256 + digit, FormatString("[%d]", digit));
    // Counts from 1: f1 is 282, the code after "page down", and f15 is 296.
    for (int function = 1; function <= 15; ++function)
        keys.emplace(281 + function, FormatString("f%d", function));
    for (int button = 0; button < 7; ++button)
        keys.emplace(kFirstMouseButtonKey + button, FormatString("mouse %d", button));
    // Joystick 0 is named without a number: 335 is "joystick button 5", while 330 + 20 * 2 + 5 =
    // 375 is "joystick 2 button 5".
    for (int joystick = 0; joystick < kJoystickButtonJoystickCount; ++joystick)
        for (int button = 0; button < kJoystickButtonKeysPerJoystick; ++button)
            keys.emplace(kFirstJoystickButtonKey + kJoystickButtonKeysPerJoystick * joystick + button,
                   joystick == 0 ? FormatString("joystick button %d", button)
                                 : FormatString("joystick %d button %d", joystick, button));
}
}

void InitializeKeyNames()
{
    if (s_Tables != nullptr)
        return;
    s_Tables = TAMSO_NEW_OWNED(KeyNameTables, kMemManager)();
    FillKeyToName(s_Tables->keyToName);
    s_Tables->nameToKey.clear();
    // Codes come in rising order, so if two ever shared a name, the higher would win.
    for (const auto& [key, name] : s_Tables->keyToName)
        s_Tables->nameToKey[name] = key;
}

void CleanupKeyNames()
{
    DestroyOwned(s_Tables);
}

int StringToKey(std::string_view name)
{
    if (s_Tables == nullptr)
        return 0;
    const auto found = s_Tables->nameToKey.find(name);
    return found != s_Tables->nameToKey.end() ? found->second : 0;
}

EngineString KeyToString(int key)
{
    if (s_Tables == nullptr)
        return EngineString();
    const auto found = s_Tables->keyToName.find(key);
    return found != s_Tables->keyToName.end() ? found->second : EngineString();
}
