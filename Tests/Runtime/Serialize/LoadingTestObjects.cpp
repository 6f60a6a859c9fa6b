#include "LoadingTestObjects.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Word.h"

LoadTestObject::LoadTestObject(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    Live().insert(this);
}

LoadTestObject::~LoadTestObject()
{
    Live().erase(this);
}

void LoadTestObject::AwakeAfterLoad(int awakeMode)
{
    m_AwakeModes.push_back(awakeMode);
}

void LoadTestObject::AwakeAfterLoadThreaded()
{
    ++m_ThreadedAwakeCount;
    m_AwokeThreadedOffMainThread = !Thread::CurrentThreadIsMainThread();
}

std::set<LoadTestObject*>& LoadTestObject::Live()
{
    static std::set<LoadTestObject*> s_Live;
    return s_Live;
}

template<class TransferFunction>
void LoadTestObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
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
    while (!LoadTestObject::Live().empty())
        DeleteObject(*LoadTestObject::Live().begin());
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
    for (LoadTestObject* object : objects)
        DeleteObject(object);
}
