/*
 * Measures the shader text scanner and the full parser in bytes, tokens and texts per second, with
 * a line feed count over the same bytes as the floor. The texts are loaded or generated once, on
 * first use and before timing, and the benchmark argument chooses between the two sets. The scan
 * benchmark drives the scanner directly and so fills in the shared parse context itself, while the
 * parse benchmark hands text, renderer and error list to one call.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/Parser/ShaderGrammar.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Shaders/Parser/ShaderScanner.h"
#include "Runtime/Threads/Thread.h"
#include "bench/Support/EngineMemory.h"

// ShaderScript text: tokens per second through the scanner and whole parses per second, over the
// engine's shader texts and one large generated shader, against a plain loop over the same bytes
// that counts line feeds (the floor).
namespace
{
const int kGLES2Renderer = 8;

// Reads the .shader files lying directly in each folder of a colon-separated list; subfolders are
// not entered. Files come in the order the directory yields them, which the standard leaves open.
std::vector<std::string> EngineShaderTexts()
{
    std::vector<std::string> texts;
    std::stringstream folders(TAMSO_SHADER_TEXT_FOLDERS);
    for (std::string folder; std::getline(folders, folder, ':');)
    {
        // Without this check the iterator below would throw on a folder that does not exist.
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.path().extension() != ".shader")
                continue;
            // Binary mode keeps line endings as they are on disk, so byte counts match the files.
            std::ifstream file(entry.path(), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    return texts;
}

// A shader of many subshaders, each with fixed-function passes and a program of several
// variants of about 2 KB of program text.
std::vector<std::string> GeneratedShaderText()
{
    // 64 lines of 51 or 52 bytes make 3,318 bytes. With 64 subshaders of 4 variants the text goes
    // in 256 times, about 850 KB, so program strings outweigh the rest of the generated shader.
    std::string program;
    for (int line = 0; line < 64; ++line)
        program += "uniform highp vec4 _Param" + std::to_string(line) + "; // padding the program\n";
    std::string text = "Shader \"Generated/Large\" {\nProperties {\n";
    for (int i = 0; i < 32; ++i)
    {
        const std::string index = std::to_string(i);
        text += "  _Color" + index + " (\"Colour " + index + "\", Color) = (1, 0.5, 0.25, 1)\n";
        text += "  _Tex" + index + " (\"Texture " + index + "\", 2D) = \"white\" { TexGen SphereMap }\n";
        text += "  _Range" + index + " (\"Range " + index + "\", Range(0, 10)) = 5\n";
    }
    text += "}\n";
    for (int sub = 0; sub < 64; ++sub)
    {
        text += "SubShader {\n  Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" }\n  LOD " +
                std::to_string(100 + sub) + "\n";
        text += "  Pass {\n    Name \"BASE\"\n    Blend SrcAlpha OneMinusSrcAlpha\n    ZWrite Off Cull Back\n"
                "    Material { Diffuse [_Color0] Ambient (0.2, 0.2, 0.2, 1) Shininess 0.5 }\n"
                "    Lighting On\n"
                "    SetTexture [_Tex0] { constantColor [_Color1] combine texture * primary Double, texture * constant }\n"
                "    SetTexture [_Tex1] { combine previous lerp(texture) constant }\n  }\n";
        text += "  Pass {\n    Tags { \"LightMode\" = \"ForwardBase\" }\n    Program \"vp\" {\n";
        // The variants are identical, keywords included; the counter just repeats the block.
        for (int variant = 0; variant < 4; ++variant)
        {
            text += "      SubProgram \"gles \" {\n        Keywords { \"DIRECTIONAL\" \"SHADOWS_OFF\" }\n"
                    "        Bind \"vertex\" Vertex\n        Matrix 0 [glstate_matrix_mvp]\n        Vector 4 [_Color0]\n"
                    "\"!!GLES\n" + program + "\"\n      }\n";
        }
        text += "    }\n  }\n}\n";
    }
    text += "Fallback \"VertexLit\"\n}\n";
    // A list of one, so that the benchmarks can loop over either set in the same way.
    return {text};
}

// Both sets are built on the first call, whichever is asked for. The references stay valid for the
// whole run, and callers fetch them before their timed loop.
const std::vector<std::string>& Texts(bool generated)
{
    static const std::vector<std::string> own = EngineShaderTexts();
    static const std::vector<std::string> large = GeneratedShaderText();
    return generated ? large : own;
}

int64_t TotalBytes(const std::vector<std::string>& texts)
{
    int64_t bytes = 0;
    for (const std::string& text : texts)
        bytes += static_cast<int64_t>(text.size());
    return bytes;
}

void BM_CountLineFeeds(benchmark::State& state)
{
    const std::vector<std::string>& texts = Texts(state.range(0) != 0);
    for (auto _ : state)
    {
        int64_t lines = 0;
        for (const std::string& text : texts)
            lines += std::count(text.begin(), text.end(), '\n');
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(texts));
}

// Counts tokens by calling the scanner until it returns 0 at the end of a text. The shared context
// points at this function's own error list and string allocator, so both must be set before the
// first scan and cleared before the function returns.
void BM_ScanTokens(benchmark::State& state)
{
    StartEngineMemory();
    const std::vector<std::string>& texts = Texts(state.range(0) != 0);
    ShaderErrors errors;
    StackAllocator strings(0x8000, "ALLOC_TEMP_STRINGS");
    ShaderScript::ShaderParseContext& context = ShaderScript::GetShaderParseContext();
    context.errors = &errors;
    context.strings = &strings;
    int64_t tokens = 0;
    for (auto _ : state)
    {
        for (const std::string& text : texts)
        {
            BeginShaderScan(text.data(), text.size());
            for (int token = NextShaderToken(); token != 0; token = NextShaderToken())
            {
                ++tokens;
                // These three kinds come with a string taken from the context's allocator. Giving
                // each back before the next token is scanned keeps the 32 KB stack from filling up
                // over a long text.
                if (token == IDENTIFIER || token == STRING || token == BRACKETNAME)
                    ReleaseShaderTokenString(GetShaderTokenValue().string);
            }
            EndShaderScan();
        }
    }
    // The two objects die with this function, while the context outlives it.
    context.errors = nullptr;
    context.strings = nullptr;
    // The token count has already grown over all iterations, so unlike the bytes it is not
    // multiplied by them.
    state.SetItemsProcessed(tokens);
    state.SetBytesProcessed(state.iterations() * TotalBytes(texts));
}

void BM_ParseShaderText(benchmark::State& state)
{
    StartEngineMemory();
    const std::vector<std::string>& texts = Texts(state.range(0) != 0);
    ShaderErrors errors;
    for (auto _ : state)
    {
        for (const std::string& text : texts)
        {
            // The result goes out of scope inside the loop, so taking the parsed shader down is
            // timed along with building it.
            ShaderScript::ParserOwned<ShaderScript::ParserShader> shader = ShaderScript::ParseShaderText(text.data(), text.size(), kGLES2Renderer, errors);
            // One failed text ends the benchmark with an error, before a rate is set, as a parse
            // that stops early would look faster than it is.
            if (shader == nullptr)
            {
                state.SkipWithError("a shader text did not parse");
                return;
            }
        }
    }
    // An item here is one whole text: the generated set counts one per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
    state.SetBytesProcessed(state.iterations() * TotalBytes(texts));
}
}

// Argument 0: the engine's shader texts; 1: the large generated shader.
BENCHMARK(BM_CountLineFeeds)->Arg(0)->Arg(1);
BENCHMARK(BM_ScanTokens)->Arg(0)->Arg(1);
BENCHMARK(BM_ParseShaderText)->Arg(0)->Arg(1);
