/*
 * Small functions that each take or fill one kind of bound argument or result: a vector, out
 * values, strings, and arrays of numbers, strings or objects. They keep no state between calls, so
 * a result depends on the arguments alone.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Scene/GameObject.h"

// Hand-written bodies of the probe calls of BindingProbe.bindings.

inline void SplitVector(const Vector3f& vector, float& length, int32_t& calls)
{
    // The length is overwritten, while the counter is added to, so the caller must set it
    // beforehand.
    length = Magnitude(vector);
    ++calls;
}

inline bool DescribeNumber(int32_t number, const ScriptingStringOutArg& text)
{
    // On a negative number the out text is left unset, and false tells the caller so.
    if (number < 0)
        return false;
    text.Set(ScriptingStringResult(std::to_string(number)));
    return true;
}

inline int SumOf(const ScriptingArrayArg<int32_t>& values)
{
    int sum = 0;
    for (const int32_t value : values)
        sum += value;
    return sum;
}

inline void DoubleInPlace(const ScriptingArrayArg<float>& values)
{
    for (float& value : values)
        value *= 2.0F;
}

inline std::vector<int32_t> RangeOf(int count)
{
    std::vector<int32_t> values;
    // Counts from 0 up to count - 1; zero or a negative count gives an empty list.
    for (int i = 0; i < count; ++i)
        values.push_back(i);
    return values;
}

inline std::vector<std::string> WordsOf(std::string_view text)
{
    std::vector<std::string> words;
    size_t start = 0;
    // The test is <= so that an empty text, or one ending in a space, still yields a last empty
    // word. "a b" has size 3: start 0 gives "a", start 2 gives "b", and start 4 ends the loop.
    while (start <= text.size())
    {
        const size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

inline int TotalLengthOf(const ScriptingStringArrayArg& texts)
{
    // Adds std::string sizes, which are bytes, not characters.
    size_t total = 0;
    for (const std::string& text : texts)
        total += text.size();
    return static_cast<int>(total);
}

// The live game objects of the array, in order.
inline std::vector<Tamso::GameObject*> LiveObjectsOf(const ScriptingObjectArrayArg<Tamso::GameObject>& gameObjects)
{
    std::vector<Tamso::GameObject*> live;
    for (size_t i = 0; i < gameObjects.size(); ++i)
    {
        if (Tamso::GameObject* gameObject = gameObjects[i])
            live.push_back(gameObject);
    }
    return live;
}
