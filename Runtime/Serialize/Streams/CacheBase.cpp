/*
 * Supplies the fallback for sources and sinks that offer no contiguous memory: it logs an error
 * naming the base class and returns null.
 */
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Streams/CacheWriterBase.h"

#include "Runtime/Utilities/Log.h"

const void* CacheReaderBase::GetAddressOfMemory() const
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

const void* CacheWriterBase::GetAddressOfMemory() const
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
