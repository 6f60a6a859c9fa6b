/*
 * Searches extension strings for whole names, treating a null list as empty.
 */
#include "Platform/GLContext/ExtensionList.h"

#include <cstring>

bool ExtensionListContains(const char* list, const char* name)
{
    if (list == nullptr || name == nullptr || name[0] == '\0')
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name))
    {
        // Looking for EGL_KHR_image in "EGL_KHR_image_base" hits at the start, but '_' follows, so
        // the search moves on.
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == '\0' || at[length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}
