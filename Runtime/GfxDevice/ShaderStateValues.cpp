#include "Runtime/GfxDevice/ShaderStateValues.h"

float ResolveFloatValue(const ShaderFloatValue& value, const ShaderPropertyReader& properties)
{
    if (value.propertyIndex == -1)
        return value.literal;
    const float* found = properties.FindFloat(value.propertyIndex);
    return found != nullptr ? *found : 0.0f;
}

void ResolveColorValue(const ShaderColorValue& value, const ShaderPropertyReader& properties, float out[4])
{
    if (value.vectorPropertyIndex == -1)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = ResolveFloatValue(value.components[i], properties);
        return;
    }
    const float* found = properties.FindVector(value.vectorPropertyIndex);
    for (int i = 0; i < 4; ++i)
        out[i] = found != nullptr ? found[i] : 0.0f;
}
