/*
 * Defines the required slot for the record conversion and constructs a static listing object for
 * it.
 */
#include "Runtime/Mono/Marshalling/ScriptRecordConversion.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IScriptRecordConversion> Seams::Slot<IScriptRecordConversion>{"IScriptRecordConversion", SeamNeed::kRequired};

namespace
{
const SeamListing s_ConversionListing{Seams::Slot<IScriptRecordConversion>};
}

