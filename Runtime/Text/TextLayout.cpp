/*
 * Lays out one text in a single pass, writing quads to a mesh and computing cursor points and the
 * text's rectangle. Every character, tag characters included, owns four vertices starting at 4
 * times its index; those that show nothing get a collapsed quad. Format records are applied as the
 * pen reaches them. Lines are set from x = 0 and shifted for alignment once they end, and wrapping
 * moves the current word's vertices to the next line. TextMeshGenerator::Generate runs the four
 * stages in order, since each uses results of those before it.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFormatStack.h"
#include "Runtime/Text/RichText.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

// The layout of one text into its generator's mesh, rectangle and cursor points.

namespace
{
constexpr uint32_t kTextChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

float Round(float value)
{
    return std::floor(value + 0.5F);
}
}

class TextLayoutState
{
public:
    TextLayoutState(TextMeshGenerator& generator, Font* font)
        : m_Generator(generator),
          m_Settings(generator.m_Settings),
          m_Font(font),
          m_Text(generator.m_Text.GetText()),
          m_Length(std::min(generator.m_Text.GetLength(), TextMeshGenerator::kMaxCharacters)),
          m_Stack(generator.m_Settings.color, generator.m_Settings.size, generator.m_Settings.style)
    {
    }

    void ApplyFormats();
    void LayoutAll();
    void ComputeRect();
    void FinishMesh();

private:
    float Pixel(float value) const { return m_Settings.pixelCorrect ? Round(value) : value; }
    int FontSize() const { return m_Font != nullptr ? m_Font->GetFontSize() : 0; }
    int TopSize() const { return m_Stack.Top().size; }
    void SetQuad(int character, const Vector3f corners[4], const Vector2f uvs[4], ColorRGBA32 color);
    // Four vertices at the pen.
    void EmptyQuad(int character);
    void AddIndices(int character, int material);
    void ApplyFormatChanges(int& p);
    void Space(int p);
    void Tab(int p);
    void NewLine(int p);
    void PlaceCharacter(int p, int code);
    // Moves the quads and cursor points of the characters first..last (inclusive).
    void Shift(int first, int last, float dx, float dy);
    void AlignTextLine(int first, int last, float width);

    TextMeshGenerator& m_Generator;
    const TextLayoutSettings& m_Settings;
    Font* m_Font;
    const char16_t* m_Text;
    const int m_Length;
    dynamic_array<TextFormatChange> m_Formats{kMemTempAlloc};
    size_t m_NextFormat = 0;
    dynamic_array<uint16_t> m_Indices[TextMeshGenerator::kMaxMaterials];
    StridedIterator<Vector3f> m_Positions;
    StridedIterator<ColorRGBA32> m_Colors;
    StridedIterator<Vector2f> m_UVs;
    int m_MaterialCount = 1;
    int m_LargestSize = 0;
    int m_Previous = -1;
    // Equals m_LineStart while the line has had no break point, which is how PlaceCharacter knows
    // that it must split a word.
    int m_WordStart = 0;
    int m_LineStart = 0;
    float m_LineHeight = 0.0F;
    // Reaches to the last placed character; spaces after it wait in m_PendingSpace.
    float m_LineWidth = 0.0F;
    float m_WordWidth = 0.0F;
    float m_SpaceStartX = 0.0F;
    float m_WordStartX = 0.0F;
    // Spaces not yet counted in m_LineWidth. They are added when a character follows and dropped
    // when the line ends, so trailing spaces do not affect alignment.
    float m_PendingSpace = 0.0F;
    float m_WidestLine = 0.0F;
    Vector3f m_Pen{0.0F, 0.0F, 0.0F};
    float m_FirstBaseline = 0.0F;
    FontFormatStack m_Stack;

    friend class TextMeshGenerator;
};

void TextLayoutState::ApplyFormats()
{
    if (m_Settings.richText)
        ParseRichText(m_Text, m_Length, m_Formats);
    m_LargestSize = m_Settings.size != 0 ? m_Settings.size : FontSize();
    for (TextFormatChange& change : m_Formats)
    {
        if (change.IsClosing())
            continue;
        if ((change.kind & kFormatSize) != 0)
            m_LargestSize = std::max(m_LargestSize, change.size != 0 ? change.size : FontSize());
        if ((change.kind & (kFormatMaterial | kFormatImage)) != 0)
        {
            // An index outside the lists, below as above, falls back to the first material.
            if (change.material >= TextMeshGenerator::kMaxMaterials || change.material < 0)
            {
                WarningString(FormatString("Only %d materials are allowed per TextMesh.", TextMeshGenerator::kMaxMaterials).c_str());
                // Written back into the record, so the layout later applies the corrected index
                // too. It also keeps m_MaterialCount within the array of index lists.
                change.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }
    if (m_Font != nullptr)
        m_Font->CacheFontForText(m_Text, m_Length, m_Settings.size, m_Settings.style, &m_Formats);

    const int fontSize = FontSize();
    // Moves the first line by the extra ascent of the largest size: with font size 16, largest
    // size 32 and ascent 12, (32 / 16 - 1) * 12 = 12. At the font's own size it is 0.
    if (m_Font != nullptr && fontSize != 0)
        m_FirstBaseline = Pixel((static_cast<float>(m_LargestSize) / static_cast<float>(fontSize) - 1.0F) *
                                m_Font->GetAscent());
    m_LineHeight = m_Font != nullptr ? Pixel(m_Font->GetLineSpacing(m_LargestSize) * m_Settings.lineSpacing) : 0.0F;
    m_Pen = Vector3f(0.0F, m_FirstBaseline, 0.0F);

    Mesh& mesh = *m_Generator.m_Mesh;
    mesh.Clear(false);
    // One quad more than there are characters, for the line end that LayoutAll adds at m_Length.
    // The iterators are fetched afterwards, as they must refer to the resized vertex data.
    mesh.ResizeVertices(static_cast<uint32_t>(4 * (m_Length + 1)), kTextChannels);
    m_Positions = mesh.GetVertexBegin();
    m_Colors = mesh.GetColorBegin();
    m_UVs = mesh.GetUvBegin(0);
    m_Generator.m_CursorPoints.resize_initialized(static_cast<size_t>(m_Length + 1), Vector2f(0.0F, 0.0F));
    m_Indices[0].reserve(static_cast<size_t>(6 * m_Length));
}

void TextLayoutState::SetQuad(int character, const Vector3f corners[4], const Vector2f uvs[4], ColorRGBA32 color)
{
    for (int k = 0; k < 4; ++k)
    {
        m_Positions[4 * character + k] = corners[k];
        m_UVs[4 * character + k] = uvs[k];
        m_Colors[4 * character + k] = color;
    }
}

void TextLayoutState::EmptyQuad(int character)
{
    // The slot has no area, but it still has a position, which Shift moves along with its line.
    const Vector3f corners[4] = {m_Pen, m_Pen, m_Pen, m_Pen};
    const Vector2f uvs[4] = {};
    SetQuad(character, corners, uvs, m_Stack.Top().color);
}

void TextLayoutState::AddIndices(int character, int material)
{
    dynamic_array<uint16_t>& list = m_Indices[material];
    // Indices have 16 bits, so character 16383 is the last that fits, with vertices 65532 to
    // 65535. Character 2 gives the triangles 9, 10, 8 and 10, 11, 8.
    const uint16_t base = static_cast<uint16_t>(4 * character);
    const uint16_t indices[6] = {static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                 static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base};
    for (const uint16_t index : indices)
        list.push_back(index);
}

// Applies each record that starts at or before p and moves p past the tag's characters. Adjacent
// tags are taken in one call: in "<b><i>x" p goes from 0 to 3 to 6.
void TextLayoutState::ApplyFormatChanges(int& p)
{
    while (m_NextFormat < m_Formats.size() && m_Formats[m_NextFormat].startPosition <= p)
    {
        const TextFormatChange& change = m_Formats[m_NextFormat++];
        const int end = std::min(p + change.skipLength, m_Length);
        for (; p < end; ++p)
            EmptyQuad(p);
        m_Stack.Apply(change);
        if ((change.kind & kFormatImage) == 0 || change.IsClosing() || p == 0)
            continue;
        const FontFormatStack::Entry& top = m_Stack.Top();
        const int fontSize = FontSize();
        const float size = static_cast<float>(top.size != 0 ? top.size : fontSize);
        const float ascent = m_Font != nullptr ? m_Font->GetAscent() : 0.0F;
        // The height scales like the text: size 40 with font size 20 and ascent 15 gives 30. The
        // width follows the aspect ratio of imageRect, so a 2 by 1 rectangle gives 60.
        const float h = m_Font != nullptr && fontSize != 0 ? size / static_cast<float>(fontSize) * ascent : ascent;
        const float w = top.imageRect.height != 0.0F ? h * (top.imageRect.width / top.imageRect.height) : 0.0F;
        const Rectf& image = top.imageRect;
        const Vector3f corners[4] = {Vector3f(m_Pen.x, m_Pen.y + ascent - h, m_Pen.z),
                                     Vector3f(m_Pen.x + w, m_Pen.y + ascent - h, m_Pen.z),
                                     Vector3f(m_Pen.x + w, m_Pen.y + ascent, m_Pen.z),
                                     Vector3f(m_Pen.x, m_Pen.y + ascent, m_Pen.z)};
        const Vector2f uvs[4] = {Vector2f(image.x, image.y + image.height),
                                 Vector2f(image.x + image.width, image.y + image.height),
                                 Vector2f(image.x + image.width, image.y), Vector2f(image.x, image.y)};
        // The image takes the slot of the tag's last character, overwriting the empty quad put
        // there by the loop above.
        SetQuad(p - 1, corners, uvs, top.color);
        AddIndices(p - 1, top.material);
        m_Pen.x += Pixel(w);
        m_LineWidth = m_Pen.x;
    }
}

void TextLayoutState::Shift(int first, int last, float dx, float dy)
{
    for (int i = std::max(first, 0); i <= last && i <= m_Length; ++i)
    {
        for (int k = 0; k < 4; ++k)
        {
            m_Positions[4 * i + k].x += dx;
            m_Positions[4 * i + k].y += dy;
        }
        m_Generator.m_CursorPoints[i].x += dx;
        m_Generator.m_CursorPoints[i].y += dy;
    }
}

void TextLayoutState::AlignTextLine(int first, int last, float width)
{
    // Lines are set from x = 0, so centred ones end up around 0 and right-aligned ones end at 0.
    // Rounding comes before the minus sign: with pixel correction, a centred width of 101 moves by
    // -51.
    if (m_Settings.alignment == kAlignCenter)
        Shift(first, last, -Pixel(width / 2.0F), 0.0F);
    else if (m_Settings.alignment == kAlignRight)
        Shift(first, last, -width, 0.0F);
}

void TextLayoutState::Space(int p)
{
    EmptyQuad(p);
    const float advance =
        m_Font != nullptr ? m_Font->GetCharacterWidth(' ', m_Stack.Top().size, m_Stack.Top().style) : 0.0F;
    // Only the first space of a run records this, so a break after several spaces ends the line
    // before all of them.
    if (m_PendingSpace == 0.0F)
        m_SpaceStartX = m_Pen.x;
    m_PendingSpace += advance;
    m_WordStart = p + 1;
    m_WordWidth = 0.0F;
    m_WordStartX = m_Pen.x + advance;
    m_Pen.x += advance;
}

void TextLayoutState::Tab(int p)
{
    if (m_PendingSpace == 0.0F)
        m_SpaceStartX = m_Pen.x;
    // The line width is set to an absolute position below, which already includes earlier spaces;
    // keeping them pending would count them twice.
    m_PendingSpace = 0.0F;
    // The next stop lies strictly beyond the pen: with a tab size of 40, x = 0 goes to 40, 40 to
    // 80 and 55 to 80.
    const float tabSize = m_Settings.tabSize;
    // A tab size of 0 or less has no stops: the tab moves nothing.
    const float stop = tabSize > 0.0F ? tabSize * (std::floor(m_Pen.x / tabSize) + 1.0F) : m_Pen.x;
    if (m_Settings.wrapWidth != 0.0F && stop > m_Settings.wrapWidth)
    {
        AlignTextLine(m_LineStart, p - 1, m_LineWidth);
        m_Pen.y += m_LineHeight;
        m_Pen.x = m_LineWidth = tabSize;
        m_WidestLine = std::max(m_WidestLine, tabSize);
        m_LineStart = p + 1;
    }
    else
    {
        m_Pen.x = m_LineWidth = stop;
    }
    EmptyQuad(p);
    m_WordStart = p + 1;
    m_WordWidth = 0.0F;
    m_WordStartX = m_Pen.x;
}

void TextLayoutState::NewLine(int p)
{
    EmptyQuad(p);
    // Must run before the resets below, since it needs this line's start and width. Slot p is
    // included so that the cursor point at the line end moves too.
    AlignTextLine(m_LineStart, p, m_LineWidth);
    m_Pen.x = 0.0F;
    m_Pen.y += m_LineHeight;
    m_WidestLine = std::max(m_WidestLine, m_LineWidth);
    m_LineWidth = 0.0F;
    m_PendingSpace = 0.0F;
    m_LineStart = m_WordStart = p + 1;
    m_WordWidth = 0.0F;
    m_WordStartX = 0.0F;
}

void TextLayoutState::PlaceCharacter(int p, int code)
{
    const FontFormatStack::Entry& top = m_Stack.Top();
    Rectf vert(0.0F, 0.0F, 0.0F, 0.0F);
    Rectf uv(0.0F, 0.0F, 0.0F, 0.0F);
    bool flipped = false;
    float advance = 0.0F;
    if (m_Font != nullptr)
    {
        m_Font->GetCharacterRenderInfo(code, top.size, top.style, vert, uv, flipped);
        advance = m_Font->GetCharacterWidth(code, top.size, top.style);
    }
    if (m_Settings.pixelCorrect)
    {
        advance = Round(advance);
        vert = Rectf(Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height));
    }

    float kerning = 0.0F;
    if (m_Font != nullptr && m_Previous != -1 && m_Font->GetKerning(m_Previous, code, kerning))
    {
        if (m_Settings.size != 0 && FontSize() != 0)
            kerning = Pixel(kerning * static_cast<float>(m_Settings.size) / static_cast<float>(FontSize()));
        m_Pen.x += kerning;
    }

    const Vector3f corners[4] = {Vector3f(m_Pen.x + vert.x, m_Pen.y - vert.y, m_Pen.z),
                                 Vector3f(m_Pen.x + vert.x + vert.width, m_Pen.y - vert.y, m_Pen.z),
                                 Vector3f(m_Pen.x + vert.x + vert.width, m_Pen.y - (vert.y + vert.height), m_Pen.z),
                                 Vector3f(m_Pen.x + vert.x, m_Pen.y - (vert.y + vert.height), m_Pen.z)};
    Vector2f uvs[4] = {Vector2f(uv.x, uv.y + uv.height), Vector2f(uv.x + uv.width, uv.y + uv.height),
                       Vector2f(uv.x + uv.width, uv.y), Vector2f(uv.x, uv.y)};
    // Exchanging these opposite corners swaps the two texture axes.
    if (flipped)
        std::swap(uvs[0], uvs[2]);
    SetQuad(p, corners, uvs, top.color);
    AddIndices(p, top.material);

    // Tested after the quad is written, so a wrap has to move this character as well. A line that
    // fills the width exactly still fits, and a width of 0 turns wrapping off.
    if (m_Settings.wrapWidth != 0.0F && m_Pen.x + advance > m_Settings.wrapWidth)
    {
        float lineEnd = m_SpaceStartX;
        // With no earlier break point in the line, the break falls inside the word, just before
        // this character.
        if (m_WordStart == m_LineStart)
        {
            m_WordStart = p;
            m_WordWidth = 0.0F;
            m_WordStartX = m_Pen.x;
            lineEnd = m_Pen.x;
        }
        AlignTextLine(m_LineStart, m_WordStart - 1, lineEnd);
        // The word keeps its spacing and moves to x = 0 of the next line. With a wrap width of
        // 100, 10 units per character and no kerning, "aaaaaa bbbb" breaks at the fourth b: the
        // first line ends at 60, characters 7 to 10 move by -70, and the pen goes from 100 to 30.
        Shift(m_WordStart, p, -m_WordStartX, m_LineHeight);
        m_WidestLine = std::max(m_WidestLine, m_LineWidth);
        m_Pen.x -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        m_Pen.y += m_LineHeight;
        m_LineStart = m_WordStart;
        m_WordStartX = 0.0F;
        // The spaces stay on the old line; without this, the sum below would add them to the new
        // one.
        m_PendingSpace = 0.0F;
    }

    m_WordWidth += advance;
    m_Pen.x += advance;
    m_LineWidth += advance + m_PendingSpace;
    m_PendingSpace = 0.0F;
    m_Previous = code;
}

void TextLayoutState::LayoutAll()
{
    // Runs one step past the text and treats m_Length as a line feed, so the last line is aligned
    // and counted like the others. An empty text thus makes one line.
    for (int p = 0; p <= m_Length; ++p)
    {
        ApplyFormatChanges(p);
        if (p > m_Length)
            break;
        // Written before the character is handled, because a wrap or a line end shifts this point
        // together with the quad.
        m_Generator.m_CursorPoints[p] = Vector2f(m_Pen.x, m_Pen.y - m_FirstBaseline);
        const int code = p < m_Length ? m_Text[p] : '\n';
        if (code == '\t')
            Tab(p);
        else if (code == ' ')
            Space(p);
        else if (code == '\n')
            NewLine(p);
        else
            PlaceCharacter(p, code);
    }
}

void TextLayoutState::ComputeRect()
{
    Rectf& rect = m_Generator.m_Rect;
    // The pen has moved one line height per line, so three lines of 20 give 60 once the first
    // line's offset is taken out.
    rect.height = m_Pen.y - m_FirstBaseline;
    rect.y = 0.0F;
    const float widest = Pixel(m_WidestLine);
    switch (m_Settings.alignment)
    {
    case kAlignLeft:
        rect.x = 0.0F;
        rect.width = widest;
        break;
    case kAlignCenter:
        rect.x = -Pixel(widest / 2.0F);
        rect.width = widest;
        break;
    case kAlignRight:
        rect.x = -widest;
        rect.width = std::fabs(widest);
        break;
    default:
        rect.x = 0.0F;
        rect.width = 0.0F;
        break;
    }
}

void TextLayoutState::FinishMesh()
{
    Mesh& mesh = *m_Generator.m_Mesh;
    mesh.SetSubMeshCount(static_cast<uint32_t>(m_MaterialCount));
    for (int i = 0; i < m_MaterialCount; ++i)
    {
        // A material without characters keeps its submesh but gets no indices, so submesh numbers
        // still match material numbers.
        if (!m_Indices[i].empty())
            mesh.SetIndices(m_Indices[i].data(), static_cast<uint32_t>(m_Indices[i].size()), static_cast<uint32_t>(i),
                            kPrimitiveTriangles, kIndices16Bit);
    }
    const Rectf& rect = m_Generator.m_Rect;
    // Min and max order the corners even if a side is negative. A centred rectangle of 100 by 20
    // gives centre (0, 10) and half sizes (50, 10).
    const Vector3f low(std::min(rect.x, rect.x + rect.width), std::min(rect.y, rect.y + rect.height), 0.0F);
    const Vector3f high(std::max(rect.x, rect.x + rect.width), std::max(rect.y, rect.y + rect.height), 0.0F);
    mesh.SetBounds(AABB((low + high) * 0.5F, (high - low) * 0.5F));
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), true);
}

void TextMeshGenerator::Generate()
{
    TextLayoutState state(*this, GetFont());
    state.ApplyFormats();
    state.LayoutAll();
    state.ComputeRect();
    state.FinishMesh();
}
