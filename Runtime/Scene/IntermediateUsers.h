#pragma once

#include "Runtime/Scene/IntrusiveList.h"

// Draw requests that use an asset without being components (intermediate renderers) and hear
// of its changes through a list the asset keeps; each user links its own node.
class IntermediateUser
{
public:
    virtual ~IntermediateUser() = default;
    // The asset is going away: forget it.
    virtual void OnAssetDeleted() = 0;
    // The asset's data or bounds changed.
    virtual void OnAssetBoundsChanged() = 0;
};

typedef ListNode<IntermediateUser> IntermediateUserNode;
typedef List<IntermediateUser> IntermediateUserList;

enum IntermediateUserEvent
{
    kIntermediateAssetDeleted = 0,
    kIntermediateAssetBoundsChanged = 1
};

namespace IntermediateUsers
{
// Calls OnAssetDeleted or OnAssetBoundsChanged on every user in list order; another value does
// nothing. A user may unlink itself while it is told.
void Notify(IntermediateUserList& users, IntermediateUserEvent event);
}
