/*
 * Reads and writes the preload list after the base class's data, an order that stored files depend
 * on.
 */
#include "Runtime/Loading/PreloadData.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/TransferFunctions.h"

template<class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}

IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

void RegisterPreloadDataClass()
{
    RegisterClassImplementation<PreloadData>();
}
