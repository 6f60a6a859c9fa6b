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
// Event 0 calls OnAssetDeleted on every user in list order, event 1 OnAssetBoundsChanged; other
// events do nothing. A user may unlink itself while it is told.
void Notify(IntermediateUserList& users, int event);
}
