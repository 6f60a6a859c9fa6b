#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"

void CGProgram::GenerateTypeTree(::GenerateTypeTree& transfer)
{
    transfer.BeginTransfer("Base", "TextAsset", this, kNoTransferFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

void RegisterCGProgramClass()
{
    RegisterClassImplementation<CGProgram>();
}
