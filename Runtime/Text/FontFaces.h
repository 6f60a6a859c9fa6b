#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Text/TextEnums.h"
#include "Runtime/Utilities/EngineString.h"

struct FT_Bitmap_;
struct FT_FaceRec_;
struct FT_LibraryRec_;

// The FreeType faces that dynamic fonts draw their glyphs from: the process-wide library, the
// faces a font has opened by family and style, the system font table and the names searched
// when a font's own families lack a character.

typedef LabelledString<kMemFont> FontString;

struct FontFaceKey
{
    FontString family;
    int style = 0;

    bool operator<(const FontFaceKey& other) const
    {
        const int byName = family.compare(other.family);
        return byName != 0 ? byName < 0 : style < other.style;
    }
};

// The faces one font has opened; a key may map to no face after a failed open. Closing the map
// closes its faces.
class FontFaceMap
{
public:
    FontFaceMap() = default;
    FontFaceMap(const FontFaceMap&) = delete;
    FontFaceMap& operator=(const FontFaceMap&) = delete;
    ~FontFaceMap() { Clear(); }

    // Whether the key was ever stored; face gets what it maps to.
    bool Find(const FontFaceKey& key, FT_FaceRec_*& face) const { return Find(key.family, key.style, face); }
    // The same without a key to build: a font asks for the same face glyph after glyph, so the
    // last entry found is tried first, inline; the map is searched out of line.
    bool Find(const FontString& family, int style, FT_FaceRec_*& face) const
    {
        if (m_LastFound == nullptr || m_LastFound->first.style != style || m_LastFound->first.family != family)
            return FindAndRemember(family, style, face);
        face = m_LastFound->second;
        return true;
    }
    // Stores the face under the key, closing a face stored there before.
    void Insert(const FontFaceKey& key, FT_FaceRec_* face);
    void Clear();
    bool IsEmpty() const { return m_Faces.empty(); }

private:
    typedef std::pair<const FontFaceKey, FT_FaceRec_*> Entry;
    // Searches the map and remembers the entry found.
    bool FindAndRemember(const FontString& family, int style, FT_FaceRec_*& face) const;
    std::map<FontFaceKey, FT_FaceRec_*, std::less<FontFaceKey>, stl_allocator<Entry, kMemFont>> m_Faces;
    mutable const Entry* m_LastFound = nullptr;  // null after a change
};

typedef std::vector<const FontFaceMap*, stl_allocator<const FontFaceMap*, kMemFont>> FontFaceMapList;
typedef std::vector<FontString, stl_allocator<FontString, kMemFont>> FontNameList;

// The library, from the font class's initialize callback to its cleanup; "Could not initialize
// FreeType" when it cannot be made.
void InitializeFontFaces();
void CleanupFontFaces();
FT_LibraryRec_* GetFreeTypeLibrary();

// The folders whose font files ("ttf", "ttc", "otf", "dfont", any case, in sub-folders too) make
// the system font table. By default the folders Debian's font packages install into; setting
// them drops a table already built.
void SetSystemFontFolders(const FontNameList& folders);
const FontNameList& GetSystemFontFolders();
// The names searched after a font's own ones, in order.
const FontNameList& GetDefaultFallbackFontNames();

// What a font file's base name tells without opening it.
struct KnownFontFile
{
    const char* baseName;
    const char* family;
    const char* styleName;
    int styleFlags;  // 1 italic, 2 bold
    int faceFlags;   // FreeType face flags
};
// The rows of the known-file table, in the order they are entered.
const KnownFontFile* GetKnownFontFiles(int& count);

// A face opened from memory or a file; null on failure.
FT_FaceRec_* OpenFontFace(const uint8_t* bytes, size_t size, int faceIndex = 0);
FT_FaceRec_* OpenFontFace(const char* path, int faceIndex);
void CloseFontFace(FT_FaceRec_* face);
// Style bits (1 bold, 2 italic) from a face's FreeType style flags.
int GetFaceStyleBits(const FT_FaceRec_* face);

// The face of the key: the font's own, a fallback font's, or one opened from the system font
// table into faceMap (a failed open is remembered there).
FT_FaceRec_* FindFontFace(FontFaceMap& faceMap, const FontFaceKey& key, const FontFaceMapList& fallbacks);
// A found face that has a glyph for the code; a styled key also tries the regular style. When
// given, glyph gets the face's index of that glyph.
FT_FaceRec_* FindFontFaceWithCharacter(FontFaceMap& faceMap, const FontFaceKey& key, const FontFaceMapList& fallbacks,
                                       uint32_t code, uint32_t* glyph = nullptr);
// The first of the names, then of the default fallback names, with a face for the code; glyph
// as above.
FT_FaceRec_* GetFaceForCharacter(FontFaceMap& faceMap, const FontNameList& names, const FontFaceMapList& fallbacks,
                                 int style, uint32_t code, uint32_t* glyph = nullptr);

// A glyph bitmap of another pixel mode as 8-bit coverage 0..255, rows aligned to 4 bytes, in the
// process-wide conversion bitmap (valid until the next conversion); null on failure.
const uint8_t* ConvertTo8BitCoverage(const FT_Bitmap_& source, int& pitch);

// How a font's glyphs are hinted and covered. Stored as int; any other number renders unhinted,
// with an error.
enum FontRenderingMode : int
{
    kFontRenderingUnhinted = 0,
    kFontRenderingHinted = 1,
    kFontRenderingHintedMonochrome = 2,  // pure 0/255 coverage
    kFontRenderingSystemDefault = 3      // unhinted
};

// Reports an unknown font rendering mode ("Unknown font rendering mode.") and gives the load flags
// it renders with.
[[gnu::cold]] int32_t GetFreeTypeLoadFlagsOfUnknownMode();

// FreeType load flags for a font rendering mode: FT_LOAD_NO_HINTING, FT_LOAD_DEFAULT and
// FT_LOAD_TARGET_MONO by value (FontFaces.cpp checks them against FreeType's), inline since a
// font asks for them glyph after glyph.
inline int32_t GetFreeTypeLoadFlags(FontRenderingMode mode)
{
    constexpr int32_t kNoHinting = 0x2;
    constexpr int32_t kDefault = 0x0;
    constexpr int32_t kTargetMono = 0x20000;
    switch (mode)
    {
    case kFontRenderingUnhinted:
    case kFontRenderingSystemDefault:
        return kNoHinting;
    case kFontRenderingHinted:
        return kDefault;
    case kFontRenderingHintedMonochrome:
        return kTargetMono;
    default:
        return GetFreeTypeLoadFlagsOfUnknownMode();
    }
}
