#pragma once

#include <cstddef>

#include "Runtime/Allocator/OwnedPtr.h"

class Object;

// The process-wide map from instance ID to object: open addressing, Robert Jenkins' 32-bit integer
// hash masked to the bucket count, empty key -1 and deleted key -2, starting at 131072 buckets.
class InstanceIDMap
{
public:
    InstanceIDMap();
    ~InstanceIDMap();
    InstanceIDMap(const InstanceIDMap&) = delete;
    InstanceIDMap& operator=(const InstanceIDMap&) = delete;

    Object* Find(int instanceID) const;
    // Keeps an existing entry for the ID; returns whether the object was inserted.
    bool Insert(int instanceID, Object* object);
    void Erase(int instanceID);
    // Makes room for count more entries in one step, the way the table grows by itself (after
    // many erasures it may shrink first), so a batch of insertions copies the table at most once.
    void Reserve(size_t count);

    size_t Size() const;
    size_t BucketCount() const;

    typedef void (*Visitor)(int instanceID, Object* object, void* context);
    void ForEach(Visitor visitor, void* context) const;

private:
    struct Table;
    OwnedPtr<Table, kMemBaseObject> m_Table;
};

// Room in the process-wide map for a batch of registrations; the caller holds the object-lifetime
// mutex.
void ReserveInstanceIDsNoLock(size_t count);

// Robert Jenkins' six-step shift-add-xor integer mix.
inline unsigned int JenkinsIntegerHash(unsigned int a)
{
    a = (a + 0x7ed55d16) + (a << 12);
    a = (a ^ 0xc761c23c) ^ (a >> 19);
    a = (a + 0x165667b1) + (a << 5);
    a = (a + 0xd3a2646c) ^ (a << 9);
    a = (a + 0xfd7046c5) + (a << 3);
    a = (a ^ 0xb55a4f09) ^ (a >> 16);
    return a;
}
