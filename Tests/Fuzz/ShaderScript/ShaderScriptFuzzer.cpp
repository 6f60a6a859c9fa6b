// Arbitrary bytes as shader text through the scanner and the grammar: no crash, no leak, and
// whatever a parse does, it ends with every token string given back and the parse context empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"

namespace
{
const int kGLES2Renderer = 8;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShaderErrors errors;
    {
        ShaderScript::ShaderTextParse parse(reinterpret_cast<const char*>(data), size, kGLES2Renderer, errors);
        const int result = parse.Run();
        if (result < 0 || result > 2 || parse.GetStringAllocator().GetAllocatedMemorySize() != 0)
            std::abort();
        // A failed parse says why (as a warning only when a "#warning" said the same at that line).
        if (result != 0 && errors.IsEmpty())
            std::abort();
    }
    const ShaderScript::ShaderParseContext& context = ShaderScript::GetShaderParseContext();
    if (!context.states.empty() || context.shader != nullptr || context.errors != nullptr || context.strings != nullptr)
        std::abort();
    for (const auto& program : context.programs)
    {
        if (program != nullptr)
            std::abort();
    }
    return 0;
}
