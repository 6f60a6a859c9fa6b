/*
 * Measures the dynamic font's glyph cache against bare FreeType, and the cost of looking up text
 * layouts that are already cached. BenchFont supplies an engine font with its texture, while
 * RawFreeType opens the same font file separately and also chooses the glyph codes that both sides
 * render. The glyph benchmark alternates the two within each iteration, so both are timed under
 * the same conditions. The layout benchmark fills the cache first and then repeats one frame of
 * lookups, a time step and an expiry pass.
 */
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "bench/Support/ThreadTime.h"

// Caching 500 distinct glyphs at size 32 in a dynamic font (render with FreeType, place in the
// packer) beside rendering the same glyphs with FreeType alone, in turn in one run and alone; and
// one frame of lookups of 100 cached text layouts.
namespace
{
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kGlyphCount = 500;
constexpr int kGlyphSize = 32;
constexpr int kTextCount = 100;

// Reads the file as raw bytes. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void StartObjectModel()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        RegisterSceneClasses();
        RegisterTextureAndLightmapClasses();
        RegisterMeshClass();
        RegisterTimeManagerClass();
        RegisterFontClass();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        return true;
    }();
    (void)started;
}

// A dynamic font of the free sans face with a texture large enough for every glyph.
struct BenchFont
{
    // The object model must be up before the first Produce. The font then gets its data, size and
    // texture before its face is loaded from memory.
    BenchFont()
    {
        StartObjectModel();
        // No device here: the texture may take the largest font texture.
        GetGraphicsCaps().maxTextureSize = 4096;
        texture = static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        font = static_cast<Font*>(Object::Produce(ClassID(Font), 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        bytes = ReadFile(kFontPath);
        font->SetConvertCase(Font::kDynamicFont);
        font->SetFontData(bytes.data(), bytes.size());
        font->SetFontSize(kGlyphSize);
        font->SetTexture(texture);
        font->SetFontNames({"DejaVu Sans"});
        font->LoadFaceFromMemory();
        // The texture is grown here, before any timing starts.
        for (int i = 0; i < 4; ++i)
            font->GrowCachedTexture(kGlyphSize);
    }
    ~BenchFont()
    {
        // The font goes before the texture it was given. The bytes are a member, so they are freed
        // only after both.
        DestroyAndDeleteObject(font);
        DestroyAndDeleteObject(texture);
    }

    std::vector<uint8_t> bytes;
    Texture2D* texture = nullptr;
    Font* font = nullptr;
};

// The first 500 codes from '!' on that the face has.
std::vector<uint32_t> GlyphCodes(FT_Face face)
{
    std::vector<uint32_t> codes;
    // Stops at 500 codes or at 0x3000, whichever comes first, so the list can be shorter than
    // kGlyphCount. FreeType returns glyph index 0 for a character the face lacks.
    for (uint32_t code = 0x21; codes.size() < kGlyphCount && code < 0x3000; ++code)
    {
        if (FT_Get_Char_Index(face, code) != 0)
            codes.push_back(code);
    }
    return codes;
}

// The same glyphs rendered by FreeType alone, from a face of its own.
class RawFreeType
{
public:
    RawFreeType() : m_Bytes(ReadFile(kFontPath))
    {
        FT_Init_FreeType(&m_Library);
        // FreeType does not copy this buffer, so m_Bytes has to stay alive and unchanged until
        // FT_Done_Face.
        FT_New_Memory_Face(m_Library, m_Bytes.data(), static_cast<FT_Long>(m_Bytes.size()), 0, &m_Face);
        m_Codes = GlyphCodes(m_Face);
        // Sizes are in 1/64 point, so 32 is passed as 2048. At 72 dpi a point is a pixel, which
        // gives 32 pixels per em. The width of 0 means the same as the height.
        FT_Set_Char_Size(m_Face, 0, kGlyphSize * 64, 72, 72);
    }
    ~RawFreeType()
    {
        // The face belongs to the library, so it is released first.
        FT_Done_Face(m_Face);
        FT_Done_FreeType(m_Library);
    }
    // A copy would release the same FreeType handles a second time.
    RawFreeType(const RawFreeType&) = delete;
    RawFreeType& operator=(const RawFreeType&) = delete;

    const std::vector<uint32_t>& GetCodes() const { return m_Codes; }
    void RenderAll()
    {
        for (const uint32_t code : m_Codes)
        {
            // Each load reuses the face's single glyph slot, so a bitmap lasts only until the next
            // code.
            FT_Load_Glyph(m_Face, FT_Get_Char_Index(m_Face, code), FT_LOAD_NO_HINTING);
            FT_Render_Glyph(m_Face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(m_Face->glyph->bitmap.buffer);
        }
    }

private:
    std::vector<uint8_t> m_Bytes;
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    std::vector<uint32_t> m_Codes;
};

// The benchmark's time is the font's; the raw renderer's passes, one after each of the font's on
// the same glyphs, give their own time and the ratio counters.
void BM_CacheGlyphsInFontTexture(benchmark::State& state)
{
    BenchFont bench;
    RawFreeType raw;
    const std::vector<uint32_t>& codes = raw.GetCodes();
    double cached = 0.0;
    double rendered = 0.0;
    for (auto _ : state)
    {
        double start = ThreadSeconds();
        // Empties the cache so that every iteration renders and places all the glyphs again. The
        // reset is inside the timed span.
        bench.font->ResetCachedTexture();
        for (const uint32_t code : codes)
        {
            if (!bench.font->AddCharacterToTexture(static_cast<int>(code), kGlyphSize, kFontStyleNormal))
                state.SkipWithError("the glyphs did not fit");
        }
        const double seconds = ThreadSeconds() - start;
        // Only the font's share is reported as the iteration's time. The raw pass below is added
        // up separately for the counters.
        state.SetIterationTime(seconds);
        cached += seconds;
        start = ThreadSeconds();
        raw.RenderAll();
        rendered += ThreadSeconds() - start;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(codes.size()));
    const double iterations = static_cast<double>(state.iterations());
    // 0.5 seconds over 100 iterations gives 5 ms. The ratio below is 1.2 when the font takes 0.6
    // seconds against 0.5; both guards avoid dividing by zero.
    state.counters["raw_freetype_ms"] = iterations > 0.0 ? rendered / iterations * 1e3 : 0.0;
    state.counters["over_raw_freetype"] = rendered > 0.0 ? cached / rendered : 0.0;
}
// UseManualTime makes the library use the values given to SetIterationTime.
BENCHMARK(BM_CacheGlyphsInFontTexture)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RawFreeTypeRendering(benchmark::State& state)
{
    RawFreeType raw;
    for (auto _ : state)
        raw.RenderAll();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(raw.GetCodes().size()));
}
BENCHMARK(BM_RawFreeTypeRendering)->Unit(benchmark::kMillisecond);

void BM_LookUpCachedLayouts(benchmark::State& state)
{
    BenchFont bench;
    TimeManager* const time =
        static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
    // The time manager stays in its slot from before the first lookup until after the flush.
    SetManagerPtrInContext(kTimeManagerSlot, time);
    std::vector<UTF16String> texts;
    for (int i = 0; i < kTextCount; ++i)
        texts.emplace_back(("Score " + std::to_string(i * 37) + " of the level").c_str());
    TextLayoutSettings settings;
    settings.fontID = bench.font->GetInstanceID();
    // Builds each layout once, so the timed lookups find them cached.
    for (const UTF16String& text : texts)
        TextMeshGenerator::Get(text, settings);
    for (auto _ : state)
    {
        for (const UTF16String& text : texts)
            benchmark::DoNotOptimize(TextMeshGenerator::Get(text, settings));
        // Ends the simulated frame: time moves on, then unused layouts are expired. All 100 texts
        // were looked up just before.
        time->Update();
        TextMeshGenerator::ExpireUnused();
    }
    state.SetItemsProcessed(state.iterations() * kTextCount);
    // The cached layouts are dropped while the font and the time manager still exist.
    TextMeshGenerator::Flush();
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DestroyAndDeleteObject(time);
}
BENCHMARK(BM_LookUpCachedLayouts);
}
