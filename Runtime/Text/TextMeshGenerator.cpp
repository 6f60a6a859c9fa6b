/*
 * Lays text out once per distinct input and shares the result through a cache that owns all the
 * generators. Get normalizes the settings, looks for a match and otherwise builds and stores a new
 * generator. Get and Render both stamp the current frame, and ExpireUnused compares that stamp
 * with the frame count to decide what to delete. The offset and cursor methods map between a
 * caller's rectangle and layout space, with GetTextOffset as their common base. Callers must not
 * delete a generator or keep its pointer past an expiry or flush.
 */
#include "Runtime/Text/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// A generator last used in frame 10 survives frame 15, since 15 - 10 is not greater than 5, and
// goes in frame 16.
constexpr int kExpiryFrames = 5;

typedef dynamic_array<TextMeshGenerator*> GeneratorCache;

GeneratorCache& Cache()
{
    static GeneratorCache cache(kMemFont);
    return cache;
}

int CurrentFrame()
{
    // Without a time manager each stamp is 0, so ages stay 0 and nothing expires.
    const TimeManager* const time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

float Round(float value)
{
    // Halves go up for both signs: 2.5 gives 3 and -2.5 gives -2. std::round would give -3 for the
    // latter, so the rounding direction would change at zero.
    return std::floor(value + 0.5F);
}

// One vertex as the dynamic buffer takes it: position, colour, first texture coordinate.
struct TextVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
// Render writes these structs straight into the device's chunk, so the layout must be packed: 12
// bytes of position, 4 of colour and 8 of texture coordinate.
static_assert(sizeof(TextVertex) == 24, "24-byte text vertices");
}

TextMeshGenerator::TextMeshGenerator(const UTF16String& text, const TextLayoutSettings& settings)
    : m_Settings(settings), m_Text(text), m_CursorPoints(kMemFont)
{
    Object* const mesh = Object::Produce(ClassID(Mesh), 0, kMemFont, kCreateObjectDefault);
    m_Mesh = static_cast<Mesh*>(mesh);
    m_Mesh->Reset();
    m_Mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    m_Mesh->SetHideFlags(kHideFlagHideAndDontSave);
}

TextMeshGenerator::~TextMeshGenerator()
{
    DestroyAndDeleteObject(m_Mesh);
}

bool TextMeshGenerator::Matches(const UTF16String& text, const TextLayoutSettings& settings, bool anyAnchor) const
{
    const TextLayoutSettings& own = m_Settings;
    // The text is compared last, so its buffer is read only when all the settings agree. With
    // anyAnchor both anchor and alignment are ignored, and a layout made for any of them will do.
    return own.fontID == settings.fontID && (anyAnchor || (own.anchor == settings.anchor && own.alignment == settings.alignment)) &&
           own.wrapWidth == settings.wrapWidth && own.tabSize == settings.tabSize &&
           own.lineSpacing == settings.lineSpacing && own.size == settings.size && own.style == settings.style &&
           own.richText == settings.richText && own.pixelCorrect == settings.pixelCorrect &&
           own.color == settings.color && m_Text == text;
}

TextMeshGenerator* TextMeshGenerator::Get(const UTF16String& text, const TextLayoutSettings& requested)
{
    TextLayoutSettings settings = requested;
    const bool anyAnchor = settings.anchor == kAnyAnchor;
    // Settings are normalized before the lookup so that equivalent requests share an entry. The
    // column of the anchor gives the alignment: anchor 5 becomes 5 % 3 = 2, anchor 6 becomes 0.
    if (settings.alignment == kAlignFromAnchor && settings.anchor >= 0 && settings.anchor <= kLowerRight)
        settings.alignment = settings.anchor % 3;
    Font* const font = settings.fontID != 0 ? static_cast<Font*>(PPtr<Font>(settings.fontID)) : GetBuiltinFont();
    // A font that is not dynamic has its size and style overrides cleared here, so requests that
    // differ only in those find the same generator.
    const bool overridden = font != nullptr && !font->IsDynamic() && (settings.size != 0 || settings.style != 0);
    if (overridden)
    {
        settings.size = 0;
        settings.style = kFontStyleNormal;
    }

    const int frame = CurrentFrame();
    for (TextMeshGenerator* generator : Cache())
    {
        // The first match wins. A font ID of 0 and the built-in font's own ID are different keys,
        // even though both lead to the same font.
        if (generator->Matches(text, settings, anyAnchor))
        {
            generator->m_LastUsedFrame = frame;
            return generator;
        }
    }

    // Placed after the lookup, so the warning comes only when a layout is built and not on each
    // cached request.
    if (overridden)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    // A stored generator needs a real anchor, because GetTextOffset returns zero for values
    // outside the nine positions.
    if (anyAnchor)
        settings.anchor = kUpperLeft;
    TextMeshGenerator* const generator = TAMSO_NEW(TextMeshGenerator, kMemFont)(text, settings);
    generator->m_LastUsedFrame = frame;
    // Generate finishes before the pointer enters the cache, so no lookup can return a half-built
    // layout.
    generator->Generate();
    Cache().push_back(generator);
    return generator;
}

void TextMeshGenerator::ExpireUnused()
{
    GeneratorCache& cache = Cache();
    const int frame = CurrentFrame();
    // Walking backwards lets erase shift only entries that have already been checked.
    for (size_t i = cache.size(); i-- > 0;)
    {
        if (frame - cache[i]->m_LastUsedFrame > kExpiryFrames)
        {
            TAMSO_DELETE(cache[i], kMemFont);
            cache.erase(cache.begin() + i);
        }
    }
}

void TextMeshGenerator::Flush()
{
    GeneratorCache& cache = Cache();
    // Deleting a generator may release objects whose own clean-up lays text out again.
    while (!cache.empty())
    {
        // The entry leaves the cache before it is destroyed, so a lookup made during the
        // destruction cannot find it. Testing for empty on each pass also catches generators added
        // meanwhile.
        TextMeshGenerator* const generator = cache.back();
        cache.pop_back();
        TAMSO_DELETE(generator, kMemFont);
    }
}

size_t TextMeshGenerator::GetCacheSize()
{
    return Cache().size();
}

Font* TextMeshGenerator::GetFont() const
{
    if (m_Settings.fontID != 0)
    {
        if (Font* const font = PPtr<Font>(m_Settings.fontID))
            return font;
    }
    return GetBuiltinFont();
}

Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rect) const
{
    const float height = m_Rect.height;
    Vector2f offset(0.0F, 0.0F);
    const int anchor = m_Settings.anchor;
    // An anchor outside the grid gives a zero offset, not the corner of the rectangle.
    if (anchor < kUpperLeft || anchor > kLowerRight)
        return offset;
    // Columns come from anchor % 3 and rows from anchor / 3. For a rectangle at (10, 20) of size
    // 100 by 50, text height 10 and anchor 5, x is 10 + 100 = 110 and y is (20 + 70 - 10) / 2 =
    // 40. The text width is not subtracted from x, because the layout has already shifted each
    // line for its alignment.
    switch (anchor % 3)
    {
    case 0:
        offset.x = rect.x;
        break;
    case 1:
        offset.x = rect.x + rect.width / 2.0F;
        break;
    default:
        offset.x = rect.x + rect.width;
        break;
    }
    switch (anchor / 3)
    {
    case 0:
        offset.y = rect.y;
        break;
    case 1:
        offset.y = (rect.y + (rect.y + rect.height) - height) / 2.0F;
        break;
    default:
        offset.y = rect.y + rect.height - height;
        break;
    }
    if (m_Settings.pixelCorrect)
        offset = Vector2f(Round(offset.x), Round(offset.y));
    return offset;
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int index) const
{
    const int last = static_cast<int>(m_CursorPoints.size()) - 1;
    // std::clamp needs its upper bound to be no less than the lower one, so an empty list, where
    // last is -1, is raised to 0. The empty case then returns before the list is indexed.
    index = std::clamp(index, 0, std::max(last, 0));
    const Vector2f offset = GetTextOffset(rect);
    if (m_CursorPoints.empty())
        return offset;
    return Vector2f(offset.x + m_CursorPoints[index].x, offset.y + m_CursorPoints[index].y);
}

int TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const
{
    const Vector2f offset = GetTextOffset(rect);
    const Vector2f q(point.x - offset.x, point.y - offset.y);
    const Font* const font = GetFont();
    float lineHeight = font != nullptr ? font->GetLineSpacing(m_Settings.size) : 0.0F;
    if (m_Settings.pixelCorrect)
        lineHeight = Round(lineHeight);
    const int count = static_cast<int>(m_CursorPoints.size());
    int low = 0;
    int high = count - 1;
    // Binary search over the cursor points, which must be ordered by line and then by x. The first
    // two tests pick the line whose height range contains the point; the rest pick the nearest
    // position on it.
    while (low <= high)
    {
        const int mid = (low + high) / 2;
        const Vector2f& at = m_CursorPoints[mid];
        if (at.y <= q.y - lineHeight)
        {
            low = mid + 1;
            continue;
        }
        if (at.y > q.y)
        {
            high = mid - 1;
            continue;
        }
        // Neighbours count as on the same line only if their y is exactly equal. Boundaries lie
        // halfway between points: with x at 0, 10 and 20, the middle one takes 5 to 15, so 14
        // gives index 1 and 16 gives index 2. The first and last points of a line extend outwards
        // to 10000.
        const bool nextOnLine = mid + 1 < count && m_CursorPoints[mid + 1].y == at.y;
        const bool previousOnLine = mid > 0 && m_CursorPoints[mid - 1].y == at.y;
        const float right = nextOnLine ? (at.x + m_CursorPoints[mid + 1].x) / 2.0F : 10000.0F;
        const float left = previousOnLine ? (at.x + m_CursorPoints[mid - 1].x) / 2.0F : -10000.0F;
        if (q.x > right)
            low = mid + 1;
        else if (q.x < left)
            high = mid - 1;
        else
            return mid;
    }
    // Reached when no point matched. Above the first line, or with no points, high has fallen to
    // -1 and the result is 0; below the last line it is the last index.
    return std::max(high, 0);
}

void TextMeshGenerator::Render(const VertexChannelBindings& channels)
{
    // Stamped before the early returns, so a text that draws nothing still stays in the cache
    // while it is asked for.
    m_LastUsedFrame = CurrentFrame();
    const uint32_t vertexCount = m_Mesh->GetVertexCount();
    const uint32_t indexCount = m_Mesh->GetTotalIndexCount();
    if (vertexCount == 0 || indexCount == 0 || !IsGfxDeviceAvailable())
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    if (!vbo.GetChunk(mask, vertexCount, indexCount, kDrawIndexedTriangles, &vertexMemory, &indexMemory))
        return;
    auto* vertices = static_cast<TextVertex*>(vertexMemory);
    StridedIterator<Vector3f> positions = m_Mesh->GetVertexBegin();
    StridedIterator<ColorRGBA32> colors = m_Mesh->GetColorBegin();
    StridedIterator<Vector2f> uvs = m_Mesh->GetUvBegin(0);
    for (uint32_t i = 0; i < vertexCount; ++i)
        vertices[i] = TextVertex{positions[i], colors[i], uvs[i]};
    // Indices are 16-bit: at four vertices each, 16382 characters make 65528 vertices, which still
    // fits. The submeshes are copied as one run and drawn together with the pass the caller has
    // set.
    std::memcpy(indexMemory, m_Mesh->GetIndexBufferData(), indexCount * sizeof(uint16_t));
    // The chunk must be released with its final counts before it can be drawn.
    vbo.ReleaseChunk(vertexCount, indexCount);
    vbo.DrawChunk(channels);
}
