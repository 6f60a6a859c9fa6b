#include "Classes/Notifications/RemoteNotificationData.h"

namespace
{
bool IsString(const PropertyList* value)
{
    return value != nullptr && value->GetType() == PropertyList::Type::kString;
}

bool IsNumber(const PropertyList* value)
{
    return value != nullptr && value->GetType() == PropertyList::Type::kNumber;
}

void ParseAps(const PropertyList& aps, RemoteNotificationData& data)
{
    if (const PropertyList* alert = aps.Find("alert"))
    {
        if (alert->GetType() == PropertyList::Type::kDictionary)
        {
            if (const PropertyList* body = alert->Find("body"); IsString(body))
                data.alertBody = body->GetString();
            if (const PropertyList* showView = alert->Find("show-view"); IsNumber(showView))
                data.hasAction = showView->GetBool();
        }
        else if (alert->GetType() == PropertyList::Type::kString)
        {
            data.alertBody = alert->GetString();
        }
    }
    if (const PropertyList* badge = aps.Find("badge"); IsNumber(badge))
        data.badge = static_cast<int>(badge->GetInteger());
    if (const PropertyList* sound = aps.Find("sound"); IsString(sound))
        data.soundName = sound->GetString();
}
}

RemoteNotificationData ParseRemoteNotification(const PropertyList& payload)
{
    RemoteNotificationData data;
    if (payload.GetType() != PropertyList::Type::kDictionary)
        return data;
    for (const PropertyList::Entry& entry : payload.GetEntries())
    {
        if (entry.first.GetType() == PropertyList::Type::kString && entry.first.GetString() == "aps")
        {
            if (entry.second.GetType() == PropertyList::Type::kDictionary)
                ParseAps(entry.second, data);
            continue;
        }
        if (!data.userInfo)
            data.userInfo = PropertyList::Dictionary();
        data.userInfo->Set(entry.first, entry.second);
    }
    return data;
}
