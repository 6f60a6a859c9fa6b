/*
 * Fans each fix, heading or failure the device reports out to the managers alive at that moment. A
 * manager enters the shared list when constructed and leaves it when destroyed, and passes a
 * report to its delegate only while matching updates run.
 */
#include "Platform/DeviceInput/LocationManager.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

namespace
{
std::vector<LocationManager*, stl_allocator<LocationManager*, kMemDefault>> s_LocationManagers;
}

LocationManager::LocationManager()
{
    s_LocationManagers.push_back(this);
}

LocationManager::~LocationManager()
{
    s_LocationManagers.erase(std::find(s_LocationManagers.begin(), s_LocationManagers.end(), this));
}

void LocationManager::ReceiveLocation(const Location& location)
{
    if (!m_UpdatingLocation || m_Delegate == nullptr)
        return;
    m_Delegate->DidUpdateToLocation(*this, location, m_HasPrevious ? &m_Previous : nullptr);
    // Stored after the call, so the delegate sees the fix before this one, or null on the first
    // delivery; fixes refused above are not remembered.
    m_Previous = location;
    m_HasPrevious = true;
}

void LocationManager::ReceiveHeading(const Heading& heading)
{
    if (m_UpdatingHeading && m_Delegate != nullptr)
        m_Delegate->DidUpdateHeading(*this, heading);
}

void LocationManager::ReceiveFailure(int code)
{
    if ((m_UpdatingLocation || m_UpdatingHeading) && m_Delegate != nullptr)
        m_Delegate->DidFailWithError(*this, code);
}

namespace LocationHardware
{
void ReportLocation(const Location& location)
{
    for (LocationManager* manager : s_LocationManagers)
        manager->ReceiveLocation(location);
}

void ReportHeading(const Heading& heading)
{
    for (LocationManager* manager : s_LocationManagers)
        manager->ReceiveHeading(heading);
}

void ReportFailure(int code)
{
    for (LocationManager* manager : s_LocationManagers)
        manager->ReceiveFailure(code);
}

double GetEpochOffset()
{
    // Read once, at the first call, so later clock changes cannot shift the stamps.
    static const double offset = static_cast<double>(std::time(nullptr));
    return offset;
}
}
