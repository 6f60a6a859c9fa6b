#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/FontPacking.h"
#include "Runtime/Text/RichText.h"
#include "Runtime/Text/TextEnums.h"
#include "Runtime/Utilities/dynamic_array.h"

class Texture;
class Texture2D;
namespace Tamso
{
class Material;
}

// One character record of a font: where its glyph lies in the texture and where its quad lies
// relative to the pen.
struct CharacterInfo
{
    uint32_t index = 0;  // character code after case conversion, minus the ASCII start offset
    Rectf uv;            // texture rectangle, 0..1
    Rectf vert;          // quad in pixels: x right, y up, negative height going down
    float width = 0.0F;  // advance in pixels
    int size = 0;        // 0 = the font's size
    int style = 0;       // a FontStyle, kept as the int the lookup orders by and the record stores
    mutable int lastUsedFrame = 0;  // stamped by lookups
    bool flipped = false;  // stored rotated by 90 degrees

    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The asset every text renderer draws with (class 128). A bitmap font has a texture and a stored
// table of character records; a dynamic font (convert case -2) renders glyphs on demand with
// FreeType from its stored font file or the system fonts, per size and style, into one alpha
// texture it owns (FontTexture.cpp). Main thread only.
class Font : public NamedObject
{
    TAMSO_OBJECT_CLASS(Font, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum ConvertCase
    {
        kDynamicFont = -2,
        kNoCaseConversion = 0,
        kUpperCase = 1,
        kLowerCase = 2
    };
    typedef std::pair<uint16_t, uint16_t> KerningPair;
    // Ordered by the full codes, first then second.
    typedef std::map<KerningPair, float, std::less<KerningPair>, stl_allocator<std::pair<const KerningPair, float>, kMemFont>>
        KerningValues;
    typedef std::vector<CharacterInfo, stl_allocator<CharacterInfo, kMemFont>> CharacterInfos;
    typedef std::vector<PPtr<Font>, stl_allocator<PPtr<Font>, kMemFont>> FallbackFonts;

    Font(MemLabelId label, ObjectCreationMode mode);
    ~Font() override;

    // The class callbacks: the FreeType library and the face tables.
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    // ---- Character queries ----
    int ConvertToCharacterIndex(int code) const;
    // Zero rectangles and not flipped for a missing character.
    void GetCharacterRenderInfo(int code, int size, FontStyle style, Rectf& vert, Rectf& uv, bool& flipped) const;
    // Stamps the record's last-used frame; an ASCII slot counts only with a width.
    bool HasCharacterInTexture(int code, int size, FontStyle style) const;
    bool HasCharacter(int code) const;
    float GetCharacterWidth(int code, int size = 0, FontStyle style = kFontStyleNormal) const;
    float GetLineSpacing(int size = 0) const;
    // The kerning offset of the pair at the font's size; false when the table lacks it.
    bool GetKerning(int first, int second, float& offset) const;

    // ---- Dynamic fonts ----
    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    void SetFontNames(const FontNameList& names);
    // Makes every character of the text present in the texture; false when they cannot all fit.
    bool CacheFontForText(const char16_t* text, int length, int size = 0, FontStyle style = kFontStyleNormal,
                          const dynamic_array<TextFormatChange>* formats = nullptr);
    // Drops every cached character and starts an empty texture (FontTexture.cpp).
    bool ResetCachedTexture();
    void GrowCachedTexture(int largestSize);
    bool AddCharacterToTexture(int code, int size, FontStyle style);
    // Opens m_FontData as the font's embedded face.
    void LoadFaceFromMemory();
    // The shape of a rendered glyph's coverage and where it lies relative to the pen.
    struct RenderedGlyph
    {
        int width = 0;   // pixels
        int height = 0;  // pixels
        int pitch = 0;   // bytes from one row of the coverage to the next
        Rectf vert{0.0F, 0.0F, 0.0F, 0.0F};  // quad in pixels: x right, y up, negative height going down
        float advance = 0.0F;                // pixels
    };
    // The 8-bit coverage of one glyph, or null; the bytes stay valid until the next call. The
    // glyph record is filled in either way, all zero when the character has no face.
    const uint8_t* RenderGlyph(int code, int size, FontStyle style, RenderedGlyph& rendered);
    // Rebuilds the lookup tables from m_CharacterRects.
    void CacheRects();
    // Every TextMesh builds its mesh again.
    static void RefreshAllTextMeshes();

    // ---- Fields ----
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    float GetKerningMultiplier() const { return m_Kerning; }
    void SetKerningMultiplier(float kerning) { m_Kerning = kerning; }
    float GetLineSpacingValue() const { return m_LineSpacing; }
    void SetLineSpacingValue(float spacing) { m_LineSpacing = spacing; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    // The material a renderer without one draws the font with, or null.
    Tamso::Material* GetMaterial() const;
    void SetMaterial(Tamso::Material* material);
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureInstanceID() const { return m_Texture.GetInstanceID(); }
    const CharacterInfos& GetCharacterRects() const { return m_CharacterRects; }
    // Replaces the records (with their sizes and styles) and rebuilds the tables.
    void SetCharacterRects(const CharacterInfos& rects);
    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    void SetKerningValues(const KerningValues& values) { m_KerningValues = values; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    const dynamic_array<char>& GetFontData() const { return m_FontData; }
    void SetFontData(const uint8_t* bytes, size_t size);
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    unsigned GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(unsigned style) { m_DefaultStyle = style; }
    const FontNameList& GetFontNames() const { return m_FontNames; }
    const FallbackFonts& GetFallbackFonts() const { return m_FallbackFonts; }
    void SetFallbackFonts(const FallbackFonts& fonts) { m_FallbackFonts = fonts; }
    FontRenderingMode GetFontRenderingMode() const { return static_cast<FontRenderingMode>(m_FontRenderingMode); }
    void SetFontRenderingMode(FontRenderingMode mode) { m_FontRenderingMode = mode; }
    FontFaceMap& GetFaceMap() { return m_FaceMap; }

    // ---- Texture state of a dynamic font ----
    int GetTexWidth() const { return m_TexWidth; }
    int GetTexHeight() const { return m_TexHeight; }
    int GetCellSize() const { return m_Packer.GetCellSize(); }
    int GetPage() const { return m_Packer.GetPage(); }
    const FontGlyphPacker& GetPacker() const { return m_Packer; }
    // The smaller of the device's maximum texture size and 4096.
    static int GetMaxTextureSize();

private:
    // Damaged data at the load: a case conversion that is none of the four is replaced with a
    // warning; a static font that has neither characters nor a texture is reported. Each message
    // names the font and its file.
    void CheckStoredFields();
    // The record of a lookup, or null; a missing ASCII slot is returned with width 0.
    const CharacterInfo* FindCharacter(int code, int size, FontStyle style) const;
    void AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, int code, bool flipped, int size,
                          FontStyle style);
    void InsertIntoTables(const CharacterInfo& info);
    // The cached characters stamped with the current frame.
    void CollectCharactersUsedThisFrame(dynamic_array<char16_t>& codes, dynamic_array<int>& sizes,
                                        dynamic_array<int>& styles) const;
    void ConvertOldPixelScale();
    void InvokeRebuildCallback();
    // Writes a block of texels (pitch x rows bytes at x, y) when it lies inside the texture.
    void UploadTexels(Texture2D& texture, const uint8_t* bytes, int x, int y, int width, int height);
    // The face and glyph index of the character by the whole search: the font's names, its
    // fallbacks, the system and default fallback faces, then the built-in font's; null when none
    // has it. Kept out of line: most glyphs are found in the font's own face first.
    [[gnu::noinline]] FT_FaceRec_* SearchGlyphFace(uint32_t character, FontStyle style, uint32_t& glyph);
    // Lays the glyph's coverage out as packed rows, turned when flipped, and writes it to the
    // texture at the texel position; out of line, since a font without a device never runs it.
    [[gnu::noinline]] void UploadGlyph(Texture2D& texture, const uint8_t* bitmap, int sourceWidth, int sourceHeight,
                                       int pitch, bool flipped, int x, int y);

    int m_AsciiStartOffset = 0;
    float m_Kerning = 1.0F;
    float m_LineSpacing = 0.1F;
    int m_CharacterSpacing = 1;
    int m_CharacterPadding = 0;
    int m_ConvertCase = kNoCaseConversion;
    PPtr<Tamso::Material> m_DefaultMaterial;
    CharacterInfos m_CharacterRects;
    PPtr<Texture> m_Texture;
    KerningValues m_KerningValues;
    float m_PixelScale = 0.1F;
    dynamic_array<char> m_FontData{kMemFont};
    int m_FontSize = 0;
    float m_Ascent = 0.0F;
    unsigned m_DefaultStyle = 0;
    FontNameList m_FontNames;
    FallbackFonts m_FallbackFonts;
    int m_FontRenderingMode = kFontRenderingUnhinted;

    // Lookup tables: 256 ASCII slots (index at most 255, size and style 0) and the rest sorted.
    dynamic_array<CharacterInfo> m_AsciiTable{kMemFont};
    CharacterInfos m_ExtraTable;

    int m_TexWidth = 256;
    int m_TexHeight = 256;
    FontGlyphPacker m_Packer;
    FontFaceMap m_FaceMap;
};

// Supplies the font class with its class callbacks.
void RegisterFontClass();

// The built-in "Arial.ttf" font among the built-in resources, or null.
Font* GetBuiltinFont();
