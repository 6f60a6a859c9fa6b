/*
 * Keeps one conversion pointer for the whole process; the getter returns null until one is set.
 */
#include "Runtime/Mono/ScriptRecordConversion.h"

namespace
{
IScriptRecordConversion* s_Conversion = nullptr;
}

void SetIScriptRecordConversion(IScriptRecordConversion* conversion)
{
    s_Conversion = conversion;
}

IScriptRecordConversion* GetIScriptRecordConversion()
{
    return s_Conversion;
}
