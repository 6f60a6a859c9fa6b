/*
 * Holds the installed ILoadedObjectsCheck pointer in one file-local seam, which the setter fills
 * and the getter reads.
 */
#include "Runtime/Serialize/Files/LoadedObjectsCheckSeam.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<ILoadedObjectsCheck> s_Check{"ILoadedObjectsCheck", SeamNeed::kRequired};
const SeamListing s_CheckListing{s_Check};
}

void SetLoadedObjectsCheck(ILoadedObjectsCheck* check)
{
    s_Check.Set(check);
}

ILoadedObjectsCheck* GetLoadedObjectsCheck()
{
    return s_Check.Get();
}
