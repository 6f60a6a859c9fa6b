#include "Runtime/Mono/Marshalling/ScriptRecordConversion.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IScriptRecordConversion> s_Conversion{"IScriptRecordConversion", SeamNeed::kRequired};
const SeamListing s_ConversionListing{s_Conversion};
}

void SetIScriptRecordConversion(IScriptRecordConversion* conversion)
{
    s_Conversion.Set(conversion);
}

IScriptRecordConversion* GetIScriptRecordConversion()
{
    return s_Conversion.Get();
}
