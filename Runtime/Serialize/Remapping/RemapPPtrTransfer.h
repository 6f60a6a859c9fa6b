#pragma once

#include <iterator>
#include <utility>

#include "Runtime/Serialize/Transfer/SerializeTraits.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Utilities/dynamic_array.h"

// Decides the new value of each reference the remap walk visits.
class GenerateIDFunctor
{
public:
    virtual ~GenerateIDFunctor() = default;
    virtual int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) = 0;
};

// The reference walk: offers every persistent pointer to the functor, with the meta flags in
// force there, and stores the result back when readPPtrs is set. Everything without references
// is skipped at no cost.
class RemapPPtrTransfer
{
public:
    RemapPPtrTransfer(TransferOptions options, bool readPPtrs);
    RemapPPtrTransfer(const RemapPPtrTransfer&) = delete;
    RemapPPtrTransfer& operator=(const RemapPPtrTransfer&) = delete;

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    TransferOptions GetOptions() const { return m_Options; }

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_IDFunctor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_IDFunctor; }

    // Pushes (flags OR the current flags) and makes them current.
    void PushMetaFlag(TransferMetaFlags flags);
    void PopMetaFlag();
    TransferMetaFlags GetMetaFlags() const { return m_CurrentMetaFlags; }

    // A field with meta flags of its own pushes them around its references.
    template<class T>
    void Transfer(T& data, const char* /*name*/, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            if (metaFlags != kNoTransferFlags)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != kNoTransferFlags)
                PopMetaFlag();
        }
    }

    void Align() {}
    void SetVersion(int) {}

    template<class T>
    void TransferBasicData(T&) {}
    template<class String>
    void TransferString(String&) {}

    template<class Container>
    void TransferSTLStyleArray(Container& data)
    {
        for (auto& element : data)
            Transfer(element, "data");
    }

    // Elements and keys are visited on copies and reinserted, so that a changed reference
    // keeps the container ordered.
    template<class Container>
    void TransferSTLStyleSet(Container& data)
    {
        Container remapped(data.get_allocator());
        for (auto element : data)
        {
            Transfer(element, "data");
            remapped.insert(std::move(element));
        }
        if (m_ReadPPtrs)
            data.swap(remapped);
    }

    template<class Container>
    void TransferSTLStyleMap(Container& data)
    {
        typedef typename Container::key_type Key;
        if constexpr (SerializeTraits<Key>::kMightContainPPtr)
        {
            Container remapped(data.get_allocator());
            for (auto& pair : data)
            {
                std::pair<Key, typename Container::mapped_type> element(pair);
                Transfer(element.first, "first");
                Transfer(element.second, "second");
                remapped.insert(std::move(element));
            }
            if (m_ReadPPtrs)
                data.swap(remapped);
        }
        else
        {
            for (auto& pair : data)
                Transfer(pair.second, "second");
        }
    }

    // Offers the instance ID to the functor; returns whether the field takes the new ID.
    bool TransferPPtr(int32_t& instanceID);

    void TransferTypelessDataSize(int32_t&, const char*, TransferMetaFlags = kNoTransferFlags) {}
    void TransferTypelessDataBytes(int32_t, void*) {}

private:
    TransferOptions m_Options;
    GenerateIDFunctor* m_IDFunctor = nullptr;
    dynamic_array<TransferMetaFlags> m_MetaFlagStack;
    TransferMetaFlags m_CurrentMetaFlags = kNoTransferFlags;
    bool m_ReadPPtrs;
};
