#include "Platform/Application/NotificationCenter.h"

#include <algorithm>

const void* NotificationUserInfo::Find(const char* key) const
{
    for (const Entry& entry : entries)
    {
        if (entry.key == key)
            return entry.value;
    }
    return nullptr;
}

NotificationCenter& NotificationCenter::GetDefault()
{
    static NotificationCenter s_Default;
    return s_Default;
}

int NotificationCenter::AddObserver(const char* name, Observer observer)
{
    const int handle = m_NextHandle++;
    m_Observers.push_back(Entry{handle, name, std::move(observer)});
    return handle;
}

void NotificationCenter::RemoveObserver(int handle)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [handle](const Entry& entry) { return entry.handle == handle; }),
                      m_Observers.end());
}

void NotificationCenter::Post(const char* name, const void* object, const void* userInfo)
{
    const Notification notification{name, object, userInfo};
    // Observers added or removed while it is delivered take effect from the next post.
    const std::vector<Entry, stl_allocator<Entry, kMemTempAlloc>> observers(m_Observers.begin(), m_Observers.end());
    for (const Entry& entry : observers)
    {
        if (entry.name == name)
            entry.observer(notification);
    }
}
