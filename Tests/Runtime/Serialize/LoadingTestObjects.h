#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// A loadable class outside the engine class list: a name, a value and a reference. It records
// its awake calls and the thread of its threaded awake.
class LoadTestObject : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int kClassID = 1000;

    LoadTestObject(MemLabelId label, ObjectCreationMode mode);
    ~LoadTestObject() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    DECLARE_OBJECT_SERIALIZE()

public:
    int32_t m_Value = 0;
    PPtr<Object> m_Reference;
    std::vector<int> m_AwakeModes;
    bool m_AwokeThreadedOffMainThread = false;
    int m_ThreadedAwakeCount = 0;

    // Every instance alive, registered or not; guarded, since loading threads produce them.
    static std::set<LoadTestObject*> Live();
    // Awake calls of every instance.
    static inline std::atomic<int> s_AwakeCalls{0};
    // Called in the middle of each binary read, while the object's file is being read.
    static inline void (*s_DuringRead)(LoadTestObject& object) = nullptr;
};

// Registers the class (once) after the engine's class registry is set up.
void RegisterLoadingTestClasses();
// Deletes every LoadTestObject still alive.
void DeleteAllLoadTestObjects();

// A run-time LoadTestObject with a name and a value; deleted by DeleteAllLoadTestObjects.
LoadTestObject* NewLoadTestObject(const char* name, int value);

// Writes a file of LoadTestObjects with the given path IDs and values.
void WriteLoadTestFile(const std::string& path, const std::vector<std::pair<int, int>>& pathIDsAndValues,
                       const SerializedFileWriterSettings& settings = SerializedFileWriterSettings());
