// The occlusion data reader on arbitrary bytes: it must never crash, and whatever it accepts
// must write back to exactly those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    return 0;
}

// Rebuilds a description through the public getters alone and writes it, so a value that loading
// or a getter changes shows up as a difference from the input. Refused input ends the run early
// without a check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OcclusionDataPtr loaded = OcclusionData::Load(data, size);
    if (loaded == nullptr)
        return 0;
    OcclusionDataDesc desc;
    for (int i = 0; i < loaded->GetObjectCount(); ++i)
    {
        desc.objectUserIDs.push_back(loaded->GetObjectUserID(i));
        desc.objectBoxes.push_back(loaded->GetObjectBox(i));
    }
    for (int i = 0; i < loaded->GetPortalCount(); ++i)
        desc.portalUserIDs.push_back(loaded->GetPortalUserID(i));
    for (int i = 0; i < loaded->GetCellCount(); ++i)
        desc.cellBoxes.push_back(loaded->GetCellBox(i));
    // Object cells and portal shapes are copied only when there are cells; otherwise both lists
    // stay empty in the description.
    if (loaded->GetCellCount() > 0)
    {
        for (int i = 0; i < loaded->GetObjectCount(); ++i)
            desc.objectCells.push_back(loaded->GetObjectCell(i));
        for (int i = 0; i < loaded->GetPortalCount(); ++i)
            desc.portalShapes.push_back(loaded->GetPortalShape(i));
    }
    // The format flag is carried over because the output is compared with the input's own bytes,
    // whichever format they came in.
    desc.deprecated = loaded->IsDeprecatedFormat();
    dynamic_array<uint8_t> written(kMemTempAlloc);
    OcclusionData::Write(desc, written);
    // Sizes are compared first, so memcmp never runs past the shorter buffer, and extra trailing
    // input that was accepted also counts as a mismatch.
    if (written.size() != size || std::memcmp(written.data(), data, size) != 0)
        std::abort();
    loaded.reset();
    return 0;
}
