#include "Runtime/Utilities/Seam.h"

namespace
{
constinit const SeamEntry* s_LastListed = nullptr;
}

void SeamListing::List(SeamEntry& entry)
{
    entry.m_Next = s_LastListed;
    s_LastListed = &entry;
}

const SeamEntry* GetLastListedSeam()
{
    return s_LastListed;
}
