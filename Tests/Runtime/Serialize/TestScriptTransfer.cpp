/*
 * Moves the base class's data first and then this class's fields in one fixed order, through
 * whichever transfer type the template is given.
 */
#include "SerializeTestObjects.h"

#include "Runtime/Serialize/TransferFunctions.h"

template<class TransferFunction>
void TestScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(m_Targets, "m_Targets", kMetaFlagHierarchyReference);
    transfer.Transfer(m_Parent, "m_Parent");
    transfer.Transfer(m_Slots, "m_Slots");
    transfer.Transfer(m_Speed, "m_Speed");
}

IMPLEMENT_OBJECT_SERIALIZE(TestScript)
