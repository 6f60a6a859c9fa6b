// Opening and reading serialized files from arbitrary bytes: the header, metadata, object table
// and external references are checked, and every listed object is read through the persistent
// manager. It must never crash, read outside the bytes or allocate beyond what they can hold.
// Half of the inputs damage a valid file written by the writer, so that the checks past the
// header are reached too.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
// The object type stored in the template. Its string and array have stored lengths that a damaged
// file can change, and its references carry local and external links.
class FuzzedObject : public EditorExtension
{
public:
    typedef EditorExtension Super;
    static constexpr int kClassID = 1000;
    using EditorExtension::EditorExtension;
    int GetClassIDVirtual() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

public:
    EngineString m_Name;
    std::vector<PPtr<Object>> m_References;
    int32_t m_Value = 0;
};

// A single field order serves every transfer function, so the bytes WriteTemplate produces have
// the layout the loader expects. Moving or adding a field changes both sides together.
template<class TransferFunction>
void FuzzedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(m_References, "m_References");
    transfer.Transfer(m_Value, "m_Value");
}

IMPLEMENT_OBJECT_SERIALIZE(FuzzedObject)

constexpr const char* kStreamName = "fuzzed";
std::vector<uint8_t> s_Template;

// Three objects referring to each other and to two other files.
void WriteTemplate()
{
    SerializedFileWriter writer;
    FileIdentifier reference;
    reference.pathName = "sharedassets0.assets";
    writer.AddExternalReference(reference);
    reference.pathName = "../outside";
    writer.AddExternalReference(reference);
    std::vector<FuzzedObject*> objects;
    for (int i = 0; i < 3; ++i)
    {
        FuzzedObject* object = static_cast<FuzzedObject*>(Object::Produce(FuzzedObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->m_Name = "object";
        object->m_Value = i;
        objects.push_back(object);
        // The path IDs become 1, 3 and 5.
        writer.AddObject(*object, i * 2 + 1);
    }
    // The IDs -500 and -502 have no object behind them here. They are registered with the writer
    // because the references below use them.
    writer.AddExternalObject(-500, 1, 4);
    writer.AddExternalObject(-502, 2, 9);
    for (FuzzedObject* object : objects)
        object->m_References = {PPtr<Object>(objects[0]), PPtr<Object>(-500), PPtr<Object>(-502)};
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    writer.WriteToMemory(bytes);
    s_Template.assign(bytes.begin(), bytes.end());
    // s_Template owns a copy of the written bytes, so the source objects can go before the first
    // input arrives.
    for (FuzzedObject* object : objects)
        DeleteObject(object);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    RegisterAllClasses();
    Object::InitializeClassRegistry();
    // Registration has to come before WriteTemplate, which creates its objects through
    // Object::Produce by this class ID.
    Object::RegisterClass(FuzzedObject::kClassID, ClassID(EditorExtension), "FuzzedObject", sizeof(FuzzedObject),
                          &ProduceObjectOfClass<FuzzedObject>, false);
    CreatePathNamePersistentManager();
    WriteTemplate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Bit 0 picks the damaged template over raw bytes. Bit 1 forces a base offset of 0; when it is
    // clear, bits 4 to 6 give an offset of 0 to 7. For example, 0x51 damages the template and uses
    // offset 5, while 0x53 uses offset 0.
    const uint8_t control = data[0];
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (control & 1)
    {
        bytes.assign(s_Template.data(), s_Template.data() + s_Template.size());
        // XOR leaves the template as it is wherever the input byte is zero, so an input of one
        // byte loads it undamaged. Input longer than the template wraps round and damages the same
        // positions again. The modulo relies on a template that is not empty.
        for (size_t i = 1; i < size; ++i)
            bytes[(i - 1) % bytes.size()] ^= data[i];
    }
    else
    {
        bytes.assign(data + 1, data + size);
    }
    if (bytes.empty())
        return 0;

    PersistentManager& manager = *GetPersistentManager();
    uint8_t* blocks[1] = {bytes.data()};
    const uint32_t baseOffset = (control & 2) ? 0 : (control >> 4) % 8;
    if (baseOffset < bytes.size() && manager.LoadExternalStreamFromMemory(kStreamName, blocks, baseOffset, bytes.size()))
    {
        dynamic_array<int> pathIDs(kMemTempAlloc);
        // The lock covers only the copying of the path IDs; the objects are loaded after it is
        // released.
        manager.Lock();
        manager.GetSerializedFile(kStreamName)->GetAllFileIDs(pathIDs);
        manager.Unlock();
        // A damaged table may list a path ID twice.
        std::set<Object*> loaded;
        for (int pathID : pathIDs)
        {
            if (Object* object = PPtrToObject(manager.GetInstanceIDFromPathAndFileID(kStreamName, pathID)))
                loaded.insert(object);
        }
        // Deletion waits until every listed ID is resolved, and the set hands over each object
        // once, so a repeated ID causes no second delete.
        for (Object* object : loaded)
            DeleteObject(object);
        manager.UnloadStream(kStreamName);
    }
    // This runs even when the stream was refused. The manager outlives the input and the next one
    // reuses the same stream name.
    manager.RemoveObjectsFromPath(kStreamName);
    return 0;
}
