#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"

#include "Runtime/Serialize/Remapping/PersistentIdentifier.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Utilities/Word.h"

int32_t StreamedBinaryRead::MapPPtr(PersistentIdentifierMapper* mapper, int32_t fileIndex, int32_t pathID)
{
    LocalSerializedObjectIdentifier identifier;
    identifier.localSerializedFileIndex = fileIndex;
    identifier.localIdentifierInFile = pathID;
    return PersistentIdentifierToInstanceID(identifier, mapper);
}

void StreamedBinaryRead::TransferTypelessDataSize(int32_t& size, const char*, TransferMetaFlags)
{
    m_Cursor.Read(size, *m_Reader);
    if (!CheckCount(size, 1))
        size = 0;
}

void StreamedBinaryRead::TransferTypelessDataBytes(int32_t size, void* data)
{
    if (size > 0)
    {
        if (data != nullptr)
            m_Cursor.Read(data, static_cast<size_t>(size), *m_Reader);
        else
            m_Cursor.Skip(static_cast<size_t>(size), *m_Reader);
    }
    // Aligns for size 0 too, as the writer does: data that follows an unaligned empty block
    // would otherwise be read from the padding.
    m_Cursor.Align();
}

EngineString StreamedBinaryRead::InFileBeingRead() const
{
    const CacheReaderBase* const cacher = m_Reader->GetCacher();
    const bool ofAFile = (m_Options & kTransferSerializedFile) != 0 && cacher != nullptr;
    return ofAFile ? FormatString(" in '%s'", cacher->GetPathName()) : EngineString();
}
