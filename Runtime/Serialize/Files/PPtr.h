#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/Transfer/SerializeTraitsBase.h"

// The object an instance ID names, loading it from its file when it is not in memory (main
// thread; other threads use InstanceIDToObjectThreadSafe). 0 gives null without any lookup; an
// ID of 0 or below that is not in the map gives null without asking the persistent store.
Object* PPtrToObject(int instanceID);

// "PPtr<" + the class name + ">" for a class ID, built once per class and kept.
const char* GetPPtrTypeString(int classID);

// Logs that a reference to the class names an object of another class (damaged data).
void ReportPPtrClassMismatch(const Object& target, int referencedClassID);

// A persistent pointer: the target's instance ID, 0 for null. T types the dereference and
// names the type in type trees. A target that is neither of class T nor derived from it (only
// damaged data names one) dereferences as null, with an error naming both classes; the reference
// then holds null, so that its later dereferences say nothing more. Serialized
// as "m_FileID" then "m_PathID", converted through the file's identifiers under
// kTransferSerializedFile.
template<class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

    operator T*() const { return Resolve(); }
    T* operator->() const { return Resolve(); }
    T& operator*() const { return *Resolve(); }

    static const char* GetTypeString() { return GetPPtrTypeString(T::kClassID); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int32_t instanceID = m_InstanceID;
        if (transfer.TransferPPtr(instanceID))
            m_InstanceID = instanceID;
    }

private:
    T* Resolve() const
    {
        Object* const target = PPtrToObject(m_InstanceID);
        if constexpr (!std::is_same_v<T, Object>)
        {
            // The exact class first: one comparison of the header word in the common case.
            if (target != nullptr && target->GetClassID() != T::kClassID &&
                !Object::IsDerivedFromClassID(target->GetClassID(), T::kClassID))
            {
                ReportPPtrClassMismatch(*target, T::kClassID);
                m_InstanceID = 0;
                return nullptr;
            }
        }
        return static_cast<T*>(target);
    }

    mutable int32_t m_InstanceID = 0;
};

// A reference the engine follows constantly: one word holding null, the resolved object, or the
// target's instance ID with bit 0 set until first use (instance IDs are even). Reading and
// remapping store the tagged form; the first dereference resolves it.
template<class T>
class TaggedPPtr
{
public:
    TaggedPPtr() = default;
    TaggedPPtr(T* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    // Resolves a tagged ID and keeps the result (null when the target is gone).
    T* GetObject() const
    {
        if (m_Word & 1)
        {
            T* object = PPtr<T>(UntaggedInstanceID()).operator T*();
            m_Word = reinterpret_cast<uintptr_t>(object);
        }
        return reinterpret_cast<T*>(m_Word);
    }
    operator T*() const { return GetObject(); }
    T* operator->() const { return GetObject(); }
    // Whether the reference still holds an instance ID; untagged, the word is the object (or
    // null), which GetUntaggedObject returns without the lookup, so that a holder can keep the
    // resolving out of line where T is incomplete.
    bool IsTagged() const { return (m_Word & 1) != 0; }
    T* GetUntaggedObject() const { return reinterpret_cast<T*>(m_Word); }

    // The instance ID without resolving.
    int GetInstanceID() const
    {
        if ((m_Word & 1) || m_Word == 0)
            return UntaggedInstanceID();
        return reinterpret_cast<T*>(m_Word)->GetInstanceID();
    }
    void SetTaggedInstanceID(int instanceID) { m_Word = static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1; }
    // The raw word, for tests of the tagging rule.
    uintptr_t GetWord() const { return m_Word; }

    static const char* GetTypeString() { return GetPPtrTypeString(T::kClassID); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int32_t instanceID = GetInstanceID();
        if (transfer.TransferPPtr(instanceID))
            SetTaggedInstanceID(instanceID);
    }

private:
    int UntaggedInstanceID() const { return static_cast<int>(static_cast<intptr_t>(m_Word & ~uintptr_t(1))); }

    mutable uintptr_t m_Word = 0;
};

template<class T>
struct SerializeTraits<PPtr<T>>
{
    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSize = 8;

    template<class TransferFunction>
    static void Transfer(PPtr<T>& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

template<class T>
struct SerializeTraits<TaggedPPtr<T>>
{
    static const char* GetTypeString() { return TaggedPPtr<T>::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSize = 8;

    template<class TransferFunction>
    static void Transfer(TaggedPPtr<T>& data, TransferFunction& transfer) { data.Transfer(transfer); }
};
