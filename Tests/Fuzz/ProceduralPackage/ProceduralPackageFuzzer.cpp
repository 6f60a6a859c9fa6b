// The procedural kit's two formats on arbitrary bytes: the first byte picks a package (even) or
// a linked blob (odd). Whatever is accepted writes back to bytes that read again to the same
// record; damaged bytes are refused, never crashing or reading outside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/ProceduralKit/KitBlob.h"
#include "Platform/ProceduralKit/KitPackage.h"

namespace
{
template<class Record>
void RoundTrip(const uint8_t* data, size_t size, bool (*read)(const uint8_t*, size_t, Record&),
               std::vector<uint8_t> (*write)(const Record&))
{
    Record record;
    if (!read(data, size, record))
        return;
    const std::vector<uint8_t> written = write(record);
    Record again;
    if (!read(written.data(), written.size(), again) || write(again) != written)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0)
        RoundTrip<ProceduralKit::Package>(data + 1, size - 1, &ProceduralKit::ReadPackage, &ProceduralKit::WritePackage);
    else
        RoundTrip<ProceduralKit::Blob>(data + 1, size - 1, &ProceduralKit::ReadBlob, &ProceduralKit::WriteBlob);
    return 0;
}
