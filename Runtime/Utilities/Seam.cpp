#include "Runtime/Utilities/Seam.h"

namespace
{
constinit const SeamEntry* s_LastListed = nullptr;
}

SeamListing::SeamListing(SeamEntry& entry)
{
    List(entry);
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
