#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"

RemapPPtrTransfer::RemapPPtrTransfer(TransferOptions options, bool readPPtrs)
    : m_Options(options), m_MetaFlagStack(kMemTempAlloc), m_ReadPPtrs(readPPtrs)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(kNoTransferFlags);
}

void RemapPPtrTransfer::PushMetaFlag(TransferMetaFlags flags)
{
    m_CurrentMetaFlags = flags | m_CurrentMetaFlags;
    m_MetaFlagStack.push_back(m_CurrentMetaFlags);
}

void RemapPPtrTransfer::PopMetaFlag()
{
    m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}

bool RemapPPtrTransfer::TransferPPtr(int32_t& instanceID)
{
    const int32_t generated = m_IDFunctor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
    if (m_ReadPPtrs)
        instanceID = generated;
    return m_ReadPPtrs;
}
