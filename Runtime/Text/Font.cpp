/*
 * Keeps a font's characters and tells text code where each one lies in the texture, how wide it is
 * and how pairs are kerned. m_CharacterRects is the full list; CacheRects copies it into two
 * lookup tables, a direct one for the first 256 indices at default size and style and a sorted one
 * for the rest, and FindCharacter reads those. A static font's list comes from its stored data. A
 * dynamic font's is filled on demand, so CacheFontForText has to run for a text before its
 * characters are queried, and it resets or grows the texture when they do not fit.
 */
#include "Runtime/Text/Font.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/StoredValueWarning.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/FontFormatStack.h"
#include "Runtime/Text/RichText.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kAsciiSlots = 256;
constexpr TransferMetaFlags kFontMetaFlags = 1;
constexpr const char* kSizeOverrideMessage = "Font size and style overrides are only supported for dynamic fonts.";

// Nesting of CacheFontForText through the refreshes it triggers; the managed rebuild callback
// runs when the outermost call ends.
int s_CacheNesting = 0;

// The order of the sorted table: index, then size, then style, so index 65 at size 12 bold comes
// before index 65 at size 20. InsertIntoTables and FindCharacter must both use it, or the binary
// search misses entries.
bool ExtraLess(const CharacterInfo& a, uint32_t index, int size, int style)
{
    if (a.index != index)
        return a.index < index;
    if (a.size != size)
        return a.size < size;
    return a.style < style;
}

// Index -1 marks a slot without a character. The queries test for it, because FindCharacter
// returns empty slots too.
CharacterInfo EmptySlot()
{
    CharacterInfo slot;
    slot.index = static_cast<uint32_t>(-1);
    return slot;
}

// Per-character size and style of a rebuild list; -1 means "from the format stack".
struct CharacterOverrides
{
    // The three arrays run in parallel: the same position in each describes one character.
    dynamic_array<char16_t> codes{kMemTempAlloc};
    dynamic_array<int> sizes{kMemTempAlloc};
    dynamic_array<int> styles{kMemTempAlloc};
};

// The stored size truncated to whole pixels; damaged data's size that is not a number or beyond
// an int is 0 (the default), with a warning.
int StoredFontSize(const Font& font, float stored)
{
    // Written so that a value that is not a number fails both comparisons and falls through to the
    // warning. The upper bound is excluded because 2147483648 does not fit an int.
    if (stored >= -2147483648.0F && stored < 2147483648.0F)
        return static_cast<int>(stored);
    WarnStoredValueReplaced(font, InFileOfObject(font.GetInstanceID()).c_str(), "m_FontSize", StoredNumberText(stored),
                            StoredNumberText(0.0));
    return 0;
}
}

template<class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout. Size, style and lastUsedFrame are not part of
    // it.
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}

Font* GetBuiltinFont()
{
    return static_cast<Font*>(FindRegisteredBuiltinResource(ClassID(Font), "Arial.ttf"));
}

Font::Font(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // The table gets its full size here, so any index below 256 can be used without a further
    // check.
    m_AsciiTable.resize_initialized(kAsciiSlots, EmptySlot());
}

Font::~Font() = default;

void Font::InitializeClass()
{
    InitializeFontFaces();
}

void Font::CleanupClass()
{
    CleanupFontFaces();
}

void Font::Reset()
{
    Super::Reset();
    // Multiplies each character width in GetCharacterWidth, so 1 leaves the widths as they are.
    m_Kerning = 1.0F;
    m_LineSpacing = 0.1F;
    m_AsciiStartOffset = 0;
    m_ConvertCase = kNoCaseConversion;
}

template<class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    // Has to come before the character list, since its value decides below whether that list is
    // kept or skipped.
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font's characters are rendered again after load: the stored list is skipped and
    // an empty one written.
    if (m_ConvertCase == kDynamicFont)
    {
        CharacterInfos scratch;
        transfer.Transfer(scratch, "m_CharacterRects");
        if constexpr (TransferFunction::IsReading())
            m_CharacterRects.clear();
    }
    else
    {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    transfer.Transfer(m_Texture, "m_Texture", kFontMetaFlags);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kFontMetaFlags);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kFontMetaFlags);
    transfer.Align();
    // The faces must go before the bytes they read from are replaced by the next transfer.
    if constexpr (TransferFunction::IsReading())
        m_FaceMap.Clear();
    transfer.Transfer(m_FontData, "m_FontData", kFontMetaFlags);
    transfer.Align();
    // The size is a float in the data but an int in memory, so it passes through this local: a
    // stored 12.7 is read as 12.
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kFontMetaFlags);
    if constexpr (TransferFunction::IsReading())
        m_FontSize = StoredFontSize(*this, fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kFontMetaFlags);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kFontMetaFlags);
    transfer.Transfer(m_FontNames, "m_FontNames", kFontMetaFlags);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kFontMetaFlags);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

IMPLEMENT_OBJECT_SERIALIZE(Font)

void Font::ConvertOldPixelScale()
{
    const Texture* texture = GetTexture();
    // Fonts without a texture of their own take the width from the main texture of their material.
    if (texture == nullptr)
    {
        if (Tamso::Material* const material = GetMaterial())
        {
            FastPropertyName mainTex;
            mainTex.Init("_MainTex");
            texture = material->GetTexture(mainTex.index);
        }
    }
    // The old negative value is divided by the texture width: -1 with a 256 pixel texture gives
    // 1/256, and a character width of 0.05 then becomes 12.8. Without a usable texture width the
    // factor is 1, which avoids dividing by zero and leaves widths and line spacing alone.
    const float scale = texture != nullptr && texture->GetPixelWidth() != 0
                            ? -m_PixelScale / static_cast<float>(texture->GetPixelWidth())
                            : 1.0F;
    for (CharacterInfo& info : m_CharacterRects)
    {
        info.vert = Rectf(0.0F, 0.0F, 1.0F / scale, -1.0F / scale);
        info.width = info.width / scale;
    }
    m_LineSpacing = m_LineSpacing / scale;
    // The new value is positive, so a later AwakeAfterLoad does not convert the same font again.
    m_PixelScale = scale;
}

void Font::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Comes first because it may turn the font into a dynamic one, which changes the steps below.
    if ((awakeMode & kDidLoadFromDisk) != 0)
        CheckStoredFields();
    // A negative scale marks the old format. The conversion has to precede CacheRects, as the
    // tables hold copies of the list's entries and would keep the old sizes.
    if (m_PixelScale < 0.0F)
        ConvertOldPixelScale();
    CacheRects();
    if (IsDynamic())
    {
        // A dynamic font needs at least one name to go on with, so an empty list is reported and
        // filled.
        if (m_FontNames.empty())
        {
            ErrorStringWithID("Font does not contain font names!", GetInstanceID());
            m_FontNames.emplace_back("Arial");
        }
        LoadFaceFromMemory();
        ResetCachedTexture();
    }
    if ((awakeMode & kDidLoadFromDisk) == 0)
        RefreshAllTextMeshes();
}

void Font::CheckStoredFields()
{
    const EngineString inFile = InFileOfObject(GetInstanceID());
    if (m_ConvertCase != kDynamicFont && m_ConvertCase != kNoCaseConversion && m_ConvertCase != kUpperCase &&
        m_ConvertCase != kLowerCase)
    {
        // With embedded font data the face can still be drawn; without, the characters can.
        const int used = m_FontData.empty() ? kNoCaseConversion : kDynamicFont;
        WarnStoredValueReplaced(*this, inFile.c_str(), "m_ConvertCase", StoredNumberText(m_ConvertCase), StoredNumberText(used));
        m_ConvertCase = used;
    }
    // This case is just reported; the font keeps its fields as they are.
    if (!IsDynamic() && m_CharacterRects.empty() && GetTexture() == nullptr)
    {
        ErrorStringWithID(FormatString("The font '%s'%s has neither characters nor a texture; it draws no text.", GetName(),
                                       inFile.c_str())
                              .c_str(),
                          GetInstanceID());
    }
}

// ---- Character queries ----

int Font::ConvertToCharacterIndex(int code) const
{
    // Letters outside A to Z keep their case. For an upper-case font with start offset 32, 'b'
    // (98) becomes 'B' (66) and then index 34.
    if (m_ConvertCase == kUpperCase || m_ConvertCase == kLowerCase)
    {
        if (m_ConvertCase == kUpperCase && code >= 'a' && code <= 'z')
            code = code - 'a' + 'A';
        else if (m_ConvertCase == kLowerCase && code >= 'A' && code <= 'Z')
            code = code - 'A' + 'a';
        code = static_cast<int8_t>(code & 0xff);
    }
    return code - m_AsciiStartOffset;
}

const CharacterInfo* Font::FindCharacter(int code, int size, FontStyle style) const
{
    // A code below the start offset wraps to a huge unsigned index and so cannot hit the direct
    // table: code 10 with offset 32 gives 4294967274.
    const uint32_t index = static_cast<uint32_t>(ConvertToCharacterIndex(code));
    // The font's own size is looked up as 0. With a font size of 16, requests for 16 and for 0
    // find the same entry.
    if (size == m_FontSize)
        size = 0;
    // A static font has one look, so a request for another is reported and answered with the plain
    // character instead of none.
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorStringWithID(kSizeOverrideMessage, GetInstanceID());
        size = 0;
        style = kFontStyleNormal;
    }
    // The slot may be empty, so callers have to check the index as well as null. The pointer leads
    // into the tables and should not be kept across a change to them.
    if (index < kAsciiSlots && size == 0 && style == 0)
        return &m_AsciiTable[index];
    const auto found = std::lower_bound(m_ExtraTable.begin(), m_ExtraTable.end(), index,
                                        [size, style](const CharacterInfo& info, uint32_t key) {
                                            return ExtraLess(info, key, size, style);
                                        });
    // The search stops at the first entry that is not smaller, which may belong to another
    // character, size or style.
    if (found == m_ExtraTable.end() || found->index != index || found->size != size || found->style != style)
        return nullptr;
    return &*found;
}

void Font::GetCharacterRenderInfo(int code, int size, FontStyle style, Rectf& vert, Rectf& uv, bool& flipped) const
{
    const CharacterInfo* const info = FindCharacter(code, size, style);
    // A missing character gets empty rectangles, so it takes up no area when drawn.
    if (info == nullptr || info->index == static_cast<uint32_t>(-1))
    {
        vert = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        uv = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        flipped = false;
        return;
    }
    info->lastUsedFrame = static_cast<int>(GetPlayerFrameCounter());
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
}

bool Font::HasCharacterInTexture(int code, int size, FontStyle style) const
{
    const CharacterInfo* const info = FindCharacter(code, size, style);
    // The pointer comparison tells which table the entry came from. In the direct table a width of
    // 0 counts as missing, in the sorted one it does not.
    if (info == nullptr || info->index == static_cast<uint32_t>(-1) || (info >= m_AsciiTable.begin() &&
                                                                        info < m_AsciiTable.end() && info->width == 0.0F))
        return false;
    info->lastUsedFrame = static_cast<int>(GetPlayerFrameCounter());
    return true;
}

bool Font::HasCharacter(int code) const
{
    // A dynamic font answers without looking at its texture, since characters are added on demand;
    // codes below 32 are control characters.
    if (IsDynamic())
        return code >= 32;
    return HasCharacterInTexture(code, 0, kFontStyleNormal);
}

float Font::GetCharacterWidth(int code, int size, FontStyle style) const
{
    const CharacterInfo* const info = FindCharacter(code, size, style);
    if (info == nullptr || info->index == static_cast<uint32_t>(-1))
        return 0.0F;
    info->lastUsedFrame = static_cast<int>(GetPlayerFrameCounter());
    return m_Kerning * info->width;
}

float Font::GetLineSpacing(int size) const
{
    // A line spacing of 20 at font size 16 becomes 40 for text of size 32. Size 0 means the font's
    // own size, and a font size of 0 would divide by zero, so both return the plain spacing.
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * static_cast<float>(size) / static_cast<float>(m_FontSize);
    return m_LineSpacing;
}

bool Font::GetKerning(int first, int second, float& offset) const
{
    // When there is no pair, offset is left untouched, so the caller has to set it beforehand or
    // check the result.
    if (m_KerningValues.empty())
        return false;
    // Pairs are looked up by the character codes as passed, without the case conversion and start
    // offset that FindCharacter applies.
    const auto found = m_KerningValues.find(KerningPair(static_cast<uint16_t>(first), static_cast<uint16_t>(second)));
    if (found == m_KerningValues.end())
        return false;
    offset = found->second;
    return true;
}

// ---- Tables ----

void Font::InsertIntoTables(const CharacterInfo& info)
{
    // Must stay the same test as in FindCharacter, or an entry ends up in the table that is not
    // searched for it.
    if (info.index < kAsciiSlots && info.size == 0 && info.style == 0)
    {
        CharacterInfo& slot = m_AsciiTable[info.index];
        // The first entry for an index wins; later duplicates are dropped, as in the sorted table
        // below.
        if (slot.index == static_cast<uint32_t>(-1))
            slot = info;
        return;
    }
    const auto before = [&info](const CharacterInfo& entry, uint32_t key) {
        return ExtraLess(entry, key, info.size, info.style);
    };
    // Characters are mostly cached in ascending order: one after the last entry needs no search.
    const bool pastEnd = m_ExtraTable.empty() || before(m_ExtraTable.back(), info.index);
    const auto at = pastEnd ? m_ExtraTable.end()
                            : std::lower_bound(m_ExtraTable.begin(), m_ExtraTable.end(), info.index, before);
    if (at != m_ExtraTable.end() && at->index == info.index && at->size == info.size && at->style == info.style)
        return;
    // Inserting can move the other entries, which ends the validity of pointers returned by
    // FindCharacter.
    m_ExtraTable.insert(at, info);
}

void Font::CacheRects()
{
    std::fill(m_AsciiTable.begin(), m_AsciiTable.end(), EmptySlot());
    m_ExtraTable.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& info = m_CharacterRects[i];
        // An entry without an index takes its position in the list, so the third one gets 2. The
        // number is written back to the list itself, not just to the tables.
        if (info.index == static_cast<uint32_t>(-1))
            info.index = static_cast<uint32_t>(i);
        InsertIntoTables(info);
    }
}

void Font::SetCharacterRects(const CharacterInfos& rects)
{
    m_CharacterRects = rects;
    for (CharacterInfo& info : m_CharacterRects)
        info.lastUsedFrame = 0;
    CacheRects();
}

Texture* Font::GetTexture() const
{
    return m_Texture;
}

void Font::SetTexture(Texture* texture)
{
    m_Texture = texture;
}

Tamso::Material* Font::GetMaterial() const
{
    return m_DefaultMaterial;
}

void Font::SetMaterial(Tamso::Material* material)
{
    m_DefaultMaterial = material;
}

void Font::SetFontData(const uint8_t* bytes, size_t size)
{
    // The embedded faces read the old bytes in place.
    m_FaceMap.Clear();
    m_FontData.assign(reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + size);
}

void Font::SetFontNames(const FontNameList& names)
{
    if (!IsDynamic())
    {
        ErrorStringWithID("Font.names can only be set for dynamic fonts.", GetInstanceID());
        return;
    }
    // Setting the same names again would otherwise throw away the cached characters for nothing.
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    ResetCachedTexture();
}

void Font::RefreshAllTextMeshes()
{
    TextMesh::RefreshAll();
}

void Font::CollectCharactersUsedThisFrame(dynamic_array<char16_t>& codes, dynamic_array<int>& sizes,
                                          dynamic_array<int>& styles) const
{
    const int frame = static_cast<int>(GetPlayerFrameCounter());
    for (const CharacterInfo& info : m_CharacterRects)
    {
        if (info.lastUsedFrame != frame)
            continue;
        // Adds back the offset that ConvertToCharacterIndex took off: index 33 with offset 32 is
        // code 65 again.
        codes.push_back(static_cast<char16_t>(info.index + static_cast<uint32_t>(m_AsciiStartOffset)));
        sizes.push_back(info.size);
        styles.push_back(info.style);
    }
}

void Font::InvokeRebuildCallback()
{
    // Without scripting, the class, the method or a wrapper object there is no one to tell, so
    // each of these cases ends quietly.
    if (GetMonoManagerPtr() == nullptr)
        return;
    const ScriptingClassPtr fontClass = FindScriptingClassInEngineNamespaces("Font");
    if (fontClass == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(fontClass, "InvokeFontTextureRebuildCallback_Internal");
    if (invocation.method == nullptr)
        return;
    invocation.object = GetOrCreateScriptingWrapper(this);
    if (invocation.object != nullptr)
        invocation.InvokeDefault();
}

// Makes sure the characters of the text are in the texture; false means that the texture could not
// be made. It works in passes. The first adds what is missing to the present texture. If something
// does not fit, the texture is reset and the text is cached again together with characters used
// this frame. If that fails too, the texture is grown before each further pass. The format changes
// must be sorted by start position.
bool Font::CacheFontForText(const char16_t* text, int length, int size, FontStyle style,
                            const dynamic_array<TextFormatChange>* formats)
{
    if (!IsDynamic())
        return true;
    if (GetTexture() == nullptr && !ResetCachedTexture())
        return false;

    static const dynamic_array<TextFormatChange> kNoFormats(kMemTempAlloc);
    const dynamic_array<TextFormatChange>& changes = formats != nullptr ? *formats : kNoFormats;
    CharacterOverrides overrides;
    bool haveOverrides = false;
    bool rebuilt = false;
    int largestSize = 0;
    ++s_CacheNesting;
    bool result = true;
    for (;;)
    {
        FontFormatStack stack(ColorRGBA32(255, 255, 255, 255), size, style);
        size_t nextChange = 0;
        bool fitted = true;
        const char16_t* const codes = haveOverrides ? overrides.codes.data() : text;
        const int count = haveOverrides ? static_cast<int>(overrides.codes.size()) : length;
        for (int p = 0; p < count; ++p)
        {
            // Applies the changes that start here and jumps over their markup: a three-character
            // tag at position 0 moves p to 3, where another change may start at once.
            while (nextChange < changes.size() && changes[nextChange].startPosition <= p)
            {
                stack.Apply(changes[nextChange]);
                p += changes[nextChange].skipLength;
                ++nextChange;
            }
            // Markup at the end of the text can carry p past the last character.
            if (p >= count)
                break;
            int charSize = stack.Top().size;
            FontStyle charStyle = stack.Top().style;
            // The text's own characters have -1 and follow the format stack; the characters
            // appended for a rebuild bring their own size and style.
            if (haveOverrides && overrides.sizes[p] != -1)
            {
                charSize = overrides.sizes[p];
                charStyle = static_cast<FontStyle>(overrides.styles[p]);
            }
            if (charSize == 0)
                charSize = m_FontSize;
            // Kept over all the passes and counted before the lookup, so characters that are
            // already cached also add to the size the texture is grown for.
            largestSize = std::max(largestSize, charSize);
            const int code = codes[p];
            if (code < 32 || HasCharacterInTexture(code, charSize, charStyle))
                continue;
            // One character without room ends the pass, since the reset that follows makes it
            // start over anyway.
            if (!AddCharacterToTexture(code, charSize, charStyle))
            {
                fitted = false;
                break;
            }
        }
        if (fitted)
            break;
        if (!haveOverrides)
        {
            // The text stays at the front of the new list, so the positions in the format changes
            // still match. The used characters go behind it with their own sizes and styles.
            overrides.codes.assign(text, text + length);
            overrides.sizes.resize_initialized(static_cast<size_t>(length), -1);
            overrides.styles.resize_initialized(static_cast<size_t>(length), -1);
            CollectCharactersUsedThisFrame(overrides.codes, overrides.sizes, overrides.styles);
            haveOverrides = true;
        }
        else
        {
            // Reached when even a freshly reset texture was too small for the list.
            GrowCachedTexture(largestSize);
        }
        rebuilt = true;
        if (!ResetCachedTexture())
        {
            result = false;
            break;
        }
    }
    if (!result)
    {
        // The early return has to undo the count as well; otherwise it would not get back to 0 and
        // the rebuild callback would stop running.
        --s_CacheNesting;
        return false;
    }
    // After a reset, characters can lie elsewhere in the texture, so text meshes built with the
    // old coordinates have to be made again.
    if (rebuilt)
    {
        TextMeshGenerator::Flush();
        RefreshAllTextMeshes();
    }
    --s_CacheNesting;
    // The count is lowered first, so the outermost call sees 0 here, and a script that caches text
    // from the callback starts as an outermost call of its own.
    if (rebuilt && s_CacheNesting == 0)
        InvokeRebuildCallback();
    return true;
}

// Hands the class its setup and cleanup functions, which is how the font faces get initialised and
// released.
void RegisterFontClass()
{
    RegisterClassImplementation<Font>(&Font::InitializeClass, nullptr, &Font::CleanupClass);
}
