/*
 * Turns a style, a rectangle and some content into draw calls, and answers the size and cursor
 * questions that layout and text editing ask. Each draw picks one of the style's states, draws its
 * background, then lays out text and image inside the padding and draws them under a clip. Text
 * work goes through GetGenerator, so measuring, drawing and cursor lookup share the same font,
 * anchor and tab settings. A missing font comes back as null and is treated as text of zero size.
 * The clip rectangle is shared drawing state: a step that narrows it puts the visible rectangle
 * back afterwards.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr float kTabSize = 16.0F;
// Upper bound on the minimum width that CalcMinMaxWidth reports for a wrapping style: text 200
// wide gives 32, text 20 wide gives 20.
constexpr float kMinWrappedWidth = 32.0F;

PPtr<Font> s_DefaultFont;
// Filled by GetCurrentFont only once the built-in font is known to have a material, so a failed
// lookup is tried again on the next call.
PPtr<Font> s_BuiltinFont;

// ID 0 means no texture. The dynamic_cast also gives null when the ID belongs to an object of
// another type, so callers have a single null case to handle.
Texture* ResolveTexture(int instanceID)
{
    return instanceID != 0 ? dynamic_cast<Texture*>(Object::IDToPointer(instanceID)) : nullptr;
}

// A state takes part in GetStyleState's choice only when its background resolves to a texture. A
// text colour alone does not make it count.
bool Counts(const GUIStyleState& state)
{
    return ResolveTexture(state.background) != nullptr;
}

ColorRGBA32 ToColor32(const ColorRGBAf& color)
{
    return ColorRGBA32(ColorChannelToByte(color.r), ColorChannelToByte(color.g), ColorChannelToByte(color.b), ColorChannelToByte(color.a));
}

Vector2f ImageSize(const Texture* image)
{
    return image != nullptr ? Vector2f(static_cast<float>(image->GetPixelWidth()), static_cast<float>(image->GetPixelHeight()))
                            : Vector2f(0.0F, 0.0F);
}

// Padding is taken off all four sides: a rect at (0, 0) of 100 by 20 with padding 4 everywhere
// gives (4, 4) and 92 by 12.
Rectf ContentRect(const GUIStyle& style, const Rectf& rect)
{
    const RectOffset& p = style.padding;
    return Rectf(rect.x + static_cast<float>(p.left), rect.y + static_cast<float>(p.top),
                 rect.width - static_cast<float>(p.left + p.right), rect.height - static_cast<float>(p.top + p.bottom));
}

// Rectangles that don't overlap give a zero width or height instead of a negative one, which is
// what ContentClipRect tests for.
Rectf Intersect(const Rectf& a, const Rectf& b)
{
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.GetXMax(), b.GetXMax());
    const float bottom = std::min(a.GetYMax(), b.GetYMax());
    return Rectf(left, top, std::max(0.0F, right - left), std::max(0.0F, bottom - top));
}

// The text layout of a style, cached by the generator.
TextMeshGenerator* GetGenerator(const GUIStyle& style, const UTF16String& text, float wrapWidth, const ColorRGBAf& color,
                                bool fontSettings = true)
{
    Font* const font = style.GetCurrentFont();
    if (font == nullptr)
        return nullptr;
    TextLayoutSettings settings;
    settings.fontID = font->GetInstanceID();
    settings.anchor = style.alignment;
    settings.alignment = kAlignFromAnchor;
    settings.wrapWidth = wrapWidth;
    settings.tabSize = kTabSize;
    settings.lineSpacing = 1.0F;
    settings.richText = style.richText;
    settings.pixelCorrect = true;
    settings.color = ToColor32(color);
    // Without fontSettings the size and style keep the defaults of TextLayoutSettings.
    // CalcMinMaxWidth asks for this when the style names no font of its own.
    if (fontSettings)
    {
        settings.size = style.fontSize;
        settings.style = GetGUIStyleFontStyle(style);
    }
    return TextMeshGenerator::Get(text, settings);
}

// A null generator, from empty text or a missing font, measures as zero, so the layout code needs
// no check of its own.
Vector2f TextSize(const TextMeshGenerator* generator)
{
    return generator != nullptr ? Vector2f(generator->GetRect().width, generator->GetRect().height) : Vector2f(0.0F, 0.0F);
}

// A zero denominator gives scale 0, so an image without width or height collapses instead of
// dividing by zero.
float ImageScale(float numerator, float denominator)
{
    return denominator != 0.0F ? numerator / denominator : 0.0F;
}

// Zero stands for no wrapping. Only an image on the left narrows the text; in the other positions
// text wraps at the full content width.
float WrapWidth(const GUIStyle& style, const Rectf& contentRect, const Vector2f& imageSize)
{
    if (!style.wordWrap)
        return 0.0F;
    float width = contentRect.width;
    if (style.imagePosition == kImageLeft && imageSize.x > 0.0F)
    {
        // The text size isn't known yet, so the image is scaled against the whole content rect.
        // With content 100 by 20 and an image 40 by 40, the scale is min(0.5, 2.5) = 0.5, the
        // image takes 20 and the text wraps at 80.
        const float scale = std::clamp(std::min(ImageScale(contentRect.height, imageSize.y), ImageScale(contentRect.width, imageSize.x)),
                                       0.0F, 1.0F);
        width -= GUISnapToPixel(imageSize.x * scale);
    }
    return width;
}

// Solid fills such as cursors, underlines and selection bars are the white texture tinted by the
// colour. It draws under whatever clip is set, so the caller must have set the right one.
void DrawUntexturedRect(const Rectf& rect, const ColorRGBAf& color)
{
    if (!IsGfxDeviceAvailable())
        return;
    DrawGUITexture({.screenRect = rect,
                    .texture = GetBuiltinWhiteTexture(),
                    .color = ToColor32(color),
                    .material = GetGUIClipMaterial()});
}

// The clip of content text: the content rectangle (with the offsets) within the visible rect
// for clipping styles whose content does not fit, else the visible rect. False when nothing of
// it shows.
bool ContentClipRect(const GUIStyle& style, const GUIState& state, const Rectf& contentRect, bool fits, Rectf& clip)
{
    const Rectf& visible = state.GetClipState().GetVisibleRect();
    if (style.textClipping == kTextOverflow || fits)
    {
        clip = visible;
        return true;
    }
    // The clip moves with both offsets, while the text itself is moved by contentOffset alone.
    // Changing clipOffset therefore slides the window over text that stays in place.
    const Rectf moved(contentRect.x + style.contentOffset.x + style.clipOffset.x,
                      contentRect.y + style.contentOffset.y + style.clipOffset.y, contentRect.width, contentRect.height);
    clip = Intersect(moved, visible);
    return clip.width > 0.0F && clip.height > 0.0F;
}

// The state's background, tinted by the GUI colours, grown by the overflow, nine-sliced.
void DrawStyleBackground(const GUIStyle& style, const GUIState& state, const Rectf& drawn, const GUIStyleState& styleState)
{
    // Set before the texture test, so the clip is the visible rectangle on return even when the
    // state has no background.
    SetGUIClipRect(state.GetClipState().GetVisibleRect());
    Texture* const background = ResolveTexture(styleState.background);
    if (background == nullptr)
        return;
    ColorRGBAf color = state.color * state.backgroundColor;
    if (state.enabled == 0)
        color.a *= 0.5F;
    const RectOffset& overflow = style.overflow;
    // Overflow enlarges only the background: drawn at (10, 10) with 100 by 20 and overflow 2 on
    // each side, it covers (8, 8) with 104 by 24. The content is still laid out from the rectangle
    // without overflow.
    const Rectf target(drawn.x - static_cast<float>(overflow.left), drawn.y - static_cast<float>(overflow.top),
                       drawn.width + static_cast<float>(overflow.left + overflow.right),
                       drawn.height + static_cast<float>(overflow.top + overflow.bottom));
    const RectOffset& border = style.border;
    DrawGUITexture({.screenRect = target,
                    .texture = background,
                    .leftBorder = border.left,
                    .rightBorder = border.right,
                    .topBorder = border.top,
                    .bottomBorder = border.bottom,
                    .color = ToColor32(color),
                    .material = GetGUIClipMaterial()});
}

// The content's text and image placed in the rectangle less the padding.
void DrawStyleContent(const GUIStyle& style, const GUIState& state, const Rectf& drawn, const GUIContent& content,
                      const GUIStyleState& styleState)
{
    // The image takes the global and content tints but not the state's text colour. The text takes
    // all three, and backgroundColor touches neither.
    ColorRGBAf imageColor = state.color * state.contentColor;
    ColorRGBAf textColor = styleState.textColor * imageColor;
    if (state.enabled == 0)
    {
        imageColor.a *= 0.5F;
        textColor.a *= 0.5F;
    }
    const Rectf contentRect = ContentRect(style, drawn);
    Texture* const image = style.imagePosition != kTextOnly ? ResolveTexture(content.image) : nullptr;
    const Vector2f imageSize = ImageSize(image);
    // The colour goes into the generator's settings, so the disabled fade has to be applied to
    // textColor before this call.
    TextMeshGenerator* const generator =
        style.imagePosition != kImageOnly && content.text.GetLength() > 0
            ? GetGenerator(style, content.text, WrapWidth(style, contentRect, imageSize), textColor)
            : nullptr;
    const GUIContentRects rects =
        CalcGUIContentRects(contentRect, imageSize, TextSize(generator), GetGUIStyleImagePosition(style),
                            GetGUIStyleAlignment(style), style.contentOffset);
    // The total leaves out contentOffset, so content that is small enough counts as fitting even
    // when the offset pushes it past the content rectangle. It is then clipped by the visible
    // rectangle alone.
    const bool fits = rects.total.x <= contentRect.width && rects.total.y <= contentRect.height;
    Rectf clip;
    if (!ContentClipRect(style, state, contentRect, fits, clip))
        return;
    SetGUIClipRect(clip);
    if (rects.text.width > 0.0F && generator != nullptr)
        DrawGUIText(rects.text, *generator);
    if (rects.image.width > 0.0F)
        DrawGUITexture({.screenRect = rects.image,
                        .texture = image,
                        .color = ToColor32(imageColor),
                        .material = GetGUIClipMaterial()});
    // DrawCursor sets no clip itself, so a content clip left in place here could cut off what is
    // drawn next.
    SetGUIClipRect(state.GetClipState().GetVisibleRect());
}
}

// Works in two passes: the first scales the image and finds the total size, the second anchors
// that total in the rectangle and places both parts in it. Text is never scaled, and an image is
// only ever shrunk.
GUIContentRects CalcGUIContentRects(const Rectf& c, const Vector2f& imageSize, const Vector2f& textSize,
                                    GUIImagePosition imagePosition, TextAnchor anchor, const Vector2f& offset)
{
    GUIContentRects rects;
    Vector2f image(0.0F, 0.0F);
    const float iw = imageSize.x;
    const float ih = imageSize.y;
    const float tw = textSize.x;
    const float th = textSize.y;
    switch (imagePosition)
    {
    case kImageLeft:
        if (iw > 0.0F)
        {
            // The image gets the width the text leaves over. With content 100 by 20, image 40 by
            // 40 and text 50 by 12, the scale is min(20/40, 50/40) = 0.5, so the image is 20 by 20
            // and the total 70 by 20. Text wider than the content would make the scale negative,
            // and the clamp turns that into no image.
            const float scale = std::clamp(std::min(ImageScale(c.height, ih), ImageScale(c.width - tw, iw)), 0.0F, 1.0F);
            image = Vector2f(GUISnapToPixel(iw * scale), GUISnapToPixel(ih * scale));
        }
        rects.total = Vector2f(image.x + tw, std::max(image.y, th));
        break;
    case kImageAbove:
        if (iw > 0.0F)
        {
            // Here the text takes its height first. With content 100 by 50, image 40 by 40 and
            // text 14 high, the scale is min(2.5, 36/40) = 0.9 and the image becomes 36 by 36.
            const float scale = std::clamp(std::min(ImageScale(c.width, iw), ImageScale(c.height - th, ih)), 0.0F, 1.0F);
            image = Vector2f(GUISnapToPixel(iw * scale), GUISnapToPixel(ih * scale));
        }
        rects.total = Vector2f(std::max(image.x, tw), image.y + th);
        break;
    case kImageOnly:
        if (iw > 0.0F)
        {
            const float scale = std::min({ImageScale(c.height, ih), ImageScale(c.width, iw), 1.0F});
            image = Vector2f(GUISnapToPixel(iw * scale), GUISnapToPixel(ih * scale));
        }
        rects.total = image;
        break;
    default:
        rects.total = Vector2f(tw, th);
        break;
    }

    static const float kAnchorX[9] = {0.0F, 0.5F, 1.0F, 0.0F, 0.5F, 1.0F, 0.0F, 0.5F, 1.0F};
    static const float kAnchorY[9] = {0.0F, 0.0F, 0.0F, 0.5F, 0.5F, 0.5F, 1.0F, 1.0F, 1.0F};
    // Anchors count row by row from the top left, so 4 is the centre and 8 the bottom right. A
    // value outside 0 to 8 is treated as top left.
    const int a = anchor >= 0 && anchor < 9 ? anchor : 0;
    // The anchor factor shares out the free space: content 100 wide, total 70 and factor 0.5 put
    // the origin 15 in. When the total is larger, the free space is negative and centred content
    // sticks out equally on both sides.
    const Vector2f origin(GUISnapToPixel(c.x + (c.width - rects.total.x) * kAnchorX[a] + offset.x),
                          GUISnapToPixel(c.y + (c.height - rects.total.y) * kAnchorY[a] + offset.y));
    switch (imagePosition)
    {
    case kImageLeft:
        if (image.x > 0.0F)
            rects.image = Rectf(origin.x, origin.y + (rects.total.y - image.y) * 0.5F, image.x, image.y);
        // Beside an image the text starts one unit past its right edge, a gap that the total
        // doesn't include. Without an image it starts at the origin.
        if (tw > 0.0F)
            rects.text = Rectf(image.x > 0.0F ? origin.x + image.x + 1.0F : origin.x, origin.y + (rects.total.y - th) * 0.5F, tw, th);
        break;
    case kImageAbove:
        if (image.x > 0.0F)
            rects.image = Rectf(GUISnapToPixel(origin.x + (rects.total.x - image.x) * 0.5F), origin.y, image.x, image.y);
        if (tw > 0.0F)
            rects.text = Rectf(GUISnapToPixel(origin.x + (rects.total.x - tw) * 0.5F), origin.y + image.y, tw, th);
        break;
    case kImageOnly:
        if (image.x > 0.0F)
            rects.image = Rectf(GUISnapToPixel(origin.x + (rects.total.x - image.x) * 0.5F), origin.y, image.x, image.y);
        break;
    default:
        if (tw > 0.0F)
            rects.text = Rectf(origin.x, origin.y, tw, th);
        break;
    }
    return rects;
}

// Applies to every style whose own font doesn't resolve, from its next GetCurrentFont call on,
// since styles don't store the font they resolved.
void GUIStyle::SetDefaultFont(Font* font)
{
    s_DefaultFont = PPtr<Font>(font);
}

// Tries the style's own font, then the default font, then the built-in one. It can still return
// null, so callers have to check.
Font* GUIStyle::GetCurrentFont() const
{
    if (Font* const own = font != 0 ? dynamic_cast<Font*>(Object::IDToPointer(font)) : nullptr)
        return own;
    if (Font* const fallback = s_DefaultFont)
        return fallback;
    Font* builtin = s_BuiltinFont;
    if (builtin == nullptr)
    {
        builtin = GetBuiltinFont();
        if (builtin == nullptr || builtin->GetMaterial() == nullptr)
        {
            LogStringToConsole("Couldn't load default font or font material!", 0, "", 0, kLog);
            return nullptr;
        }
        s_BuiltinFont = PPtr<Font>(builtin);
    }
    return builtin;
}

// Zero without a font, which makes cursors and selection bars zero high.
float GUIStyle::GetLineHeight() const
{
    const Font* const current = GetCurrentFont();
    return current != nullptr ? current->GetLineSpacing(fontSize) : 0.0F;
}

// The checks run from weakest to strongest and each may replace the choice of the one before, so
// their order is the priority: hover, focus, active, disabled, then the fallbacks.
const GUIStyleState& GUIStyle::GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on,
                                             bool hasKeyboardFocus) const
{
    const int base = on ? kOnNormal : kNormal;
    const GUIStyleState& hover = states[base + kHover];
    const GUIStyleState& active = states[base + kActive];
    const GUIStyleState& focused = states[base + kFocused];
    const GUIStyleState* chosen = isHover && Counts(hover) ? &hover : nullptr;
    if (hasKeyboardFocus)
    {
        // Focus wins over hover. A style without a textured focused state shows its hover look for
        // a focused control, even with the mouse elsewhere.
        if (Counts(focused))
            chosen = &focused;
        else if (Counts(hover))
            chosen = &hover;
    }
    // Active also needs hover, so a pressed control loses its pressed look while the mouse is
    // dragged off it.
    if (isActive && isHover && Counts(active))
        chosen = &active;
    if (state.enabled == 0)
        chosen = &states[base];
    // An on control falls back to the plain on look before the off look. If only kNormal and
    // kOnNormal have textures, a hovered on control ends here with kOnNormal.
    if (on && (state.enabled == 0 || chosen == nullptr || !Counts(*chosen)))
        chosen = &states[kOnNormal];
    // The last resort is taken without a texture test, so the result is always a valid state, and
    // a style with no backgrounds still gets its text colour from kNormal.
    if (chosen == nullptr || !Counts(*chosen))
        chosen = &states[kNormal];
    return *chosen;
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const
{
    // A fixed size of 0 means none is set, and the rectangle's own size is used.
    const float width = fixedWidth != 0.0F ? fixedWidth : rect.width;
    const float height = fixedHeight != 0.0F ? fixedHeight : rect.height;
    // The edges are snapped and the size is derived from them, so two rectangles that share an
    // edge before snapping still touch afterwards.
    const float left = GUISnapToPixel(rect.x);
    const float top = GUISnapToPixel(rect.y);
    const float right = GUISnapToPixel(rect.x + width);
    const float bottom = GUISnapToPixel(rect.y + height);
    const Rectf drawn(left, top, right - left, bottom - top);
    const Rectf& visible = state.GetClipState().GetVisibleRect();
    // Only rows wholly above or below the visible rectangle are skipped, which spares long lists
    // the layout work. Anything off to the side is left to the clip.
    if (bottom < visible.y || top > visible.GetYMax())
        return;
    // Clearing hover also suppresses the active look, because GetStyleState requires both.
    if (!GUIState::GetSharedIDs().hoverAllowed)
        isHover = false;
    const GUIStyleState& styleState = GetStyleState(state, isHover, isActive, on, hasKeyboardFocus);
    DrawStyleBackground(*this, state, drawn, styleState);
    DrawStyleContent(*this, state, drawn, content, styleState);
}

void GUIStyle::DrawForControl(GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on) const
{
    const Vector2f& mouse = state.GetEvent().mousePosition;
    // The left and top edges are inside, the right and bottom ones are not, so a point on the
    // border between two neighbours belongs to just one of them.
    const bool inside = mouse.x >= rect.x && mouse.x < rect.GetXMax() && mouse.y >= rect.y && mouse.y < rect.GetYMax();
    const int hot = state.GetHotControl();
    bool isHover = false;
    const bool insideClip = inside && state.GetClipState().GetEnabled();
    if (insideClip)
    {
        state.mouseUsed = 1;
        // While another control owns the mouse, this one shows no hover, so dragging across it
        // doesn't light it up.
        isHover = hot == 0 || hot == controlID;
    }
    const bool isActive = state.enabled != 0 && hot == controlID && inside;
    const bool hasKeyboardFocus =
        state.GetKeyboardControl() == controlID && state.enabled != 0 && state.showKeyboardControl != 0;
    Draw(state, rect, content, isHover, isActive, on, hasKeyboardFocus);
    if (content.tooltip.GetLength() > 0)
    {
        // The hot control keeps its tooltip after the mouse has left it. Others show theirs
        // whenever the mouse is over them in the clip, even while another control is hot.
        if (insideClip || isHover || hot == controlID)
            state.SetMouseTooltip(&content.tooltip);
        if (hasKeyboardFocus)
            state.SetKeyboardTooltip(&content.tooltip);
    }
}

void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content,
                                     const TextSelectionDraw& selection) const
{
    const float width = fixedWidth != 0.0F ? fixedWidth : rect.width;
    const float height = fixedHeight != 0.0F ? fixedHeight : rect.height;
    const Rectf drawn(GUISnapToPixel(rect.x), GUISnapToPixel(rect.y), GUISnapToPixel(width), GUISnapToPixel(height));
    const GUIStyleState& styleState =
        GetStyleState(state, selection.isHover, selection.isActive, selection.on, selection.hasKeyboardFocus);
    DrawStyleBackground(*this, state, drawn, styleState);
    // Drawn between background and content, so the highlight lies behind the text. A disabled or
    // unfocused field shows neither selection nor cursor.
    if (selection.hasKeyboardFocus && state.enabled != 0)
        DrawTextSelection(state, drawn, content, styleState, selection);
    DrawStyleContent(*this, state, drawn, content, styleState);
}

void GUIStyle::DrawTextSelection(GUIState& state, const Rectf& drawn, const GUIContent& content,
                                 const GUIStyleState& styleState, const TextSelectionDraw& selection) const
{
    int first = selection.first;
    const int last = selection.last;
    const Rectf& visible = state.GetClipState().GetVisibleRect();
    const Rectf contentRect = ContentRect(*this, drawn);
    const float lineHeight = GetLineHeight();
    Rectf clip = visible;
    // Passing false for fits applies the content rectangle even to text that is small enough. The
    // result needs no check: with no overlap the clip has zero size and nothing shows.
    if (textClipping == kTextClip)
        ContentClipRect(*this, state, contentRect, false, clip);
    SetGUIClipRect(clip);
    // GetCursorPixelPosition adds clipOffset, but DrawStyleContent places the text without it.
    // Taking it off again lines the cursor and highlight up with the glyphs.
    const auto position = [&](int index) {
        const Vector2f p = GetCursorPixelPosition(drawn, content, index);
        return Vector2f(p.x - clipOffset.x, p.y - clipOffset.y);
    };
    if (selection.drawAsComposition)
    {
        // The selection may run backwards, so the ends are put in text order first. They share a
        // line when their y values are equal.
        const Vector2f a = position(std::min(first, last));
        const Vector2f b = position(std::max(first, last));
        // Three percent of the line height but at least 1: a line of 20 gives 1, a line of 50
        // gives 1.5.
        const float thickness = std::max(1.0F, 0.03F * lineHeight);
        const ColorRGBAf color = styleState.textColor * state.color * state.contentColor;
        float lineTop = a.y;
        float startX = a.x;
        while (lineTop < b.y - 0.01F)
        {
            DrawUntexturedRect(Rectf(startX, lineTop + 0.95F * lineHeight - thickness, contentRect.GetXMax() + 1.0F - startX, thickness),
                               color);
            startX = contentRect.x;
            lineTop += std::ceil(lineHeight);
        }
        DrawUntexturedRect(Rectf(startX, lineTop + 0.95F * lineHeight - thickness, b.x + 1.0F - startX, thickness), color);
        // Collapses the range so that the next branch draws a plain cursor at the composition's
        // end instead of a highlight.
        first = last;
    }
    if (first == last)
    {
        Vector2f p = position(first);
        // A cursor behind the last character that lands on the right edge would fall just outside.
        // With an edge at 100, it moves from 100 to 99 and stays visible.
        if (first == content.text.GetLength() && p.x >= drawn.GetXMax())
            p.x -= 1.0F;
        DrawUntexturedRect(Rectf(p.x, p.y, 1.0F, lineHeight), selection.cursorColor * state.color);
    }
    else
    {
        const Vector2f a = position(std::min(first, last));
        const Vector2f b = position(std::max(first, last));
        const ColorRGBAf color = selection.selectionColor * state.color;
        if (a.y == b.y)
        {
            DrawUntexturedRect(Rectf(a.x, a.y, b.x - a.x + 1.0F, lineHeight), color);
        }
        else
        {
            DrawUntexturedRect(Rectf(a.x, a.y, contentRect.GetXMax() - a.x, lineHeight), color);
            DrawUntexturedRect(Rectf(contentRect.x, a.y + lineHeight, contentRect.width, b.y - a.y - lineHeight), color);
            // A selection that ends at the start of a line has nothing to mark there, and without
            // this test it would leave a bar one unit wide.
            if (b.x != contentRect.x)
                DrawUntexturedRect(Rectf(contentRect.x, b.y, b.x - contentRect.x + 1.0F, lineHeight), color);
        }
    }
    SetGUIClipRect(visible);
}

// Takes clipOffset off for the same reason as DrawTextSelection. The rectangle is used as given,
// neither snapped nor replaced by the fixed size.
void GUIStyle::DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index,
                          const ColorRGBAf& cursorColor) const
{
    if (state.enabled == 0)
        return;
    const Vector2f p = GetCursorPixelPosition(rect, content, index);
    DrawUntexturedRect(Rectf(p.x - clipOffset.x, p.y - clipOffset.y, 1.0F, GetLineHeight()), cursorColor * state.color);
}

Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    if (fixedWidth != 0.0F && fixedHeight != 0.0F)
        return Vector2f(fixedWidth, fixedHeight);
    const bool hasText = content.text.GetLength() > 0;
    // Wrap width 0 measures the text unwrapped, so the width is that of its longest line even for
    // a wrapping style.
    const TextMeshGenerator* const generator =
        hasText && imagePosition != kImageOnly ? GetGenerator(*this, content.text, 0.0F, states[kNormal].textColor) : nullptr;
    const Vector2f text = TextSize(generator);
    const Texture* const image = imagePosition != kTextOnly ? ResolveTexture(content.image) : nullptr;
    const Vector2f picture = ImageSize(image);
    Vector2f size;
    switch (imagePosition)
    {
    case kImageLeft: size = Vector2f(picture.x + text.x, std::max(picture.y, text.y)); break;
    case kImageAbove: size = Vector2f(std::max(picture.x, text.x), picture.y + text.y); break;
    case kImageOnly: size = picture; break;
    default: size = text; break;
    }
    // Empty content still gets one line of height, so an empty field doesn't collapse: line height
    // 16 with padding 3 above and below gives 22.
    if (imagePosition != kImageOnly && !hasText && image == nullptr)
        size.y = GetLineHeight();
    size.x += static_cast<float>(padding.left + padding.right);
    size.y += static_cast<float>(padding.top + padding.bottom);
    // Applied after the padding, so a fixed size is the outer size with padding included.
    if (fixedHeight != 0.0F)
        size.y = fixedHeight;
    if (fixedWidth != 0.0F)
        size.x = fixedWidth;
    return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (fixedHeight != 0.0F)
        return fixedHeight;
    // The real height is what is being worked out, so 1000 stands in for it. It matters only
    // through WrapWidth's image scale, where it keeps images of ordinary height from being shrunk.
    // With width 200, side padding 5 and a 40 by 40 image on the left, the text wraps at 150.
    const Rectf contentRect = ContentRect(*this, Rectf(0.0F, 0.0F, width, 1000.0F));
    const Texture* const image = imagePosition != kTextOnly ? ResolveTexture(content.image) : nullptr;
    const Vector2f picture = ImageSize(image);
    const TextMeshGenerator* const generator =
        content.text.GetLength() > 0 && imagePosition != kImageOnly
            ? GetGenerator(*this, content.text, WrapWidth(*this, contentRect, picture), states[kNormal].textColor)
            : nullptr;
    const float text = TextSize(generator).y;
    float height = 0.0F;
    switch (imagePosition)
    {
    case kImageLeft: height = std::max(text, picture.y); break;
    case kImageAbove: height = text + picture.y; break;
    case kImageOnly: height = picture.y; break;
    default: height = text; break;
    }
    return height + static_cast<float>(padding.top + padding.bottom);
}

// The maximum is the width of the unwrapped text and the minimum is what a wrapping style may be
// squeezed to. Both include padding, except for a fixed width, which is returned as it is.
void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (fixedWidth != 0.0F)
    {
        minWidth = maxWidth = fixedWidth;
        return;
    }
    const TextMeshGenerator* const generator =
        content.text.GetLength() > 0 && imagePosition != kImageOnly
            ? GetGenerator(*this, content.text, 0.0F, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), font != 0)
            : nullptr;
    maxWidth = TextSize(generator).x;
    minWidth = wordWrap ? std::min(maxWidth, kMinWrappedWidth) : maxWidth;
    const Texture* const image = ResolveTexture(content.image);
    if (image != nullptr)
    {
        const float imageWidth = ImageSize(image).x;
        switch (imagePosition)
        {
        case kImageOnly: minWidth = maxWidth = imageWidth; break;
        case kImageAbove:
            minWidth = std::max(minWidth, imageWidth);
            maxWidth = std::max(maxWidth, imageWidth);
            break;
        case kImageLeft:
            // A side image adds to both limits because it takes its width away from the text. An
            // image above only raises them to its own width.
            minWidth += imageWidth;
            maxWidth += imageWidth;
            break;
        default: break;
        }
    }
    const float horizontalPadding = static_cast<float>(padding.left + padding.right);
    minWidth += horizontalPadding;
    maxWidth += horizontalPadding;
}

// Wraps as if there were no image, so positions match the drawn text only when no image narrows
// it. The result includes both offsets, and empty text is passed on too, so an empty field can
// have a cursor.
Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const
{
    const Rectf contentRect = ContentRect(*this, rect);
    const TextMeshGenerator* const generator =
        GetGenerator(*this, content.text, WrapWidth(*this, contentRect, Vector2f(0.0F, 0.0F)), states[kNormal].textColor);
    if (generator == nullptr)
        return Vector2f(0.0F, 0.0F);
    const Vector2f p = generator->GetCursorPosition(contentRect, index);
    return Vector2f(p.x + contentOffset.x + clipOffset.x, p.y + contentOffset.y + clipOffset.y);
}

// The inverse of GetCursorPixelPosition: the offsets are taken off the point before the lookup.
// Both must build the generator with the same settings, or a click would land on a different
// character than the cursor shows.
int GUIStyle::GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& point) const
{
    const Rectf contentRect = ContentRect(*this, rect);
    const TextMeshGenerator* const generator =
        GetGenerator(*this, content.text, WrapWidth(*this, contentRect, Vector2f(0.0F, 0.0F)), states[kNormal].textColor);
    if (generator == nullptr)
        return 0;
    return generator->GetCursorIndexAtPosition(
        contentRect, Vector2f(point.x - contentOffset.x - clipOffset.x, point.y - contentOffset.y - clipOffset.y));
}

// Returns how many leading characters fit, or -1 when there is no font or a character measures
// zero. With characters 10 wide, side padding 4 and width 40, 32 is available, the fourth brings
// the sum to 40 and the result is 3.
int GUIStyle::GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const
{
    Font* const current = GetCurrentFont();
    if (current == nullptr)
        return -1;
    // Uses the same size and style as the width lookups below; the two must stay in step, or the
    // widths would be asked for glyphs that weren't prepared here.
    current->CacheFontForText(text.GetText(), text.GetLength(), fontSize, GetGUIStyleFontStyle(*this));
    const float available = width - static_cast<float>(padding.left + padding.right);
    float sum = 0.0F;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const float characterWidth = current->GetCharacterWidth(text.GetText()[i], fontSize, GetGUIStyleFontStyle(*this));
        if (characterWidth == 0.0F)
            return -1;
        sum += characterWidth;
        // A sum exactly equal to the available width still fits. Characters after the first one
        // that doesn't fit are never measured, so a zero width among them has no effect.
        if (sum > available)
            return i;
    }
    return text.GetLength();
}
