// The YUV4MPEG2 movie reader on arbitrary bytes, read from a file as the movie player reads it:
// whatever it opens has a picture size and hands out its frames as BGRA; it must never crash,
// read outside the file or allocate beyond what the file's frames hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/Media/Y4MReader.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
// The most frames converted per input: a long movie of tiny frames is cut short.
constexpr int kMostFrames = 64;

const std::string& MoviePath()
{
    static const std::string path = [] {
        SilenceConsole();
        char folder[] = "/tmp/tamso-fuzz-y4m-XXXXXX";
        return std::string(mkdtemp(folder)) + "/movie.y4m";
    }();
    return path;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = MoviePath();
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Y4MReader reader;
    if (!reader.Open(path))
        return 0;
    const Y4MHeader& header = reader.Header();
    if (header.width <= 0 || header.height <= 0)
        std::abort();
    for (int frame = 0; frame < reader.FrameCount() && frame < kMostFrames; ++frame)
    {
        const PixelBufferRef pixels = reader.ReadFrame(frame);
        if (pixels != nullptr && (pixels->Width() != header.width || pixels->Height() != header.height))
            std::abort();
    }
    reader.ReadFrame(reader.FrameCount());
    return 0;
}
