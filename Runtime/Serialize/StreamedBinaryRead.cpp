#include "Runtime/Serialize/StreamedBinaryRead.h"

#include "Runtime/Serialize/PersistentIdentifier.h"

int32_t StreamedBinaryRead::MapPPtr(int32_t fileIndex, int32_t pathID) const
{
    LocalSerializedObjectIdentifier identifier;
    identifier.localSerializedFileIndex = fileIndex;
    identifier.localIdentifierInFile = pathID;
    return PersistentIdentifierToInstanceID(identifier, m_Mapper);
}

void StreamedBinaryRead::TransferTypelessDataSize(int32_t& size, const char*, TransferMetaFlags)
{
    m_Reader.Read(size);
    if (!CheckCount(size, 1))
        size = 0;
}

void StreamedBinaryRead::TransferTypelessDataBytes(int32_t size, void* data)
{
    if (size > 0)
    {
        if (data != nullptr)
            m_Reader.Read(data, static_cast<size_t>(size));
        else
            m_Reader.Skip(static_cast<size_t>(size));
    }
    // Aligns for size 0 too, as the writer does: data that follows an unaligned empty block
    // would otherwise be read from the padding.
    m_Reader.Align();
}
