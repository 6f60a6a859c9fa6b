#pragma once

#include <cstddef>
#include <cstdint>

// The ShaderScript scanner: turns shader text into the tokens of the ShaderScript grammar. Words
// are matched without regard to letter case, the longest match wins (the first listed rule on a
// tie), and nine states decide which words are active. The token codes are the grammar's
// (ShaderGrammar.h); single characters are tokens of their own code; 0 ends the text.
//
// One text is scanned at a time, process-wide, between BeginShaderScan and EndShaderScan, with
// the error list and string allocator of the parse context (ShaderParseContext.h) in place.

enum class ShaderScanState
{
    Main,           // start of text
    TextureState,   // "SetTexture" or a texture dimension, until "}"
    Fog,            // "Fog", until "}"
    ColorMaterial,  // "ColorMaterial", until "Emission" or "AmbientAndDiffuse"; the rest is skipped
    Stencil,        // "Stencil", until "}"
    TexGen,         // "TexGen" in a texture block, until a TexGen mode
    Bind,           // "Bind", until a channel word
    Compare,        // "ZTest", "AlphaTest", until a comparison function
    ColorMask       // "ColorMask", until a colour mask
};

// The value of the current token; it is also the grammar's semantic value of a token. Integer
// tokens carry an enumeration value, NUMBER a float, IDENTIFIER, STRING and BRACKETNAME a string
// from the parse's string allocator (given back by the grammar once it has what it needs).
union ShaderTokenValue
{
    int32_t integer;
    float number;
    char* string;
};

// Starts scanning a copy of the text's bytes (a NUL byte ends the text early) at line 1 in Main.
// False, with the fault in the error list, when the copy cannot be allocated; the text then scans as
// empty.
bool BeginShaderScan(const char* text, size_t length);
// The next token code, with its value set as the token requires; 0 at the end of the text and after
// any error that ends scanning.
int NextShaderToken();
// Releases the copy of the text.
void EndShaderScan();

// Adds "Parse error: <message>" to the current error list as an error at the current line; 0.
int ReportParseError(const char* message);

const ShaderTokenValue& GetShaderTokenValue();
int GetShaderScanLine();
ShaderScanState GetShaderScanState();
// True when this text's scanning stopped because memory ran out.
bool ShaderScanRanOutOfMemory();
// Gives a token string back to the parse's string allocator.
void ReleaseShaderTokenString(char* text);
