/*
 * Implements a serializable object for loading tests, together with helpers that register its
 * class, create instances and write them to files. Constructors and destructors keep a
 * mutex-guarded set of live instances, from which the cleanup helper finds what to delete. Reading
 * an object runs an optional hook between its two own fields, and the awake callbacks record how
 * they were called.
 */
#include "LoadingTestObjects.h"

#include <mutex>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Word.h"

namespace
{
std::mutex s_LiveMutex;
std::set<LoadTestObject*> s_Live;
}

LoadTestObject::LoadTestObject(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    std::lock_guard<std::mutex> lock(s_LiveMutex);
    s_Live.insert(this);
}

LoadTestObject::~LoadTestObject()
{
    std::lock_guard<std::mutex> lock(s_LiveMutex);
    s_Live.erase(this);
}

void LoadTestObject::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    m_AwakeModes.push_back(awakeMode);
    ++s_AwakeCalls;
}

void LoadTestObject::AwakeAfterLoadThreaded()
{
    ++m_ThreadedAwakeCount;
    m_AwokeThreadedOffMainThread = !Thread::CurrentThreadIsMainThread();
}

std::set<LoadTestObject*> LoadTestObject::Live()
{
    std::lock_guard<std::mutex> lock(s_LiveMutex);
    // Returns a copy made under the lock. Callers can then delete objects while iterating,
    // although each destructor takes the same mutex and erases from the set.
    return s_Live;
}

template<class TransferFunction>
void LoadTestObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    // At this point the name and m_Value have been read but m_Reference has not, so the hook sees
    // a half-read object.
    if (transfer.IsReading() && s_DuringRead != nullptr)
        s_DuringRead(*this);
    transfer.Transfer(m_Reference, "m_Reference");
}

IMPLEMENT_OBJECT_SERIALIZE(LoadTestObject)

void RegisterLoadingTestClasses()
{
    Object::RegisterClass(LoadTestObject::kClassID, ClassID(NamedObject), "LoadTestObject", sizeof(LoadTestObject),
                          &ProduceObjectOfClass<LoadTestObject>, false);
}

void DeleteAllLoadTestObjects()
{
    for (LoadTestObject* object : LoadTestObject::Live())
        DeleteObject(object);
}

LoadTestObject* NewLoadTestObject(const char* name, int value)
{
    LoadTestObject* object = TAMSO_NEW(LoadTestObject, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    object->AssignNewInstanceID();
    object->SetName(name);
    object->m_Value = value;
    return object;
}

void WriteLoadTestFile(const std::string& path, const std::vector<std::pair<int, int>>& pathIDsAndValues,
                       const SerializedFileWriterSettings& settings)
{
    SerializedFileWriter writer(settings);
    std::vector<LoadTestObject*> objects;
    for (const auto& [pathID, value] : pathIDsAndValues)
    {
        objects.push_back(NewLoadTestObject(FormatString("object %d", pathID).c_str(), value));
        writer.AddObject(*objects.back(), pathID);
    }
    writer.WriteToFile(path.c_str());
    // The objects are kept until the file is written, because AddObject was given references to
    // them. Deleting them afterwards means that later loads have to produce new instances.
    for (LoadTestObject* object : objects)
        DeleteObject(object);
}
