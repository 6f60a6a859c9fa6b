#pragma once

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Remapping/PersistentIdentifier.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/EngineString.h"

// A stand-in with the game object's class ID, as a reference target.
class TestGameObject : public EditorExtension
{
public:
    static constexpr int kClassID = ClassID(GameObject);
    using EditorExtension::EditorExtension;
    int GetClassIDVirtual() const override { return kClassID; }
};

// A behaviour-shaped class: its game object (left out when cloning), then an enabled byte.
class TestBehaviour : public EditorExtension
{
public:
    typedef EditorExtension Super;
    static constexpr int kClassID = ClassID(Behaviour);
    using EditorExtension::EditorExtension;
    int GetClassIDVirtual() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

public:
    PPtr<TestGameObject> m_GameObject;
    uint8_t m_Enabled = 1;
};

// Derived in another file: references of every form, strings and containers.
class TestScript : public TestBehaviour
{
public:
    typedef TestBehaviour Super;
    static constexpr int kClassID = ClassID(MonoBehaviour);
    using TestBehaviour::TestBehaviour;
    int GetClassIDVirtual() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

public:
    EngineString m_Name;
    std::vector<PPtr<Object>> m_Targets;
    TaggedPPtr<Object> m_Parent;
    std::map<int32_t, PPtr<Object>> m_Slots;
    float m_Speed = 0;
};

// Any class ID; records its awake calls in a shared log.
class AwakeRecorder : public EditorExtension
{
public:
    AwakeRecorder(int classID, std::vector<std::pair<int, int>>& log)
        : EditorExtension(kMemBaseObject, kCreateObjectDefault), m_ClassID(classID), m_Log(log) {}
    int GetClassIDVirtual() const override { return m_ClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override { m_Log.push_back({GetInstanceID(), awakeMode}); }

private:
    int m_ClassID;
    std::vector<std::pair<int, int>>& m_Log;
};

// Creates a registered run-time object; DeleteObject frees it.
template<class T, class... Args>
T* NewRegistered(Args&&... args)
{
    T* object = TAMSO_NEW(T, kMemBaseObject)(std::forward<Args>(args)...);
    object->AssignNewInstanceID();
    return object;
}

// Makes registered run-time objects and deletes them after the test.
class ObjectTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
    }
    template<class T>
    T* Make()
    {
        T* object = NewRegistered<T>(kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return object;
    }

    std::vector<Object*> m_Objects;
};

// Maps instance IDs to (file ID, path ID) from a table, both ways.
class TableIdentifierMapper : public PersistentIdentifierMapper
{
public:
    void Add(int32_t instanceID, int32_t fileID, int32_t pathID) { m_Entries.push_back({instanceID, {fileID, pathID}}); }

    LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) override
    {
        for (const Entry& entry : m_Entries)
            if (entry.instanceID == instanceID)
                return entry.identifier;
        return LocalSerializedObjectIdentifier();
    }
    int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier) override
    {
        for (const Entry& entry : m_Entries)
            if (entry.identifier.localSerializedFileIndex == identifier.localSerializedFileIndex &&
                entry.identifier.localIdentifierInFile == identifier.localIdentifierInFile)
                return entry.instanceID;
        return 0;
    }

private:
    struct Entry
    {
        int32_t instanceID;
        LocalSerializedObjectIdentifier identifier;
    };
    std::vector<Entry> m_Entries;
};
