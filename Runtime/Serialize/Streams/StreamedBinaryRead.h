#pragma once

#include <type_traits>

#include "Runtime/Serialize/Streams/CachedReader.h"
#include "Runtime/Serialize/Transfer/SerializeTraits.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Utilities/EngineString.h"

class PersistentIdentifierMapper;

// The binary read transfer: reads back exactly what StreamedBinaryWrite wrote. Lengths and
// counts are checked against the bytes left in the permitted range before anything is sized to
// them: a corrupt one gives the reader's corrupted-file error and an empty value.
//
// The transfer reads through a cursor of its own, held by value and taken from the reader when
// reading starts; the reader serves its block changes and errors and is given the cursor back
// by End. Nothing outside the transfer's inline code sees the cursor's address, so that where a
// transfer is a local variable the compiler keeps the cursor in registers.
class StreamedBinaryRead
{
public:
    StreamedBinaryRead(CachedReader& reader, TransferOptions options, PersistentIdentifierMapper* mapper = nullptr)
        : m_Reader(&reader), m_Options(options), m_Mapper(mapper)
    {
        m_Cursor.TakeFieldByField(reader.GetCursor());
    }
    StreamedBinaryRead(const StreamedBinaryRead&) = delete;
    StreamedBinaryRead& operator=(const StreamedBinaryRead&) = delete;

    // Permits reading [position, position + size) of the cacher and moves to position.
    void InitRead(CacheReaderBase& cacher, size_t position, size_t size)
    {
        m_Reader->InitRead(cacher, position, size);
        m_Cursor.TakeFieldByField(m_Reader->GetCursor());
    }
    // Hands the cursor back to the reader, which unlocks its block; returns the absolute
    // position reached.
    size_t End() { return m_Reader->End(m_Cursor.GetPosition()); }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    TransferOptions GetOptions() const { return m_Options; }
    // The reader behind the transfer, for its resource images; reads go through the transfer.
    CachedReader& GetCachedReader() { return *m_Reader; }
    // " in 'name'" naming the serialized file being read, for the messages about damaged data met
    // in it; empty when the read is of no serialized file.
    EngineString InFileBeingRead() const;
    size_t GetPosition() const { return m_Cursor.GetPosition(); }
    void SetPosition(size_t position) { m_Cursor = m_Reader->Seek(m_Cursor.Copy(), position); }
    // True when size more bytes may be read; otherwise the range violation is reported and
    // false returned. Counts read from a file are checked with it before anything is sized to
    // them.
    bool CheckBytesLeft(uint64_t size) { return m_Cursor.CheckBytesLeft(size, *m_Reader); }
    bool IsOutOfBounds() const { return m_Reader->IsOutOfBounds(); }
    // The bytes the permitted range still holds after the position, without reporting anything;
    // 0 once the range is violated. A size read from a file that is only a hint is cut to it.
    uint64_t GetBytesLeft() const
    {
        const size_t position = GetPosition();
        const size_t limit = m_Reader->GetReadLimit();
        return m_Reader->IsOutOfBounds() || position >= limit ? 0 : limit - position;
    }

    template<class T>
    void Transfer(T& data, const char* /*name*/, TransferMetaFlags /*metaFlags*/ = kNoTransferFlags)
    {
        if constexpr (kIsTransferredAsBytes<T>)
            m_Cursor.Read(data, *m_Reader);
        else
            SerializeTraits<T>::Transfer(data, *this);
    }

    void Align() { m_Cursor.Align(); }
    void SetVersion(int) {}
    void ReadDirect(void* data, size_t size) { m_Cursor.Read(data, size, *m_Reader); }

    template<class T>
    void TransferBasicData(T& data) { m_Cursor.Read(data, *m_Reader); }
    void TransferBasicData(bool& data)
    {
        uint8_t value;
        m_Cursor.Read(value, *m_Reader);
        data = value != 0;
    }

    template<class String>
    void TransferString(String& data)
    {
        if (m_Cursor.TryReadString(data))
            return;
        int32_t length;
        m_Cursor.Read(length, *m_Reader);
        if (!CheckCount(length, 1))
        {
            data.clear();
            return;
        }
        data.resize(static_cast<size_t>(length));
        ReadDirect(data.data(), data.size());
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data)
    {
        typedef typename Container::value_type Element;
        if (m_Reader->GetActiveResourceImage() != nullptr)
        {
            TransferResourceImageArray(data);
            return;
        }
        int32_t count;
        m_Cursor.Read(count, *m_Reader);
        if (!CheckCount(count, SerializeTraits<Element>::kMinimumSize))
        {
            data.clear();
            return;
        }
        if constexpr (kIsBulkTransferable<Element>)
        {
            SerializeResizeArray(data, static_cast<size_t>(count));
            ReadDirect(data.data(), data.size() * sizeof(Element));
        }
        else
        {
            // Element by element, so that memory grows only with what the bytes really hold. Room
            // for every element is made at once where their memory is at most twice the bytes the
            // count was checked against, no more than growth by doubling may take anyway.
            data.clear();
            if constexpr (sizeof(Element) <= 2 * SerializeTraits<Element>::kMinimumSize)
                SerializeReserveArray(data, static_cast<size_t>(count));
            for (int32_t i = 0; i < count && !m_Reader->IsOutOfBounds(); ++i)
                Transfer(SerializeAppendElement(data), "data");
            if (m_Reader->IsOutOfBounds())
                data.clear();
        }
    }

    template<class Container>
    void TransferSTLStyleSet(Container& data)
    {
        typedef typename Container::value_type Element;
        int32_t count;
        m_Cursor.Read(count, *m_Reader);
        data.clear();
        if (!CheckCount(count, SerializeTraits<Element>::kMinimumSize))
            return;
        for (int32_t i = 0; i < count && !m_Reader->IsOutOfBounds(); ++i)
        {
            Element element{};
            Transfer(element, "data");
            data.insert(std::move(element));
        }
        if (m_Reader->IsOutOfBounds())
            data.clear();
    }

    template<class Container>
    void TransferSTLStyleMap(Container& data)
    {
        typedef std::pair<typename Container::key_type, typename Container::mapped_type> Pair;
        int32_t count;
        m_Cursor.Read(count, *m_Reader);
        data.clear();
        if (!CheckCount(count, SerializeTraits<Pair>::kMinimumSize))
            return;
        for (int32_t i = 0; i < count && !m_Reader->IsOutOfBounds(); ++i)
        {
            Pair pair{};
            Transfer(pair.first, "first");
            Transfer(pair.second, "second");
            data.insert(std::move(pair));
        }
        if (m_Reader->IsOutOfBounds())
            data.clear();
    }

    // Reads (file ID, path ID) into an instance ID. Returns true: the field takes the result.
    bool TransferPPtr(int32_t& instanceID)
    {
        // Both identifiers with one range check: a pair that crosses the end of the range reads
        // as zeros as a whole.
        struct Identifiers
        {
            int32_t fileIndex;
            int32_t pathID;
        } identifiers;
        m_Cursor.Read(identifiers, *m_Reader);
        if (m_Options & kTransferSerializedFile)
            instanceID = m_Cursor.LeavingCursor([&] { return MapPPtr(m_Mapper, identifiers.fileIndex, identifiers.pathID); });
        else
            instanceID = identifiers.fileIndex;
        return true;
    }

    void TransferTypelessDataSize(int32_t& size, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);
    // Reads size bytes into the buffer, or skips them when it is null; then aligns.
    void TransferTypelessDataBytes(int32_t size, void* data);

private:
    // The instance ID of a (file ID, path ID) pair of a serialized file. Static, so that the
    // call does not take the transfer's address.
    static int32_t MapPPtr(PersistentIdentifierMapper* mapper, int32_t fileIndex, int32_t pathID);

    // True when count values of at least elementSize bytes each can lie in the bytes left.
    bool CheckCount(int32_t count, size_t elementSize)
    {
        return CheckBytesLeft(static_cast<uint64_t>(static_cast<uint32_t>(count)) * elementSize);
    }

    // An array whose elements lie in the active resource image: (count, byte offset) in the
    // stream. Byte arrays copy the bytes, engine arrays of other plain values refer to them,
    // other containers keep nothing. The image is active for this one field.
    template<class Container>
    void TransferResourceImageArray(Container& data)
    {
        typedef typename Container::value_type Element;
        uint32_t count;
        uint32_t offset;
        m_Cursor.Read(count, *m_Reader);
        m_Cursor.Read(offset, *m_Reader);
        data.clear();
        if constexpr (kIsBulkTransferable<Element>)
        {
            if (sizeof(Element) == 1 || IsDynamicArray(data))
            {
                const uint8_t* source = m_Reader->GetResourceImageData(offset, static_cast<size_t>(count) * sizeof(Element));
                if (source != nullptr)
                    AssignResourceImageBytes(data, source, count);
            }
        }
        m_Reader->ClearActiveResourceImage();
    }

    template<class T, size_t Align>
    static constexpr bool IsDynamicArray(const dynamic_array<T, Align>&) { return true; }
    template<class Container>
    static constexpr bool IsDynamicArray(const Container&) { return false; }

    template<class T, size_t Align>
    static void AssignResourceImageBytes(dynamic_array<T, Align>& data, const uint8_t* source, size_t count)
    {
        if (sizeof(T) != 1 && reinterpret_cast<uintptr_t>(source) % alignof(T) == 0)
        {
            T* first = reinterpret_cast<T*>(const_cast<uint8_t*>(source));
            data.assign_external(first, first + count);
            return;
        }
        data.resize_uninitialized(count);
        if (count != 0)
            std::memcpy(data.data(), source, count * sizeof(T));
    }

    template<class Container>
    static void AssignResourceImageBytes(Container& data, const uint8_t* source, size_t count)
    {
        data.resize(count);
        if (count != 0)
            std::memcpy(data.data(), source, count);
    }

    ReadCursor m_Cursor;
    CachedReader* m_Reader;
    TransferOptions m_Options;
    PersistentIdentifierMapper* m_Mapper;
};
