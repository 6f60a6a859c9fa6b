#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// Copying an object's serialized state through memory, and collecting the objects that hang
// together with one through hierarchy references. Main thread only.

// Replaces the bytes with the object's serialized fields; logs "Error while writing serialized
// data." when the writer fails or the bytes do not match what was written.
void WriteObjectToBuffer(Object& object, dynamic_array<uint8_t>& buffer, TransferOptions options);
// Reads the fields back; logs "Error while reading serialized data." when the reading asked
// for more than the bytes. Reading fewer bytes than there are is not reported.
void ReadObjectFromBuffer(Object& object, const dynamic_array<uint8_t>& buffer, TransferOptions options);

// Copies every serialized field of source onto destination, which must be of the same class
// (and, for script instances, carry the same fields), then awakes the destination with mode 4.
// The links between objects (component lists, game-object references, parent and children) are
// not copied; other references are copied as they are.
void CopySerializedState(Object& source, Object& destination);

typedef std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemTempAlloc>> HierarchyIDSet;

// Offers every reference flagged as a hierarchy reference (0x40) to the walk, depth first: each
// object reached, loaded when needed, enters the set once and is walked in turn.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(HierarchyIDSet& ids) : m_IDs(&ids) {}
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override;

private:
    HierarchyIDSet* m_IDs;
};

// The object, its game object, components and child transforms, recursively; not the parents.
void CollectHierarchyObjects(Object& object, HierarchyIDSet& ids);
