#pragma once

#include <functional>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

// Keyed values, the user information of notifications that carry a dictionary; the values are
// not owned.
struct NotificationUserInfo
{
    struct Entry
    {
        EngineString key;
        const void* value;
    };
    std::vector<Entry, stl_allocator<Entry, kMemDefault>> entries;

    void Add(const char* key, const void* value) { entries.push_back(Entry{key, value}); }
    // The value of the key, null when absent.
    const void* Find(const char* key) const;
};

struct Notification
{
    const char* name;
    const void* object;
    // What the name carries (a NotificationUserInfo for a dictionary); null when nothing.
    const void* userInfo;
};

// Named notifications delivered at once to the observers of that name, in the order they were
// added. Main thread only.
class NotificationCenter
{
public:
    typedef std::function<void(const Notification&)> Observer;

    static NotificationCenter& GetDefault();

    // Returns the handle that removes it.
    int AddObserver(const char* name, Observer observer);
    void RemoveObserver(int handle);
    void Post(const char* name, const void* object, const void* userInfo = nullptr);

private:
    struct Entry
    {
        int handle;
        EngineString name;
        Observer observer;
    };
    int m_NextHandle = 1;
    std::vector<Entry, stl_allocator<Entry, kMemDefault>> m_Observers;
};
