// Feeds arbitrary bytes as one whole packed web stream (either signature) through a web stream in
// memory, then reads every listed member. An LZMA body declaring more than 64 MiB is skipped: the
// decoder's dictionary is sized by it.
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Streaming/CompressedFileStream.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
constexpr uint32_t kLargestDeclaredSize = 64u << 20;

bool DeclaresTooMuch(const uint8_t* data, size_t size)
{
    WebStreamHeader header;
    if (ParseWebStreamHeader(header, data, data + size) != kWebStreamHeaderParsed || !header.compressed)
        return false;
    const uint8_t* body = data + header.headerSize;
    if (size - header.headerSize < CompressedFileStream::kLzmaHeaderSize)
        return false;
    const uint32_t declared = uint32_t(body[5]) | (uint32_t(body[6]) << 8) | (uint32_t(body[7]) << 16) | (uint32_t(body[8]) << 24);
    return declared > kLargestDeclaredSize;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (DeclaresTooMuch(data, size))
        return 0;
    WebStream* stream = WebStream::Create(nullptr, 0, 0);
    stream->AppendData(data, size, true);
    stream->WaitUntilDecoded();
    stream->IsDone();
    stream->GetProgress();
    if (FileStream* files = stream->GetFileStream())
    {
        const Mutex::AutoLock lock(files->GetMutex());
        uint32_t sum = 0;
        for (const FileStreamEntry& entry : files->GetEntries())
        {
            if (entry.blocks != nullptr)
                entry.blocks->VisitRange(entry.start, entry.end, [&sum](const uint8_t* bytes, uint32_t count) {
                    sum += bytes[0] + bytes[count - 1];
                });
        }
        if (sum == 0xFFFFFFFFu)
            __builtin_trap();
        // The decoder has ended: the check runs over what was listed.
        files->SetExpectedCRC(1);
        files->CheckCRC();
    }
    stream->Release();
    return 0;
}
