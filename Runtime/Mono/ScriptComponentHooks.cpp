/*
 * Holds the pointers through which script components reach the render-object list, image filters
 * and GUI; each is null until its setter runs, and nothing here owns or deletes the target.
 */
#include "Runtime/Mono/ScriptComponentHooks.h"

namespace
{
IScriptRenderObjectList* s_RenderObjectList = nullptr;
IScriptImageFilters* s_ImageFilters = nullptr;
IScriptGUI* s_GUI = nullptr;
}

IScriptRenderObjectList* GetIScriptRenderObjectList() { return s_RenderObjectList; }
void SetIScriptRenderObjectList(IScriptRenderObjectList* list) { s_RenderObjectList = list; }
IScriptImageFilters* GetIScriptImageFilters() { return s_ImageFilters; }
void SetIScriptImageFilters(IScriptImageFilters* filters) { s_ImageFilters = filters; }
IScriptGUI* GetIScriptGUI() { return s_GUI; }
void SetIScriptGUI(IScriptGUI* gui) { s_GUI = gui; }
