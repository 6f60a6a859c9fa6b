/*
 * Writes persistent pointers as a file index followed by the identifier within that file, and
 * typeless data as a byte count followed by the bytes.
 */
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"

#include "Runtime/Serialize/Remapping/PersistentIdentifier.h"

bool StreamedBinaryWrite::TransferSerializedFilePPtr(int32_t instanceID)
{
    const LocalSerializedObjectIdentifier identifier = InstanceIDToPersistentIdentifier(instanceID, m_Mapper);
    m_Writer.Write(identifier.localSerializedFileIndex);
    m_Writer.Write(identifier.localIdentifierInFile);
    return false;
}

void StreamedBinaryWrite::TransferTypelessDataSize(int32_t& size, const char*, TransferMetaFlags)
{
    m_Writer.Write(size);
}

void StreamedBinaryWrite::TransferTypelessDataBytes(int32_t size, void* data)
{
    if (size > 0)
        m_Writer.Write(data, static_cast<size_t>(size));
    // Runs for a size of 0 too, so alignment never depends on there being bytes.
    m_Writer.Align();
}
