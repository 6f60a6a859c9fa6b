#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Shaders/Parser/ShaderScanner.h"

// The scanner's vocabulary: every word with the token it gives, the states it is active in and the
// state it switches to. Words of one spelling are listed in priority order: state-specific words
// first, then the main words, the main-only words and the directives.

// Token codes of the three directives, which produce no token of their own.
enum ShaderDirective
{
    kShaderDirectiveLine = -1,
    kShaderDirectiveWarning = -2,
    kShaderDirectiveError = -3
};

struct ShaderWord
{
    const char* text;
    int token;          // grammar token code, or a ShaderDirective
    int value;          // the token value, when the word sets one
    bool setsValue;
    int8_t nextState;   // a ShaderScanState, or -1: the state does not change
    uint16_t states;    // bit s: active in ShaderScanState s
};

// The highest-priority word active in the state that equals the text in any letter case; null
// when there is none.
const ShaderWord* FindShaderWord(const char* text, size_t length, ShaderScanState state);

// The longest word of the vocabulary: longer runs of word characters are identifiers.
size_t GetLongestShaderWordLength();

// The letter in lower case; every other character as it is. Words match in any letter case.
constexpr char FoldShaderLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
