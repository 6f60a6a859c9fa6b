#include "Runtime/Filters/Pipeline.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/TransferFunctions.h"

template<class TransferFunction>
void Pipeline::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(Pipeline)

void RegisterPipelineClass()
{
    RegisterClassImplementation<Pipeline>();
}
