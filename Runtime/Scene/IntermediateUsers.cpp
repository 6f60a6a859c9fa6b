/*
 * Passes an asset's change on to the users linked in its list.
 */
#include "Runtime/Scene/IntermediateUsers.h"

void IntermediateUsers::Notify(IntermediateUserList& users, IntermediateUserEvent event)
{
    if (event != kIntermediateAssetDeleted && event != kIntermediateAssetBoundsChanged)
        return;
    for (IntermediateUserNode* node = users.Begin(); node != users.End();)
    {
        // Read before the callback, because a user that unlinks itself nulls its node's links.
        IntermediateUserNode* const next = node->GetNext();
        IntermediateUser* const user = node->GetOwner();
        if (event == kIntermediateAssetDeleted)
            user->OnAssetDeleted();
        else
            user->OnAssetBoundsChanged();
        node = next;
    }
}
