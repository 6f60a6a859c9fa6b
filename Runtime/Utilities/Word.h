#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// Small helpers on C strings and engine strings. Case folding is ASCII only: just 'A'..'Z'.

// True when text starts with prefix (byte comparison over the prefix's length).
bool BeginsWith(const char* text, const char* prefix);
// The difference of the first differing (folded) characters as signed chars; 0 when equal.
int StrICmp(const char* a, const char* b);
int StrCmp(const char* a, const char* b);
EngineString ToLower(const EngineString& text);

// Decimal integer, as the C library's long conversion reads it.
int StringToInt(const char* text);
EngineString IntToString(int value);
// Optional sign, digits, optionally '.' and digits; no exponent. The count, when asked for, gets the
// number of characters used.
float SimpleStringToFloat(const char* text, int* outCount = nullptr);
// The same decimal reading, as the text scanners use it: an optional '+' or '-', digits and an
// optional fraction accumulated in double precision, stopping at the first other character.
float ReadDecimalFloat(const char* text, int* outLength = nullptr);

// printf-style formatting through a 10,240-byte buffer; longer output is cut to the buffer.
EngineString VFormat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
EngineString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
EngineString ConcatCStrings(const char* a, const char* b);

// Reads 2n hexadecimal characters into n bytes; false (bytes unspecified) on a non-hex character.
// The value of one hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);
bool HexStringToBytes(const char* text, size_t byteCount, uint8_t* out);
// Two lowercase characters per byte, high nibble first; the buffer form writes no terminator.
void BytesToHexString(const uint8_t* bytes, size_t byteCount, char* out);
EngineString BytesToHexString(const uint8_t* bytes, size_t byteCount);
