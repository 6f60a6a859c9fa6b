#pragma once

// Whether a blank-separated extension list (EGL or GL) names the extension as a whole word.
bool ExtensionListContains(const char* list, const char* name);
