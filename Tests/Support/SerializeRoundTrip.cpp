/*
 * Passes a whole object through the in-memory binary transfers by its own virtual operations, with
 * default options and no pointer mapper.
 */
#include "Support/SerializeRoundTrip.h"

#include "Runtime/BaseClasses/BaseObject.h"

std::vector<uint8_t> WriteObject(Object& object)
{
    return WriteBytesWith([&object](StreamedBinaryWrite& transfer) { object.TransferWrite(transfer); });
}

size_t ReadObject(Object& object, const std::vector<uint8_t>& source)
{
    return ReadBytesWith(source, [&object](StreamedBinaryRead& transfer) { object.TransferRead(transfer); });
}
