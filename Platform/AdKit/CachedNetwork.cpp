/*
 * Moves each location from idle through caching to cached, and back to idle when its interstitial
 * is shown. Timed steps run as AdService tasks that capture this object, so the destructor cancels
 * them. One interstitial shows at a time across all locations.
 */
#include "Platform/AdKit/CachedNetwork.h"

namespace AdKit
{
CachedNetwork::CachedNetwork(AdService& service) : m_Service(service)
{
}

CachedNetwork::~CachedNetwork()
{
    for (const Location& location : m_Locations)
        m_Service.Cancel(location.pending);
    m_Service.Cancel(m_Closing);
}

bool CachedNetwork::Initialize(std::string_view appId, std::string_view signature, std::string_view receiver)
{
    if (appId.empty() || signature.empty())
        return false;
    m_Receiver.assign(receiver.data(), receiver.size());
    m_Initialized = true;
    return true;
}

void CachedNetwork::CacheInterstitial(std::string_view location)
{
    if (!m_Initialized)
        return;
    Location* entry = Find(location);
    if (entry == nullptr)
    {
        // Adding an entry can move the others in memory, so a pointer to a location must not be
        // kept across calls.
        m_Locations.push_back(Location{AdString(location.data(), location.size()), kIdle, 0});
        entry = &m_Locations.back();
    }
    if (entry->state == kCached)
    {
        m_Service.Send(m_Receiver, kCachedMessage, entry->name);
        return;
    }
    if (entry->state == kCaching)
        return;
    entry->state = kCaching;
    // The task captures the name and looks the entry up again, as the vector may have grown
    // meanwhile. Entries are never removed, so that lookup finds it.
    const AdString name = entry->name;
    entry->pending = m_Service.Schedule(m_Service.GetDef().loadSeconds, [this, name] {
        Location* const cached = Find(name);
        cached->state = kCached;
        cached->pending = 0;
        m_Service.Send(m_Receiver, kCachedMessage, name);
    });
}

void CachedNetwork::ShowInterstitial(std::string_view location)
{
    Location* const entry = Find(location);
    // Before initialisation no location exists, so this branch is taken, and the service drops the
    // message because the receiver is still empty.
    if (m_Showing || entry == nullptr || entry->state != kCached)
    {
        m_Service.Send(m_Receiver, kRecacheMessage, location);
        return;
    }
    // Idle from the start of the show, so the location can be cached again while its interstitial
    // is still on screen.
    entry->state = kIdle;
    m_Showing = true;
    const AdString name = entry->name;
    m_Closing = m_Service.Schedule(m_Service.GetDef().showSeconds, [this, name] {
        m_Showing = false;
        m_Closing = 0;
        m_Service.Send(m_Receiver, kClosedMessage, name);
    });
}

bool CachedNetwork::HasCachedInterstitial(std::string_view location) const
{
    const Location* const entry = Find(location);
    return entry != nullptr && entry->state == kCached;
}

CachedNetwork::Location* CachedNetwork::Find(std::string_view location)
{
    for (Location& entry : m_Locations)
    {
        if (entry.name == location)
            return &entry;
    }
    return nullptr;
}

const CachedNetwork::Location* CachedNetwork::Find(std::string_view location) const
{
    return const_cast<CachedNetwork*>(this)->Find(location);
}
}
