#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"
#include "Runtime/Text/TextEnums.h"

// Where a style places image and text inside its content rectangle.
enum GUIImagePosition : int
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3
};

// Whether a style's text that does not fit is drawn beyond its rectangle or cut at its edge.
enum GUITextClipping : int
{
    kTextOverflow = 0,
    kTextClip = 1
};

// A style record's stored settings as the enums they hold. The record keeps ints, so numbers
// outside an enum pass and are kept.
inline FontStyle GetGUIStyleFontStyle(const GUIStyle& style) { return static_cast<FontStyle>(style.fontStyle); }
inline TextAnchor GetGUIStyleAlignment(const GUIStyle& style) { return static_cast<TextAnchor>(style.alignment); }
inline GUITextClipping GetGUIStyleTextClipping(const GUIStyle& style)
{
    return static_cast<GUITextClipping>(style.textClipping);
}
inline GUIImagePosition GetGUIStyleImagePosition(const GUIStyle& style)
{
    return static_cast<GUIImagePosition>(style.imagePosition);
}

// The placed image and text of a content rectangle, and the size they take together.
struct GUIContentRects
{
    Rectf image{0.0F, 0.0F, 0.0F, 0.0F};
    Rectf text{0.0F, 0.0F, 0.0F, 0.0F};
    Vector2f total{0.0F, 0.0F};
};

// Places an image of imageSize beside, above or without a text of textSize in the content
// rectangle by the anchor; images are scaled down to fit, never up.
GUIContentRects CalcGUIContentRects(const Rectf& contentRect, const Vector2f& imageSize, const Vector2f& textSize,
                                    GUIImagePosition imagePosition, TextAnchor anchor, const Vector2f& contentOffset);

// The one native content filled from a managed GUIContent (text, image when it is a texture,
// tooltip); a null one logs and gives empty content. Reused by every call.
GUIContent& GetTempGUIContentFromScripting(ScriptingObjectPtr managedContent);
// The same into a scratch record of the prefix label's own, which no other conversion touches.
GUIContent& GetPrefixLabelGUIContentFromScripting(ScriptingObjectPtr managedContent);
