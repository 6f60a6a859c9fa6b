/*
 * Copies an object's fields by writing them to a byte buffer and reading them into another object,
 * and gathers linked objects by walking their references. CopySerializedState checks that both
 * sides match, then runs the write, the read and the awakening in turn. CollectHierarchyObjects
 * starts IDCollectorFunctor, which re-enters itself through TransferRemapPPtr for each new object.
 */
#include "Runtime/Scene/SerializedStateCopy.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const char kTypesDiffer[] = "Source and Destination Types do not match";

bool HaveEqualTypeTrees(Object& source, Object& destination)
{
    TypeTree sourceTree;
    TypeTree destinationTree;
    BuildObjectTypeTree(source, sourceTree, kTransferCloning);
    BuildObjectTypeTree(destination, destinationTree, kTransferCloning);
    return TypeTree::Equals(sourceTree, destinationTree);
}
}

void WriteObjectToBuffer(Object& object, dynamic_array<uint8_t>& buffer, TransferOptions options)
{
    buffer.clear_dealloc();
    MemoryCacheWriter memory(buffer);
    StreamedBinaryWrite write(options);
    write.GetCachedWriter().InitWrite(memory);
    object.TransferWrite(write);
    // Taken before CompleteWriting, then compared with the final buffer size, so bytes that did
    // not reach the buffer show up as a mismatch.
    const size_t written = write.GetCachedWriter().GetPosition();
    const bool completed = write.GetCachedWriter().CompleteWriting();
    if (!completed || written != buffer.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromBuffer(Object& object, const dynamic_array<uint8_t>& buffer, TransferOptions options)
{
    MemoryCacheReader memory(buffer);
    CachedReader reader;
    StreamedBinaryRead read(reader, options);
    read.InitRead(memory, 0, buffer.size());
    object.TransferRead(read);
    // The reader stops at the end of the bytes and remembers that it was asked for more.
    const bool outOfBounds = read.IsOutOfBounds();
    // An error is only logged: fields already read stay in the object, and CopySerializedState
    // still awakes it.
    if (read.End() > buffer.size() || outOfBounds)
        ErrorString("Error while reading serialized data.");
}

void CopySerializedState(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString(kTypesDiffer);
        return;
    }
    // Script instances share a class ID while their fields may differ, and bytes written for one
    // layout would land in the wrong fields of another.
    if (source.IsScriptInstance() && !HaveEqualTypeTrees(source, destination))
    {
        ErrorString(kTypesDiffer);
        return;
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToBuffer(source, buffer, kTransferCloning);
    ReadObjectFromBuffer(destination, buffer, kTransferCloning);
    destination.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags)
{
    if ((metaFlags & kMetaFlagHierarchyReference) == 0)
        return instanceID;
    Object* const object = PPtrToObject(instanceID);
    // The insert fails for an ID already in the set, which ends cycles such as game object to
    // component and back.
    if (object == nullptr || !m_IDs->insert(instanceID).second)
        return instanceID;
    // Without kTransferCloning among the options, Transform::Transfer offers its child list, which
    // the walk needs to descend.
    RemapPPtrTransfer walk(kNoTransferOptions, false);
    walk.SetGenerateIDFunctor(this);
    object->TransferRemapPPtr(walk);
    // The same ID goes back on every path, so the walk collects without remapping a reference.
    return instanceID;
}

void CollectHierarchyObjects(Object& object, HierarchyIDSet& ids)
{
    IDCollectorFunctor collector(ids);
    // Passing the flag makes the start object enter the set like any object reached later. If its
    // ID is already in the set, nothing is walked.
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaFlagHierarchyReference);
}
