#pragma once

#include "Runtime/Serialize/Streams/CachedWriter.h"
#include "Runtime/Serialize/Transfer/SerializeTraits.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"

class PersistentIdentifierMapper;

// The binary write transfer: fields as bytes in the machine's byte order, no framing, no
// automatic alignment. Its creator initialises the writer before the transfer and completes it
// afterwards.
class StreamedBinaryWrite
{
public:
    // The mapper converts persistent pointers under kTransferSerializedFile; null means the
    // process-wide one.
    explicit StreamedBinaryWrite(TransferOptions options, PersistentIdentifierMapper* mapper = nullptr)
        : m_Options(options), m_Mapper(mapper) {}
    StreamedBinaryWrite(const StreamedBinaryWrite&) = delete;
    StreamedBinaryWrite& operator=(const StreamedBinaryWrite&) = delete;

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    TransferOptions GetOptions() const { return m_Options; }
    CachedWriter& GetCachedWriter() { return m_Writer; }
    // The platform the data is written for; some classes write less for some targets.
    int GetTargetPlatform() const { return m_TargetPlatform; }
    void SetTargetPlatform(int target) { m_TargetPlatform = target; }

    template<class T>
    void Transfer(T& data, const char* /*name*/, TransferMetaFlags /*metaFlags*/ = kNoTransferFlags)
    {
        if constexpr (kIsTransferredAsBytes<T>)
            m_Writer.Write(data);
        else
            SerializeTraits<T>::Transfer(data, *this);
    }

    void Align() { m_Writer.Align(); }
    void SetVersion(int) {}

    template<class T>
    void TransferBasicData(T& data) { m_Writer.Write(data); }

    template<class String>
    void TransferString(String& data)
    {
        const int32_t length = static_cast<int32_t>(data.size());
        m_Writer.Write(length);
        m_Writer.Write(data.data(), data.size());
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data)
    {
        typedef typename Container::value_type Element;
        const int32_t count = static_cast<int32_t>(data.size());
        m_Writer.Write(count);
        if constexpr (kIsBulkTransferable<Element>)
            m_Writer.Write(data.data(), data.size() * sizeof(Element));
        else
            for (Element& element : data)
                Transfer(element, "data");
    }

    template<class Container>
    void TransferSTLStyleSet(Container& data)
    {
        typedef typename Container::value_type Element;
        const int32_t count = static_cast<int32_t>(data.size());
        m_Writer.Write(count);
        for (const Element& element : data)
            Transfer(const_cast<Element&>(element), "data");
    }

    template<class Container>
    void TransferSTLStyleMap(Container& data)
    {
        typedef typename Container::key_type Key;
        const int32_t count = static_cast<int32_t>(data.size());
        m_Writer.Write(count);
        for (auto& pair : data)
        {
            Transfer(const_cast<Key&>(pair.first), "first");
            Transfer(pair.second, "second");
        }
    }

    // Writes (file ID, path ID) of the instance ID. Returns false: the field is not changed.
    bool TransferPPtr(int32_t& instanceID)
    {
        if (m_Options & kTransferSerializedFile)
            return TransferSerializedFilePPtr(instanceID);
        m_Writer.Write(instanceID);
        m_Writer.Write(int32_t(0));
        return false;
    }

    // Typeless data: the byte count, then the bytes followed by alignment.
    void TransferTypelessDataSize(int32_t& size, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    void TransferTypelessDataBytes(int32_t size, void* data);

private:
    // Writes the (file ID, path ID) of an instance ID as a serialized file refers to it.
    bool TransferSerializedFilePPtr(int32_t instanceID);

    TransferOptions m_Options;
    int m_TargetPlatform = -2;
    PersistentIdentifierMapper* m_Mapper;
    CachedWriter m_Writer;
};
