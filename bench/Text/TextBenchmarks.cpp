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
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

// Caching 500 distinct glyphs at size 32 in a dynamic font (render with FreeType, place in the
// packer) beside rendering the same glyphs with FreeType alone; and one frame of lookups of 100
// cached text layouts.
namespace
{
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kGlyphCount = 500;
constexpr int kGlyphSize = 32;
constexpr int kTextCount = 100;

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
        for (int i = 0; i < 4; ++i)
            font->GrowCachedTexture(kGlyphSize);
    }
    ~BenchFont()
    {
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
    for (uint32_t code = 0x21; codes.size() < kGlyphCount && code < 0x3000; ++code)
    {
        if (FT_Get_Char_Index(face, code) != 0)
            codes.push_back(code);
    }
    return codes;
}

void BM_CacheGlyphsInFontTexture(benchmark::State& state)
{
    BenchFont bench;
    FT_FaceRec_* face = nullptr;
    bench.font->GetFaceMap().Find(FontFaceKey{"DejaVu Sans", 0}, face);
    const std::vector<uint32_t> codes = GlyphCodes(face);
    for (auto _ : state)
    {
        bench.font->ResetCachedTexture();
        for (const uint32_t code : codes)
        {
            if (!bench.font->AddCharacterToTexture(static_cast<int>(code), kGlyphSize, 0))
                state.SkipWithError("the glyphs did not fit");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(codes.size()));
}
BENCHMARK(BM_CacheGlyphsInFontTexture)->Unit(benchmark::kMillisecond);

void BM_RawFreeTypeRendering(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    const std::vector<uint8_t> bytes = ReadFile(kFontPath);
    FT_Face face = nullptr;
    FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    const std::vector<uint32_t> codes = GlyphCodes(face);
    FT_Set_Char_Size(face, 0, kGlyphSize * 64, 72, 72);
    for (auto _ : state)
    {
        for (const uint32_t code : codes)
        {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_HINTING);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(codes.size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_RawFreeTypeRendering)->Unit(benchmark::kMillisecond);

void BM_LookUpCachedLayouts(benchmark::State& state)
{
    BenchFont bench;
    TimeManager* const time =
        static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerPtrInContext(kTimeManagerSlot, time);
    std::vector<UTF16String> texts;
    for (int i = 0; i < kTextCount; ++i)
        texts.emplace_back(("Score " + std::to_string(i * 37) + " of the level").c_str());
    TextLayoutSettings settings;
    settings.fontID = bench.font->GetInstanceID();
    for (const UTF16String& text : texts)
        TextMeshGenerator::Get(text, settings);
    for (auto _ : state)
    {
        for (const UTF16String& text : texts)
            benchmark::DoNotOptimize(TextMeshGenerator::Get(text, settings));
        time->Update();
        TextMeshGenerator::ExpireUnused();
    }
    state.SetItemsProcessed(state.iterations() * kTextCount);
    TextMeshGenerator::Flush();
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DestroyAndDeleteObject(time);
}
BENCHMARK(BM_LookUpCachedLayouts);
}
