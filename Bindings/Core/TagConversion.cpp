#include "Bindings/Core/TagConversion.h"

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Utilities/EngineString.h"

uint16_t TagOfName(const char* name)
{
    const int tag = StringToTag(name);
    if (tag == -1)
        RaiseTamsoException("Tag: %s is not defined!", name);
    return static_cast<uint16_t>(tag);
}

const char* TagName(uint16_t tag)
{
    const EngineString& name = TagToString(tag);
    if (name.empty())
        RaiseTamsoExceptionMessage("GameObject has undefined tag!");
    return name.c_str();
}
