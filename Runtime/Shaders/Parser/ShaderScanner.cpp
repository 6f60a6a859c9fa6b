#include "Runtime/Shaders/Parser/ShaderScanner.h"

#include <climits>
#include <cstring>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderGrammar.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Shaders/Parser/ShaderScannerWords.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Character classes of the matching rules.
enum CharClass : uint8_t
{
    kWordChar = 1,      // letters, digits, "_" and "#": identifiers and words
    kWordStart = 2,     // letters, "_" and "#": the first character of an identifier
    kDigit = 4,
    kMaskChar = 8,      // "0", R, G, B, A in either case: colour masks
    kBracketChar = 16   // what a bracketed name may hold
};

struct CharClasses
{
    uint8_t classes[256];
};

constexpr CharClasses BuildCharClasses()
{
    CharClasses table{};
    for (int c = 0; c < 256; ++c)
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        uint8_t bits = 0;
        if (letter || digit || c == '_' || c == '#')
            bits |= kWordChar | kBracketChar;
        if (letter || c == '_' || c == '#')
            bits |= kWordStart;
        if (digit)
            bits |= kDigit;
        if (c == '0' || c == 'R' || c == 'G' || c == 'B' || c == 'A' || c == 'r' || c == 'g' || c == 'b' || c == 'a')
            bits |= kMaskChar;
        if (c == ' ' || c == '(' || c == ')' || c == ',' || c == '.')
            bits |= kBracketChar;
        table.classes[c] = bits;
    }
    return table;
}

constexpr CharClasses kCharClasses = BuildCharClasses();

bool Is(char c, CharClass charClass)
{
    return (kCharClasses.classes[static_cast<unsigned char>(c)] & charClass) != 0;
}

// True when the text starts with the lower-case word in any letter case.
bool StartsWithWord(const char* text, const char* word)
{
    for (; *word != '\0'; ++text, ++word)
    {
        if (FoldShaderLetter(*text) != *word)
            return false;
    }
    return true;
}

int MaskBits(char c)
{
    switch (FoldShaderLetter(c))
    {
        case 'r': return 8;
        case 'g': return 4;
        case 'b': return 2;
        case 'a': return 1;
        default: return 0;
    }
}

// The length of the number at the text: an optional "-", digits, optionally "." and digits; or an
// optional "-", "." and at least one digit. 0 when there is none.
size_t NumberLength(const char* text)
{
    const char* at = text;
    if (*at == '-')
        ++at;
    if (Is(*at, kDigit))
    {
        while (Is(*at, kDigit))
            ++at;
        if (*at == '.')
        {
            ++at;
            while (Is(*at, kDigit))
                ++at;
        }
        return at - text;
    }
    if (*at == '.' && Is(at[1], kDigit))
    {
        at += 2;
        while (Is(*at, kDigit))
            ++at;
        return at - text;
    }
    return 0;
}

size_t RunLength(const char* text, CharClass charClass)
{
    size_t length = 0;
    while (Is(text[length], charClass))
        ++length;
    return length;
}

// The scanner of the one text being scanned.
struct ScannerContext
{
    char* buffer = nullptr;      // the text's bytes and two NUL bytes
    const char* cursor = nullptr;
    const char* end = nullptr;   // the first of the two NUL bytes
    ShaderScanState state = ShaderScanState::Main;
    int line = 1;
    bool ended = true;
    bool outOfMemory = false;
    ShaderTokenValue value = {};
};

ScannerContext s_Scanner;

void AddLines(int count)
{
    s_Scanner.line = s_Scanner.line <= INT_MAX - count ? s_Scanner.line + count : INT_MAX;
}

void EndScanning()
{
    s_Scanner.ended = true;
}

void AddError(const char* message, bool warning)
{
    if (ShaderErrors* errors = ShaderScript::GetShaderParseContext().errors)
        errors->AddShaderError(message, s_Scanner.line, warning);
}

// The next raw character, advancing past it; -1 at the end of the text. A NUL byte inside the
// text is returned as 0, which every reader takes as the end.
int ReadShaderChar()
{
    if (s_Scanner.cursor >= s_Scanner.end)
        return -1;
    return static_cast<unsigned char>(*s_Scanner.cursor++);
}

bool IsEnd(int c)
{
    return c <= 0;
}

// "#line": blanks anywhere, up to 255 digits; the first other character ends it and is consumed.
bool ReadLineDirective()
{
    char digits[256];
    int count = 0;
    for (;;)
    {
        const int c = ReadShaderChar();
        if (IsEnd(c))
        {
            ReportParseError("EOF in #LINE directive");
            return false;
        }
        if (c == ' ' || c == '\t')
            continue;
        if (c < '0' || c > '9' || count == 255)
            break;
        digits[count++] = static_cast<char>(c);
    }
    long long value = 0;
    for (int i = 0; i < count && value <= INT_MAX; ++i)
        value = value * 10 + (digits[i] - '0');
    s_Scanner.line = value <= INT_MAX ? static_cast<int>(value) : INT_MAX;
    return true;
}

// "#warning" and "#error": the rest of the line, up to and consuming its CR or LF, is the message.
// True when scanning continues, false when it must end.
bool ReadDirectiveMessage(bool isWarning)
{
    const char* const notTerminated = isWarning ? "#warning not terminated" : "#error not terminated";
    int c = ReadShaderChar();
    while (c == ' ' || c == '\t')
        c = ReadShaderChar();
    if (IsEnd(c) || c == '\r' || c == '\n')
    {
        ReportParseError(notTerminated);
        return false;
    }
    const char* const start = s_Scanner.cursor - 1;
    do
        c = ReadShaderChar();
    while (!IsEnd(c) && c != '\r' && c != '\n');
    if (IsEnd(c))
    {
        ReportParseError(notTerminated);
        return false;
    }
    const LabelledString<kMemShader> message(start, s_Scanner.cursor - 1 - start);
    AddError(message.c_str(), isWarning);
    return true;
}

// Skips a block comment whose "/*" was just read; comments nest. False when the text ends inside.
bool SkipBlockComment()
{
    int depth = 1;
    for (;;)
    {
        int c = ReadShaderChar();
        if (IsEnd(c))
            break;
        if (c == '\n')
        {
            AddLines(1);
        }
        else if (c == '\r')
        {
            AddLines(1);
            c = ReadShaderChar();
            if (IsEnd(c))
                break;
            if (c == '\r')
                AddLines(1);
        }
        else if (c == '*')
        {
            do
                c = ReadShaderChar();
            while (c == '*');
            if (IsEnd(c))
                break;
            if (c == '/')
            {
                if (--depth == 0)
                    return true;
                c = ReadShaderChar();
                if (IsEnd(c))
                    break;
                if (c == '*')
                    ++depth;
            }
        }
        else if (c == '/')
        {
            c = ReadShaderChar();
            if (IsEnd(c))
                break;
            if (c == '*')
                ++depth;
        }
    }
    ReportParseError("Block comment not closed (EOF in comment)");
    return false;
}

// Copies token text into the parse's string allocator; null (scanning ended) when memory ran out.
char* CopyTokenText(const char* text, size_t length)
{
    BaseAllocator* const strings = ShaderScript::GetShaderParseContext().strings;
    char* const copy = strings != nullptr ? static_cast<char*>(strings->Allocate(length + 1, 1)) : nullptr;
    if (copy == nullptr)
    {
        AddError(FormatString("out of dynamic memory for a token of %zu bytes", length).c_str(), false);
        s_Scanner.outOfMemory = true;
        EndScanning();
        return nullptr;
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Ends the current token of the given length, whose text gives the string value.
int StringToken(int token, const char* text, size_t length, size_t consumed)
{
    char* const copy = CopyTokenText(text, length);
    if (copy == nullptr)
        return 0;
    s_Scanner.value.string = copy;
    s_Scanner.cursor += consumed;
    return token;
}

int SingleCharacter(const char* at)
{
    s_Scanner.cursor = at + 1;
    return static_cast<unsigned char>(*at);
}

// "Emission" or "AmbientAndDiffuse" ends the state; every other character is skipped.
int NextColorMaterialToken()
{
    for (const char* at = s_Scanner.cursor; *at != '\0'; ++at)
    {
        int mode = 0;
        size_t length = 0;
        if (StartsWithWord(at, "emission"))
        {
            mode = 1;
            length = 8;
        }
        else if (StartsWithWord(at, "ambientanddiffuse"))
        {
            mode = 2;
            length = 17;
        }
        if (mode != 0)
        {
            s_Scanner.value.integer = mode;
            s_Scanner.state = ShaderScanState::Main;
            s_Scanner.cursor = at + length;
            return COLORMATERIALMODE;
        }
    }
    EndScanning();
    return 0;
}

bool IsInState(ShaderScanState a, ShaderScanState b, ShaderScanState c)
{
    return s_Scanner.state == a || s_Scanner.state == b || s_Scanner.state == c;
}

// A word's token: its value and state switch. Directives are read here; they give no token (-1).
int WordToken(const ShaderWord& word, size_t length)
{
    s_Scanner.cursor += length;
    if (word.token < 0)
    {
        bool goOn = false;
        switch (word.token)
        {
            case kShaderDirectiveLine: goOn = ReadLineDirective(); break;
            case kShaderDirectiveWarning: goOn = ReadDirectiveMessage(true); break;
            case kShaderDirectiveError: goOn = ReadDirectiveMessage(false); break;
            default: break;
        }
        if (!goOn)
        {
            EndScanning();
            return 0;
        }
        return -1;
    }
    if (word.setsValue)
        s_Scanner.value.integer = word.value;
    if (word.nextState >= 0)
        s_Scanner.state = static_cast<ShaderScanState>(word.nextState);
    return word.token;
}

int NumberToken(const char* at, size_t length)
{
    s_Scanner.value.number = ReadDecimalFloat(at);
    s_Scanner.cursor = at + length;
    return NUMBER;
}

int ColorMaskToken(const char* at, size_t length)
{
    int mask = 0;
    for (size_t i = 0; i < length; ++i)
        mask |= MaskBits(at[i]);
    s_Scanner.value.integer = mask;
    s_Scanner.state = ShaderScanState::Main;
    s_Scanner.cursor = at + length;
    return COLORMASKVALUE;
}

// Identifiers, words and colour masks starting with a letter, "_" or "#".
int WordOrIdentifierToken(const char* at)
{
    const size_t length = RunLength(at, kWordChar);
    if (s_Scanner.state == ShaderScanState::ColorMask && RunLength(at, kMaskChar) == length)
        return ColorMaskToken(at, length);
    const ShaderWord* word =
        length <= GetLongestShaderWordLength() ? FindShaderWord(at, length, s_Scanner.state) : nullptr;
    if (word == nullptr)
        return StringToken(IDENTIFIER, at, length, length);
    // "Previous Alpha" and its siblings, with exactly one space, select the source's alpha.
    if (word->token == COMBINERSOURCE && word->value < 4 && at[length] == ' ' && StartsWithWord(at + length + 1, "alpha"))
    {
        s_Scanner.value.integer = word->value + 4;
        s_Scanner.cursor = at + length + 6;
        return COMBINERSOURCE;
    }
    return WordToken(*word, length);
}

// Numbers, the colour masks "0..." and the dimension words "2D" and "3D".
int NumericToken(const char* at)
{
    const size_t numberLength = NumberLength(at);
    if (s_Scanner.state == ShaderScanState::ColorMask && *at == '0')
    {
        const size_t maskLength = RunLength(at, kMaskChar);
        if (maskLength >= numberLength)
            return ColorMaskToken(at, maskLength);
    }
    if ((*at == '2' || *at == '3') && FoldShaderLetter(at[1]) == 'd')
    {
        if (const ShaderWord* word = FindShaderWord(at, 2, s_Scanner.state))
            return WordToken(*word, 2);
    }
    if (numberLength == 0)
        return SingleCharacter(at);
    return NumberToken(at, numberLength);
}

// "[" with a letter, "_" or "#", then name characters, then "]"; otherwise the single "[".
int BracketToken(const char* at)
{
    if (Is(at[1], kWordStart))
    {
        const size_t length = 1 + RunLength(at + 1, kBracketChar);
        if (at[length] == ']')
            return StringToken(BRACKETNAME, at + 1, length - 1, length + 1);
    }
    return SingleCharacter(at);
}

// A double-quoted string, line breaks included; without its closing quote, the single quote.
int StringLiteralToken(const char* at)
{
    const char* close = at + 1;
    int lineFeeds = 0;
    while (*close != '"' && *close != '\0')
    {
        if (*close == '\n')
            ++lineFeeds;
        ++close;
    }
    if (*close != '"')
        return SingleCharacter(at);
    const int token = StringToken(STRING, at + 1, close - at - 1, close - at + 1);
    if (token != 0)
        AddLines(lineFeeds);
    return token;
}

// One match in the current state: a token code, or -1 when the match gives no token.
int MatchToken()
{
    const char* const at = s_Scanner.cursor;
    const char c = *at;
    switch (c)
    {
        case '\0':
            EndScanning();
            return 0;
        case ' ':
        case '\t':
            s_Scanner.cursor = at + 1;
            while (*s_Scanner.cursor == ' ' || *s_Scanner.cursor == '\t')
                ++s_Scanner.cursor;
            return -1;
        case '\n':
        case '\r':
            s_Scanner.cursor = at + ((at[1] == '\n' || at[1] == '\r') && at[1] != c ? 2 : 1);
            AddLines(1);
            return -1;
        case '/':
            if (at[1] == '/')
            {
                s_Scanner.cursor = at + 2;
                while (*s_Scanner.cursor != '\0' && *s_Scanner.cursor != '\n' && *s_Scanner.cursor != '\r')
                    ++s_Scanner.cursor;
                return -1;
            }
            if (at[1] == '*')
            {
                s_Scanner.cursor = at + 2;
                if (SkipBlockComment())
                    return -1;
                EndScanning();
                return 0;
            }
            return SingleCharacter(at);
        case '"':
            return StringLiteralToken(at);
        case '[':
            return BracketToken(at);
        case '}':
            if (IsInState(ShaderScanState::TextureState, ShaderScanState::Fog, ShaderScanState::Stencil))
                s_Scanner.state = ShaderScanState::Main;
            return SingleCharacter(at);
        case '-':
        case '.':
            return NumericToken(at);
        default:
            if (Is(c, kDigit))
                return NumericToken(at);
            if (Is(c, kWordStart))
                return WordOrIdentifierToken(at);
            return SingleCharacter(at);
    }
}
}

bool BeginShaderScan(const char* text, size_t length)
{
    EndShaderScan();
    s_Scanner.state = ShaderScanState::Main;
    s_Scanner.line = 1;
    s_Scanner.outOfMemory = false;
    char* const buffer =
        length <= SIZE_MAX - 2 ? static_cast<char*>(TAMSO_MALLOC_NULL(kMemShader, length + 2)) : nullptr;
    if (buffer == nullptr)
    {
        AddError("out of dynamic memory in yy_scan_bytes()", false);
        s_Scanner.outOfMemory = true;
        return false;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    buffer[length + 1] = '\0';
    s_Scanner.buffer = buffer;
    s_Scanner.cursor = buffer;
    s_Scanner.end = buffer + length;
    s_Scanner.ended = false;
    return true;
}

int NextShaderToken()
{
    while (!s_Scanner.ended)
    {
        const int token = s_Scanner.state == ShaderScanState::ColorMaterial ? NextColorMaterialToken() : MatchToken();
        if (token >= 0)
            return token;
    }
    return 0;
}

void EndShaderScan()
{
    TAMSO_FREE(kMemShader, s_Scanner.buffer);
    s_Scanner.buffer = nullptr;
    s_Scanner.cursor = nullptr;
    s_Scanner.end = nullptr;
    s_Scanner.ended = true;
}

int ReportParseError(const char* message)
{
    AddError(FormatString("Parse error: %s", message).c_str(), false);
    return 0;
}

const ShaderTokenValue& GetShaderTokenValue()
{
    return s_Scanner.value;
}

int GetShaderScanLine()
{
    return s_Scanner.line;
}

ShaderScanState GetShaderScanState()
{
    return s_Scanner.state;
}

bool ShaderScanRanOutOfMemory()
{
    return s_Scanner.outOfMemory;
}

void ReleaseShaderTokenString(char* text)
{
    if (text == nullptr)
        return;
    if (BaseAllocator* strings = ShaderScript::GetShaderParseContext().strings)
        strings->Deallocate(text);
}
