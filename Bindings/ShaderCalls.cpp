/*
 * Resolves a shader property name to its index through FastPropertyName.
 */
#include "Bindings/ShaderCalls.h"

#include "Runtime/Shaders/FastPropertyName.h"

int ShaderPropertyToID(const ScriptingStringArg& name)
{
    FastPropertyName property;
    property.Init(name.c_str());
    return property.index;
}
