/*
 * Cuts description text into words, keys and numbers. The pieces are views into the caller's text,
 * which must outlive them; ToEngineString makes the copy.
 */
#include "Tools/DataBuilder/DescriptionText.h"

#include <charconv>
#include <tuple>

namespace DescriptionLines
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

EngineString ToEngineString(std::string_view text)
{
    return EngineString(text.data(), text.size());
}

// Expects text without leading blanks, otherwise the word comes back empty. "size 1 2" gives
// "size" and "1 2".
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text)
{
    size_t split = 0;
    while (split < text.size() && !IsBlank(text[split]))
        ++split;
    return {text.substr(0, split), Trim(text.substr(split))};
}

// Quotes let a key contain blanks: "a b" in quotes followed by 7 gives the key a b and the value
// 7. An unclosed quote fails.
bool SplitKey(std::string_view text, std::string_view& key, std::string_view& value)
{
    if (text.empty() || text.front() != '"')
    {
        std::tie(key, value) = SplitWord(text);
        return true;
    }
    const size_t close = text.find('"', 1);
    if (close == std::string_view::npos)
        return false;
    key = text.substr(1, close - 1);
    value = Trim(text.substr(close + 1));
    return true;
}

// The number is stored before the range check, so value may have changed even on false.
bool ParseIntInRange(std::string_view text, int first, int last, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= first && value <= last;
}

// Needs exactly count numbers: for 3, "1 2" fails on an empty word and "1 2 3 4" on the leftover
// "4".
bool ParseFloats(std::string_view text, float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const auto [word, rest] = SplitWord(text);
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), values[i]);
        if (word.empty() || error != std::errc() || end != word.data() + word.size())
            return false;
        text = rest;
    }
    return text.empty();
}

bool ParseFloat(std::string_view text, float& value)
{
    return ParseFloats(text, &value, 1);
}
}
