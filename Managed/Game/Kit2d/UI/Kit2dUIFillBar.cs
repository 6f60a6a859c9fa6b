using System;
using TamsoEngine;

// Shows a value from 0 to 1 by the first means it has: the upper-right clip corner of a cropped
// sprite, the local x scale of a transform, or the width of a nine-slice panel between its two
// edges and its full width. Completed fires once each time the value rises to exactly 1.
public class Kit2dUIFillBar : MonoBehaviour
{
    public Transform fillTransform;
    public Kit2dCroppedSprite fillCropped;
    public Kit2dNineSliceSprite fillPanel;
    public event Action Completed;
    Vector2 minPanelSize;
    Vector2 maxPanelSize;
    Vector2 currentPanelSize;
    float fillLevel;
    bool completedRaised;

    void Awake()
    {
        if (fillPanel == null)
            return;
        Kit2dSpriteEntry entry = fillPanel.GetActiveEntry();
        maxPanelSize = fillPanel.PanelSize;
        minPanelSize.x = entry != null ? (fillPanel.edgeLeft + fillPanel.edgeRight) * entry.trimBounds[1].x / entry.texelWorldSize.x : 0;
        minPanelSize.y = maxPanelSize.y;
    }

    public float FillLevel
    {
        get { return fillLevel; }
        set
        {
            fillLevel = Mathf.Saturate(value);
            if (fillCropped != null)
            {
                fillCropped.ClipUpperRight = new Vector2(fillLevel, 1);
            }
            else if (fillTransform != null)
            {
                Vector3 scale = fillTransform.localScale;
                fillTransform.localScale = new Vector3(fillLevel, scale.y, scale.z);
            }
            else if (fillPanel != null)
            {
                currentPanelSize = new Vector2(Mathf.Lerp(minPanelSize.x, maxPanelSize.x, fillLevel), maxPanelSize.y);
                fillPanel.PanelSize = currentPanelSize;
            }
            if (!completedRaised && fillLevel == 1)
            {
                completedRaised = true;
                if (Completed != null)
                    Completed();
            }
            else if (completedRaised && fillLevel < 1)
            {
                completedRaised = false;
            }
        }
    }
}
