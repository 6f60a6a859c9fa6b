/*
 * Finds and opens the FreeType face that can draw a given character, and keeps the process-wide
 * FreeType state this needs. GetFaceForCharacter drives the search: for each name it asks the
 * font's own face map, then the fallback maps, then a table of system font files built on first
 * need; after the names it tries the default fallback names. A face opened from the system table
 * goes into the map being searched for, which closes it later. InitializeFontFaces has to run
 * first, since OpenFontFace returns null while there is no library. ChangeFaceStyleAndSize and
 * ConvertTo8BitCoverage then prepare a face for rendering and turn its bitmap into one byte per
 * pixel.
 */
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/FontFaceSize.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Where the face of a system family and style lives.
struct SystemFontEntry
{
    FontString path;
    int faceIndex = 0;
};

// What a font file's face tells of itself.
struct FontFileFaceInfo
{
    FontString family;
    FontString styleName;
    long styleFlags = 0;
    long faceFlags = 0;
};

typedef std::map<FontFaceKey, SystemFontEntry, std::less<FontFaceKey>,
                 stl_allocator<std::pair<const FontFaceKey, SystemFontEntry>, kMemFont>>
    SystemFontTable;
// Keyed by the file's base name without folder or extension, as GetFontFileFaceInfo looks it up by
// the path's stem.
typedef std::map<FontString, FontFileFaceInfo, std::less<FontString>,
                 stl_allocator<std::pair<const FontString, FontFileFaceInfo>, kMemFont>>
    KnownFontFileTable;

// Process-wide state of the faces, main thread only.
struct FontFaceState
{
    FT_Library library = nullptr;
    FontNameList folders{"/usr/share/fonts/truetype", "/usr/share/fonts/opentype"};
    FontNameList fallbackNames;
    KnownFontFileTable knownFiles;
    // Null until BuildSystemFontTable first runs, and built again after DropSystemFontTable.
    OwnedPtr<SystemFontTable, kMemFont> systemFonts;
    // Scratch bitmap that ConvertTo8BitCoverage reuses for each glyph; its buffer belongs to the
    // library and has to be released before it.
    FT_Bitmap conversion{};
    bool conversionInitialized = false;
};

FontFaceState& State()
{
    static FontFaceState state;
    return state;
}

// Ends the life of references handed out by BuildSystemFontTable; the next search for a system
// face scans the folders again.
void DropSystemFontTable()
{
    FontFaceState& state = State();
    DestroyOwned(state.systemFonts);
}

int StyleBitsFromFlags(long styleFlags)
{
    return ((styleFlags & FT_STYLE_FLAG_BOLD) != 0 ? kFontStyleBold : 0) |
           ((styleFlags & FT_STYLE_FLAG_ITALIC) != 0 ? kFontStyleItalic : 0);
}

// Filled on first use and again after InitializeFontFaces or CleanupFontFaces has cleared it. When
// two rows share a base name, emplace keeps the earlier one.
const KnownFontFileTable& KnownFiles()
{
    KnownFontFileTable& table = State().knownFiles;
    if (table.empty())
    {
        int count = 0;
        const KnownFontFile* const rows = GetKnownFontFiles(count);
        for (int i = 0; i < count; ++i)
            table.emplace(FontString(rows[i].baseName),
                          FontFileFaceInfo{rows[i].family, rows[i].styleName, rows[i].styleFlags, rows[i].faceFlags});
    }
    return table;
}

bool IsFontFile(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (extension.empty())
        return false;
    extension.erase(0, 1);
    // Lowers ASCII letters by hand, so the result does not depend on the locale: "ARIAL.TTF" gives
    // "ttf".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont";
}

// The font files of the folders, in sorted path order.
std::vector<FontString, stl_allocator<FontString, kMemFont>> ListSystemFontFiles()
{
    std::vector<FontString, stl_allocator<FontString, kMemFont>> files;
    for (const FontString& folder : State().folders)
    {
        std::error_code error;
        // The error_code overloads keep a missing or unreadable folder from throwing; the loop is
        // then skipped or ended and the next folder follows.
        std::filesystem::recursive_directory_iterator it(folder.c_str(), error), end;
        for (; !error && it != end; it.increment(error))
        {
            if (it->is_regular_file(error) && IsFontFile(it->path()))
                files.emplace_back(it->path().string().c_str());
        }
    }
    // Directory iteration has no defined order. BuildSystemFontTable lets the order decide between
    // competing files, so sorting makes its choice repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// The known-file row of the file's base name, else what the face itself says (count gets the
// file's number of faces). False for a face that cannot be opened or has no family name.
bool GetFontFileFaceInfo(const FontString& path, int faceIndex, FontFileFaceInfo& info, int& count)
{
    const std::filesystem::path file(path.c_str());
    const KnownFontFileTable& known = KnownFiles();
    const auto row = known.find(FontString(file.stem().string().c_str()));
    if (row != known.end())
    {
        // The file is not opened and count stays as the caller set it, so BuildSystemFontTable,
        // which starts with 1, takes face 0 alone from a known file.
        info = row->second;
        return true;
    }
    FT_Face face = OpenFontFace(path.c_str(), faceIndex);
    if (face == nullptr)
        return false;
    const bool named = face->family_name != nullptr;
    if (named)
    {
        // The names belong to the face, so they are copied before CloseFontFace frees it.
        info.family = face->family_name;
        info.styleName = face->style_name != nullptr ? face->style_name : "";
        info.styleFlags = face->style_flags;
        info.faceFlags = face->face_flags;
        count = static_cast<int>(face->num_faces);
    }
    CloseFontFace(face);
    return named;
}

// Indexes by the style bits, which needs bold to be 1 and italic 2; both together, 3, give "Bold
// Italic".
const char* CanonicalStyleName(int bits)
{
    static const char* const kNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
    return kNames[bits & 3];
}

SystemFontTable& BuildSystemFontTable()
{
    FontFaceState& state = State();
    if (state.systemFonts != nullptr)
        return *state.systemFonts;
    state.systemFonts = TAMSO_NEW_OWNED(SystemFontTable, kMemFont)();
    for (const FontString& path : ListSystemFontFiles())
    {
        // Starts at 1 so that face 0 is looked at; that call raises count to the file's number of
        // faces, and the loop goes on through the rest of a collection. If face 0 cannot be
        // opened, the file is left after it.
        int count = 1;
        for (int j = 0; j < count; ++j)
        {
            FontFileFaceInfo info;
            // Bitmap-only faces are left out, since they cannot be set to arbitrary sizes.
            if (!GetFontFileFaceInfo(path, j, info, count) || (info.faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            const int bits = StyleBitsFromFlags(info.styleFlags);
            const FontFaceKey key{info.family, bits};
            const auto existing = state.systemFonts->find(key);
            if (existing == state.systemFonts->end())
                state.systemFonts->emplace(key, SystemFontEntry{path, j});
            else if ((existing->second.path != path || existing->second.faceIndex != j) &&
                     info.styleName == CanonicalStyleName(bits))
                existing->second = SystemFontEntry{path, j};
        }
    }
    return *state.systemFonts;
}

// The face's glyph of the code, given in glyph when asked for.
bool HasGlyph(FT_Face face, uint32_t code, uint32_t* glyph)
{
    const FT_UInt index = face != nullptr ? FT_Get_Char_Index(face, code) : 0;
    if (glyph != nullptr)
        *glyph = index;
    return index != 0;
}

// Removes the suffix from the name when it holds it, adding the bit.
void StripStyleSuffix(FontString& name, const char* suffix, int bit, int& style)
{
    // Cuts the first match wherever it stands, not just at the end, so " Bold" is also found in
    // "Arial Bold Italic".
    const size_t at = name.find(suffix);
    if (at == FontString::npos)
        return;
    name.erase(at, std::strlen(suffix));
    style |= bit;
}
}

namespace
{
// The entry of the family and style, or null. Out of line, so that the answer of the last entry
// found again, which glyph after glyph gets, runs through a few lines of code only.
template<class FaceTable>
[[gnu::noinline]] const typename FaceTable::value_type* FindFaceEntry(const FaceTable& faces, const FontString& family,
                                                                    int style)
{
    const auto found = faces.find(FontFaceKey{family, style});
    return found != faces.end() ? &*found : nullptr;
}
}

// True means that an entry exists, not that there is a face: FindFontFace also stores null for a
// file that failed to open.
bool FontFaceMap::FindAndRemember(const FontString& family, int style, FT_FaceRec_*& face) const
{
    const Entry* const found = FindFaceEntry(m_Faces, family, style);
    if (found == nullptr)
        return false;
    m_LastFound = found;
    face = found->second;
    return true;
}

// The map takes ownership of the face and closes a different one already held under the key.
// Inserting the same face again leaves it open.
void FontFaceMap::Insert(const FontFaceKey& key, FT_FaceRec_* face)
{
    m_LastFound = nullptr;
    FT_FaceRec_*& slot = m_Faces[key];
    if (slot != nullptr && slot != face)
        CloseFontFace(slot);
    slot = face;
}

void FontFaceMap::Clear()
{
    // The remembered entry points into m_Faces and would dangle once the entries are erased.
    m_LastFound = nullptr;
    for (const Entry& entry : m_Faces)
        CloseFontFace(entry.second);
    m_Faces.clear();
}

void InitializeFontFaces()
{
    FontFaceState& state = State();
    state.fallbackNames.clear();
    state.knownFiles.clear();
    if (state.library == nullptr && FT_Init_FreeType(&state.library) != 0)
    {
        state.library = nullptr;
        ErrorString("Could not initialize FreeType");
    }
}

// The order matters: the conversion bitmap is released through the library, so it goes before
// FT_Done_FreeType.
void CleanupFontFaces()
{
    FontFaceState& state = State();
    DropSystemFontTable();
    if (state.conversionInitialized && state.library != nullptr)
        FT_Bitmap_Done(state.library, &state.conversion);
    state.conversionInitialized = false;
    if (state.library != nullptr)
        FT_Done_FreeType(state.library);
    state.library = nullptr;
    state.fallbackNames.clear();
    state.knownFiles.clear();
}

FT_LibraryRec_* GetFreeTypeLibrary()
{
    return State().library;
}

void SetSystemFontFolders(const FontNameList& folders)
{
    State().folders = folders;
    DropSystemFontTable();
}

const FontNameList& GetSystemFontFolders()
{
    return State().folders;
}

const FontNameList& GetDefaultFallbackFontNames()
{
    FontNameList& names = State().fallbackNames;
    if (names.empty())
    {
        names = {"Arial",     "Arial Unicode MS",          "Microsoft Sans Serif", "Microsoft YaHei",
                 "Gulim",     "MS Gothic",                 "Hiragino Kaku Gothic ProN", "Heiti TC",
                 "AppleGothic", ".LastResort",             "LastResort"};
    }
    return names;
}

// FreeType reads from the caller's bytes without copying them, so they have to stay unchanged in
// memory until the face is closed.
FT_FaceRec_* OpenFontFace(const uint8_t* bytes, size_t size, int faceIndex)
{
    FT_Face face = nullptr;
    if (State().library == nullptr || bytes == nullptr || size == 0 ||
        FT_New_Memory_Face(State().library, bytes, static_cast<FT_Long>(size), faceIndex, &face) != 0)
        return nullptr;
    return face;
}

FT_FaceRec_* OpenFontFace(const char* path, int faceIndex)
{
    FT_Face face = nullptr;
    if (State().library == nullptr || FT_New_Face(State().library, path, faceIndex, &face) != 0)
        return nullptr;
    return face;
}

void CloseFontFace(FT_FaceRec_* face)
{
    // FT_Done_FreeType destroys the faces still open, so after CleanupFontFaces a face pointer
    // left in a map is stale. With the library null it is merely forgotten here.
    if (face != nullptr && State().library != nullptr)
        FT_Done_Face(face);
}

bool ChangeFaceStyleAndSize(FT_FaceRec_* face, FontStyle style, int points)
{
    constexpr FT_Fixed kFixedOne = 0x10000;
    constexpr uint64_t kSizeBits = 0xffffffffu;
    const uint64_t transformTag = FaceTransformTag(face, style);
    const bool wider = ((transformTag - 1) & 1) != 0;
    const bool slanted = ((transformTag - 1) & 2) != 0;
    uint64_t state = reinterpret_cast<uintptr_t>(face->generic.data);
    // Tags run from 1 to 4 and a newly opened face holds 0, so its first call sets the transform.
    // For example, synthetic bold at 16 points is stored as tag 2 above size 16, or 0x200000010.
    if (state >> 32 != transformTag)
    {
        FT_Matrix transform;
        // FreeType matrices are 16.16 fixed point: 5/4 is 0x14000, and the slant moves x by a
        // quarter of y, 0x4000.
        transform.xx = wider ? kFixedOne * 5 / 4 : kFixedOne;
        transform.xy = slanted ? kFixedOne / 4 : 0;
        transform.yx = 0;
        transform.yy = kFixedOne;
        FT_Set_Transform(face, &transform, nullptr);
        state = (state & kSizeBits) | transformTag << 32;
    }
    const uint64_t size = static_cast<uint32_t>(points);
    if ((state & kSizeBits) == size && size != 0)
    {
        face->generic.data = reinterpret_cast<void*>(static_cast<uintptr_t>(state));
        return true;
    }
    // Clears the recorded size before asking for the new one. If FreeType refuses, the face is
    // left marked as having no size, and the next call tries again instead of taking the shortcut.
    face->generic.data = reinterpret_cast<void*>(static_cast<uintptr_t>(state & ~kSizeBits));
    // The size is in 1/64 points, so 16 becomes 1024; at 72 dots an inch a point is one pixel.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(points) * 64, 72, 72) != 0)
        return false;
    face->generic.data = reinterpret_cast<void*>(static_cast<uintptr_t>((state & ~kSizeBits) | size));
    return true;
}

int GetFaceStyleBits(const FT_FaceRec_* face)
{
    return face != nullptr ? StyleBitsFromFlags(face->style_flags) : 0;
}

FT_FaceRec_* FindFontFace(FontFaceMap& faceMap, const FontFaceKey& key, const FontFaceMapList& fallbacks)
{
    FT_Face face = nullptr;
    if (faceMap.Find(key, face))
        return face;
    for (const FontFaceMap* fallback : fallbacks)
    {
        // A face found here stays owned by the fallback's map. It is not inserted into faceMap, as
        // both maps would then close it.
        if (fallback != nullptr && fallback->Find(key, face))
            return face;
    }
    const SystemFontTable& system = BuildSystemFontTable();
    const auto entry = system.find(key);
    if (entry == system.end() || entry->second.path.empty())
        return nullptr;
    face = OpenFontFace(entry->second.path.c_str(), entry->second.faceIndex);
    // A failed open is stored as null too, so later searches for the key end at faceMap instead of
    // opening the file for each character.
    faceMap.Insert(key, face);
    return face;
}

FT_FaceRec_* FindFontFaceWithCharacter(FontFaceMap& faceMap, const FontFaceKey& key, const FontFaceMapList& fallbacks,
                                       uint32_t code, uint32_t* glyph)
{
    FT_Face face = FindFontFace(faceMap, key, fallbacks);
    if (HasGlyph(face, code, glyph))
        return face;
    if (key.style == 0)
        return nullptr;
    // Falls back to the family's plain face. Its flags lack the wanted style, so
    // SetFaceStyleAndSize adds the widening or slant when given that style.
    face = FindFontFace(faceMap, FontFaceKey{key.family, 0}, fallbacks);
    return HasGlyph(face, code, glyph) ? face : nullptr;
}

// The order of names is the order of preference. When nothing has the character the result is
// null, and glyph, if given, ends as 0 from the last failed HasGlyph.
FT_FaceRec_* GetFaceForCharacter(FontFaceMap& faceMap, const FontNameList& names, const FontFaceMapList& fallbacks,
                                 int style, uint32_t code, uint32_t* glyph)
{
    for (const FontString& name : names)
    {
        // Most often the font's own face of the name has the glyph: that answer needs no key.
        FT_Face own = nullptr;
        if (faceMap.Find(name, style, own) && HasGlyph(own, code, glyph))
            return own;
        if (FT_Face face = FindFontFaceWithCharacter(faceMap, FontFaceKey{name, style}, fallbacks, code, glyph))
            return face;
        FontString bare = name;
        int bareStyle = style;
        // Lets a full name match a family filed under its bare name: "Arial Bold" with style 0 is
        // searched as "Arial" with the bold bit, and a style already asked for is kept.
        StripStyleSuffix(bare, " Bold", kFontStyleBold, bareStyle);
        StripStyleSuffix(bare, " Italic", kFontStyleItalic, bareStyle);
        if (bare != name)
        {
            if (FT_Face face = FindFontFaceWithCharacter(faceMap, FontFaceKey{bare, bareStyle}, fallbacks, code, glyph))
                return face;
        }
    }
    for (const FontString& name : GetDefaultFallbackFontNames())
    {
        if (FT_Face face = FindFontFaceWithCharacter(faceMap, FontFaceKey{name, style}, fallbacks, code, glyph))
            return face;
    }
    return nullptr;
}

// The returned bytes lie in the shared conversion bitmap and are overwritten by the next call.
// Null when there is no library or the conversion fails; pitch is then left untouched.
const uint8_t* ConvertTo8BitCoverage(const FT_Bitmap_& source, int& pitch)
{
    FontFaceState& state = State();
    if (state.library == nullptr)
        return nullptr;
    if (!state.conversionInitialized)
    {
        FT_Bitmap_Init(&state.conversion);
        state.conversionInitialized = true;
    }
    if (FT_Bitmap_Convert(state.library, &source, &state.conversion, 4) != 0)
        return nullptr;
    FT_Bitmap& converted = state.conversion;
    if (converted.num_grays != 256 && converted.num_grays > 1)
    {
        // FT_Bitmap_Convert widens pixels to bytes but keeps their levels, so they are stretched
        // to 0..255: a monochrome bitmap has 2 levels, the scale is 255, and a set pixel goes from
        // 1 to 255. The check for more than one level above avoids a division by zero.
        const float scale = (1.0F / static_cast<float>(converted.num_grays - 1)) * 255.0F;
        // The pitch is negative when rows are stored bottom up, so its absolute value gives the
        // buffer's size.
        const size_t count = static_cast<size_t>(converted.rows) * static_cast<size_t>(std::abs(converted.pitch));
        for (size_t i = 0; i < count; ++i)
            converted.buffer[i] = static_cast<uint8_t>(static_cast<float>(converted.buffer[i]) * scale);
    }
    pitch = converted.pitch;
    return converted.buffer;
}

static_assert(FT_LOAD_NO_HINTING == 0x2 && FT_LOAD_DEFAULT == 0x0 && FT_LOAD_TARGET_MONO == 0x20000,
              "the load flags GetFreeTypeLoadFlags gives by value");

// Logs the error and still gives usable flags, so the glyph loads unhinted.
int32_t GetFreeTypeLoadFlagsOfUnknownMode()
{
    ErrorString("Unknown font rendering mode.");
    return FT_LOAD_NO_HINTING;
}
