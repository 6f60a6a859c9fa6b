/*
 * Logs one error line for a script value refused as non-finite, naming the member.
 */
#include "Runtime/Mono/Marshalling/ScriptingFiniteValues.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

void ReportNonFiniteScriptValue(const char* member)
{
    ErrorString(FormatString("%s: a value that is not a finite number is refused", member).c_str());
}
