using System.Collections.Generic;
using TamsoEngine;

// Shows content authored for a design resolution (one world unit a design pixel) on a screen of
// any size: picks the resolution rule of the screen size, optionally clips the camera to a part
// of the design area, and writes its own orthographic projection into the camera on its object.
// The last non-clipping kit camera to wake or update is the kit's current camera.
public class Kit2dPixelCamera : MonoBehaviour
{
    public Kit2dResolutionRule[] ruleTable;
    Kit2dResolutionRule activeRule;
    public Kit2dPixelCamera settingsSource;
    Camera targetCamera;
    public Camera clipReferenceCamera;
    public int designWidth = 960;
    public int designHeight = 640;
    public bool rulesEnabled = true;
    public float halfViewHeight = 1.0f;
    public bool clipToRegion;
    public Vector4 clipRegion = new Vector4(0, 0, 100, 100);
    public Vector2 screenPixelSize;
    public Vector2 visibleDesignSize;
    public Vector2 pixelOffset;
    public float zoom = 1.0f;
    public Rect visibleDesignRect;
    public Rect clipReferenceRect = new Rect(0, 0, 1, 1);

    static Kit2dPixelCamera current;

    // The current kit camera; null when none is alive.
    public static Kit2dPixelCamera Current
    {
        get { return current != null ? current : null; }
    }

    public Kit2dResolutionRule ActiveRule
    {
        get { return activeRule; }
    }

    public Camera TargetCamera
    {
        get { return targetCamera; }
    }

    public Vector2 VisibleDesignSize
    {
        get { return visibleDesignSize; }
    }

    public Vector2 TargetSize
    {
        get { return visibleDesignSize; }
    }

    public Vector2 PixelOffset
    {
        get { return pixelOffset; }
    }

    public Vector2 ScreenPixelSize
    {
        get { return screenPixelSize; }
    }

    public Rect VisibleDesignRect
    {
        get { return visibleDesignRect; }
    }

    // The camera whose design settings this one uses, following settingsSource; a chain that
    // loops ends at the first camera met twice.
    public Kit2dPixelCamera SettingsCamera
    {
        get
        {
            Kit2dPixelCamera settings = this;
            List<Kit2dPixelCamera> visited = null;
            while (settings.settingsSource != null && settings.settingsSource != settings)
            {
                if (visited == null)
                    visited = new List<Kit2dPixelCamera>();
                visited.Add(settings);
                if (visited.Contains(settings.settingsSource))
                    break;
                settings = settings.settingsSource;
            }
            return settings;
        }
    }

    void Awake()
    {
        targetCamera = GetComponent<Camera>();
        if (targetCamera != null)
            RecomputeProjection();
        if (!clipToRegion)
            current = this;
    }

    void Update()
    {
        if (targetCamera != null)
            RecomputeProjection();
    }

    public void RecomputeProjection()
    {
        if (!clipToRegion)
            current = this;
        if (!targetCamera.orthographic)
        {
            Debug.LogErrorMessage("Kit camera " + name + " needs an orthographic camera; it is made orthographic", this);
            targetCamera.orthographic = true;
        }
        Kit2dPixelCamera settings = SettingsCamera;
        bool clipping = clipToRegion && clipReferenceCamera != null && SameRect(clipReferenceCamera.rect, clipReferenceRect);
        Camera sizeCamera = clipping ? clipReferenceCamera : targetCamera;
        float w = sizeCamera.pixelWidth;
        float h = sizeCamera.pixelHeight;
        screenPixelSize = new Vector2(w, h);

        ChooseRule(settings, w, h);
        Vector2 scale = Vector2.One;
        Vector2 offset = Vector2.Zero;
        if (activeRule != null)
            ScaleAndOffset(activeRule, settings.designWidth, settings.designHeight, w, h, out scale, out offset);

        float left = offset.x, bottom = offset.y, right = w + offset.x, top = h + offset.y;
        if (clipping)
        {
            float designSpanX = (right - left) / scale.x;
            float designSpanY = (top - bottom) / scale.y;
            float rx = (int)clipRegion.x, ry = (int)clipRegion.y, rw = (int)clipRegion.z, rh = (int)clipRegion.w;
            Rect viewport = new Rect(-offset.x / w + rx / designSpanX, -offset.y / h + ry / designSpanY, rw / designSpanX,
                                     rh / designSpanY);
            if (!SameRect(targetCamera.rect, viewport))
                targetCamera.rect = viewport;
            float wx = Mathf.Min(1 - viewport.x, viewport.width);
            float wy = Mathf.Min(1 - viewport.y, viewport.height);
            float px = rx * scale.x - offset.x;
            float py = ry * scale.y - offset.y;
            if (viewport.x < 0)
            {
                px += -viewport.x * w;
                wx = viewport.x + viewport.width;
            }
            if (viewport.y < 0)
            {
                py += -viewport.y * h;
                wy = viewport.y + viewport.height;
            }
            left += px;
            bottom += py;
            right = w * wx + offset.x + px;
            top = h * wy + offset.y + py;
        }
        else if (!SameRect(targetCamera.rect, new Rect(0, 0, 1, 1)))
        {
            targetCamera.rect = new Rect(0, 0, 1, 1);
        }

        visibleDesignRect = new Rect(left / scale.x, top / scale.y, (right - left) / scale.x, (bottom - top) / scale.y);
        float far = targetCamera.farClipPlane;
        float near = targetCamera.nearClipPlane;
        halfViewHeight = (top - bottom) / 2;
        visibleDesignSize = new Vector2((right - left) / scale.x, (top - bottom) / scale.y);
        pixelOffset = offset;

        Matrix4x4 projection = Projection(left, right, bottom, top, near, far, scale, HalfTexelTerm());
        Matrix4x4 present = targetCamera.projectionMatrix;
        for (int column = 0; column < 4; column++)
        {
            if ((present.GetColumn(column) - projection.GetColumn(column)).SqrMagnitude >= 1e-10f)
            {
                targetCamera.projectionMatrix = projection;
                break;
            }
        }
    }

    // The rule in force stays while the screen keeps its exact size; else the first that matches.
    void ChooseRule(Kit2dPixelCamera settings, float w, float h)
    {
        if (!settings.rulesEnabled)
        {
            activeRule = null;
            return;
        }
        if (activeRule != null && activeRule.width == w && activeRule.height == h)
            return;
        activeRule = null;
        if (settings.ruleTable == null)
            return;
        foreach (Kit2dResolutionRule rule in settings.ruleTable)
        {
            if (rule != null && rule.Matches((int)w, (int)h))
            {
                activeRule = rule;
                return;
            }
        }
    }

    void ScaleAndOffset(Kit2dResolutionRule rule, float designW, float designH, float w, float h, out Vector2 scale,
                        out Vector2 offset)
    {
        float s;
        switch ((Kit2dRuleScaleMode)rule.scaleMode)
        {
            case Kit2dRuleScaleMode.MatchWidth:
                s = w / designW;
                break;
            case Kit2dRuleScaleMode.MatchHeight:
                s = h / designH;
                break;
            case Kit2dRuleScaleMode.ShowAll:
            case Kit2dRuleScaleMode.ShowAllSnapped:
                s = w / h < designW / designH ? w / designW : h / designH;
                if (rule.scaleMode == (int)Kit2dRuleScaleMode.ShowAllSnapped)
                    s = s > 1 ? Mathf.Floor(s) : Mathf.Pow(2, Mathf.Floor(Mathf.Log(s, 2)));
                break;
            default:
                s = rule.fixedScale;
                break;
        }
        scale = rule.scaleMode == (int)Kit2dRuleScaleMode.FillStretched ? new Vector2(w / designW, h / designH) : new Vector2(s, s);
        scale = scale * zoom;
        offset = Vector2.Zero;
        if (rule.scaleMode == (int)Kit2dRuleScaleMode.FillStretched)
            return;
        if (rule.placement == (int)Kit2dRulePlacement.CenterInScreen)
            offset = new Vector2(Mathf.Round((designW * scale.x - w) / 2), Mathf.Round((designH * scale.y - h) / 2));
        else
            offset = -rule.pixelShift;
    }

    // 1 on the platforms whose pixel centres lie half a texel off; our platform has none.
    static float HalfTexelTerm()
    {
        int code = (int)Application.platform;
        return code == 2 || code == 5 || code == 7 ? 1.0f : 0.0f;
    }

    static Matrix4x4 Projection(float left, float right, float bottom, float top, float near, float far, Vector2 scale, float a)
    {
        Matrix4x4 p = Matrix4x4.Zero;
        p.e00 = 2 / (right - left) * scale.x;
        p.e03 = -(right + left + a) / (right - left);
        p.e11 = 2 / (top - bottom) * scale.y;
        p.e13 = -(bottom + top - a) / (top - bottom);
        p.e22 = -2 / (far - near);
        p.e23 = -(far + near) / (far - near);
        p.e33 = 1;
        return p;
    }

    static bool SameRect(Rect a, Rect b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
}
