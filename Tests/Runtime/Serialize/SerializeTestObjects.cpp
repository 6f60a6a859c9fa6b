/*
 * Moves a TestBehaviour's fields through whichever transfer function is passed, base class first,
 * and aligns after the one-byte m_Enabled so that later data starts aligned.
 */
#include "SerializeTestObjects.h"

#include "Runtime/Serialize/TransferFunctions.h"

template<class TransferFunction>
void TestBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if ((transfer.GetOptions() & kTransferCloning) == 0)
        transfer.Transfer(m_GameObject, "m_GameObject", 0x10041);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaFlagIntegerAsBool | kMetaFlagHidden);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(TestBehaviour)
