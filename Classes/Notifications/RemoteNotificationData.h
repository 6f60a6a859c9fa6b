#pragma once

#include <optional>
#include <string>

#include "Platform/Notifications/PropertyList.h"

// One received remote notification, parsed from its payload.
struct RemoteNotificationData
{
    std::string alertBody;
    bool hasAction = true;
    int badge = 0;
    std::string soundName;
    // Every top-level payload entry but "aps"; none when there is no other.
    std::optional<PropertyList> userInfo;
};

// "aps" gives the alert (a dictionary's "body" and "show-view", or the value as the body text),
// "badge" and "sound"; any other key goes to the user info. Values of the wrong type are left
// out; a payload that is no dictionary gives an empty record.
RemoteNotificationData ParseRemoteNotification(const PropertyList& payload);
