#include "Runtime/Shaders/CGProgram.h"

#include "Runtime/BaseClasses/EngineClassList.h"

void RegisterCGProgramClass()
{
    RegisterClassImplementation<CGProgram>();
}
