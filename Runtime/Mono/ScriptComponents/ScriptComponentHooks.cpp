#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IScriptRenderObjectList> s_RenderObjectList{"IScriptRenderObjectList", SeamNeed::kRequired};
constinit Seam<IScriptImageFilters> s_ImageFilters{"IScriptImageFilters", SeamNeed::kRequired};
constinit Seam<IScriptGUI> s_GUI{"IScriptGUI", SeamNeed::kRequired};
const SeamListing s_ScriptComponentHooksSeams{s_RenderObjectList, s_ImageFilters, s_GUI};
}

IScriptRenderObjectList* GetIScriptRenderObjectList() { return s_RenderObjectList.Get(); }
void SetIScriptRenderObjectList(IScriptRenderObjectList* list) { s_RenderObjectList.Set(list); }
IScriptImageFilters* GetIScriptImageFilters() { return s_ImageFilters.Get(); }
void SetIScriptImageFilters(IScriptImageFilters* filters) { s_ImageFilters.Set(filters); }
IScriptGUI* GetIScriptGUI() { return s_GUI.Get(); }
void SetIScriptGUI(IScriptGUI* gui) { s_GUI.Set(gui); }
