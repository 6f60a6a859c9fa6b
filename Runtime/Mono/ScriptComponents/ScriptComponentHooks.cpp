/*
 * Defines the slots through which script components reach the render-object list, the image
 * filters and the GUI, each constant-initialized and marked required, and lists the three in one
 * static object.
 */
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IScriptRenderObjectList> Seams::Slot<IScriptRenderObjectList>{"IScriptRenderObjectList", SeamNeed::kRequired};
template<> constinit Seam<IScriptImageFilters> Seams::Slot<IScriptImageFilters>{"IScriptImageFilters", SeamNeed::kRequired};
template<> constinit Seam<IScriptGUI> Seams::Slot<IScriptGUI>{"IScriptGUI", SeamNeed::kRequired};

namespace
{
const SeamListing s_ScriptComponentHooksSeams{Seams::Slot<IScriptRenderObjectList>, Seams::Slot<IScriptImageFilters>, Seams::Slot<IScriptGUI>};
}

