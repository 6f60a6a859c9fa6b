#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/IMGUI/Style/GUIStyleRecords.h"

// Where a style places image and text inside its content rectangle.
enum GUIImagePosition
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3
};

enum GUITextClipping
{
    kTextOverflow = 0,
    kTextClip = 1
};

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
                                    int imagePosition, int anchor, const Vector2f& contentOffset);

// The one native content filled from a managed GUIContent (text, image when it is a texture,
// tooltip); a null one logs and gives empty content. Reused by every call.
GUIContent& GetTempGUIContentFromScripting(ScriptingObjectPtr managedContent);
// The same into a scratch record of the prefix label's own, which no other conversion touches.
GUIContent& GetPrefixLabelGUIContentFromScripting(ScriptingObjectPtr managedContent);
