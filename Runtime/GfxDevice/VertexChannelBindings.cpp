/*
 * Records which mesh channel feeds each program input and translates channel names to numbers.
 * Bind and Unbind keep the per-input table and the target mask in step, and maintain a flag
 * telling whether the bound inputs use their standard channels.
 */
#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cstring>

namespace
{
const char* const kChannelNames[kShaderChannelCount] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
// The standard input of each channel.
const int kStandardInput[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};

bool IsStandardPair(int sourceChannel, int input)
{
    return sourceChannel >= 0 && sourceChannel < kShaderChannelCount && kStandardInput[sourceChannel] == input;
}

uint32_t BitOf(int value)
{
    // The range check matters because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined.
    return value >= 0 && value < 32 ? (1u << value) : 0u;
}
}

int GetShaderChannelFromName(const char* name)
{
    char upper[16];
    size_t length = 0;
    for (; name[length] != '\0'; ++length)
    {
        // The buffer holds 15 characters and the terminator; a longer name cannot equal any table
        // entry, so it is rejected early.
        if (length + 1 >= sizeof(upper))
            return kShaderChannelNone;
        const char c = name[length];
        upper[length] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    upper[length] = '\0';
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (std::strcmp(upper, kChannelNames[channel]) == 0)
            return channel;
    }
    return kShaderChannelNone;
}

VertexChannelBindings::VertexChannelBindings() : targetMask(0), sourceMask(0), directlyWired(true)
{
    // Filling each byte with 255 marks every input as unbound.
    std::memset(sourceOfTarget, 255, sizeof(sourceOfTarget));
}

void VertexChannelBindings::Bind(int sourceChannel, int input)
{
    if (input < 0 || input >= kVertexInputCount)
        return;
    sourceOfTarget[input] = static_cast<uint8_t>(sourceChannel);
    targetMask |= BitOf(input);
    sourceMask |= BitOf(sourceChannel);
    directlyWired = directlyWired && IsStandardPair(sourceChannel, input);
}

void VertexChannelBindings::Unbind(int input)
{
    if (input < 0 || input >= kVertexInputCount)
        return;
    targetMask &= ~BitOf(input);
    sourceOfTarget[input] = 255;
    // The removed input may have been the only non-standard one, so the flag has to be derived
    // again from the table.
    RecalculateDirectlyWired();
}

void VertexChannelBindings::RecalculateDirectlyWired()
{
    directlyWired = true;
    for (int input = 0; input < kVertexInputCount; ++input)
    {
        if (sourceOfTarget[input] != 255 && !IsStandardPair(sourceOfTarget[input], input))
        {
            directlyWired = false;
            return;
        }
    }
}
