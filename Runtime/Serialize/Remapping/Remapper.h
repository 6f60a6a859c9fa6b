#pragma once

#include <map>
#include <set>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/Remapping/SerializedObjectIdentifier.h"
#include "Runtime/Serialize/Transfer/ContainerNodePool.h"
#include "Runtime/Utilities/dynamic_array.h"

typedef std::set<int, std::less<int>, stl_allocator<int, kMemSerialization>> InstanceIDSet;

// The two-way map between the instance IDs of persistent objects and their identities in their
// files. New identities get even, increasing instance IDs. While a level file is loaded its objects
// take IDs from a preallocated range by arithmetic (range start + 2 x path ID) and never enter
// the maps.
class Remapper
{
public:
    Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    // 0 for file index -1; otherwise the identity's instance ID, a new one when it has none yet.
    // An identity of the preallocated range's file gives its ID in the range, 0 outside it.
    int SerializedObjectIdentifierToInstanceID(const SerializedObjectIdentifier& identifier);
    // False, with {-1, 0}, for an ID the remapper does not know.
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const;
    bool IsKnown(int instanceID) const;

    void Remove(int instanceID);
    void RemoveCompleteSerializedFileIndex(int serializedFileIndex, dynamic_array<int>& instanceIDs);
    // The instance IDs of the file's identities whose objects are in the instance-ID map (main
    // thread).
    void GetAllLoadedObjectsAtFileIndex(int serializedFileIndex, InstanceIDSet& instanceIDs) const;

    int GetHighestInstanceID() const { return m_HighestInstanceID; }
    // At least 10000, so that objects loaded after the global managers get 10002 and above.
    void AdvanceHighestInstanceID();

    // Reserves the IDs start .. start + 2 x largestPathID for the file's objects; false when they
    // would not fit in an int.
    bool PreallocateRange(int serializedFileIndex, int largestPathID);
    void ClearPreallocatedRange();
    int GetPreallocatedRangeStart() const { return m_PreallocatedRange.start; }
    bool IsInPreallocatedRange(int instanceID) const;

private:
    struct PreallocatedRange
    {
        int start = 0;
        int end = 0;
        int serializedFileIndex = -1;
    };

    typedef std::map<SerializedObjectIdentifier, int, std::less<SerializedObjectIdentifier>,
                     PoolNodeAllocator<std::pair<const SerializedObjectIdentifier, int>>>
        IdentifierToInstanceID;
    typedef std::map<int, SerializedObjectIdentifier, std::less<int>, PoolNodeAllocator<std::pair<const int, SerializedObjectIdentifier>>>
        InstanceIDToIdentifier;

    // Both maps' nodes have the same size.
    ContainerNodePool m_NodePool{"Remapper pool"};
    IdentifierToInstanceID m_IdentifierToInstanceID;
    InstanceIDToIdentifier m_InstanceIDToIdentifier;
    int m_HighestInstanceID = 0;
    PreallocatedRange m_PreallocatedRange;
};
