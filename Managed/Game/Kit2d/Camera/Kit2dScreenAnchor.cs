using TamsoEngine;

// The nine points of a kit camera's view an object can be pinned to, from the top row down.
public enum Kit2dScreenAnchorPoint
{
    TopLeftCorner = 0,
    TopEdge = 1,
    TopRightCorner = 2,
    LeftEdge = 3,
    Middle = 4,
    RightEdge = 5,
    BottomLeftCorner = 6,
    BottomEdge = 7,
    BottomRightCorner = 8
}

// Keeps its object, a child of the camera's object, at one point of the area a kit camera shows
// plus an offset in design units; it follows screen and rule changes every frame.
public class Kit2dScreenAnchor : MonoBehaviour
{
    public Kit2dPixelCamera anchorCamera;
    Transform cachedTransform;
    public int anchorPoint;
    public Vector2 anchorOffset = Vector2.Zero;

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    void Start()
    {
        Reanchor();
    }

    void LateUpdate()
    {
        Reanchor();
    }

    public void Reanchor()
    {
        if (anchorCamera == null)
            return;
        Rect r = anchorCamera.VisibleDesignRect;
        float left = r.x, right = r.x + r.width, top = r.y, bottom = r.y + r.height;
        float midX = (left + right) * 0.5f, midY = (top + bottom) * 0.5f;
        Vector3 local = CachedTransform.localPosition;
        float z = local.z;
        Vector3 point;
        switch ((Kit2dScreenAnchorPoint)anchorPoint)
        {
            case Kit2dScreenAnchorPoint.TopLeftCorner: point = new Vector3(left, top, z); break;
            case Kit2dScreenAnchorPoint.TopEdge: point = new Vector3(midX, top, z); break;
            case Kit2dScreenAnchorPoint.TopRightCorner: point = new Vector3(right, top, z); break;
            case Kit2dScreenAnchorPoint.LeftEdge: point = new Vector3(left, midY, z); break;
            case Kit2dScreenAnchorPoint.Middle: point = new Vector3(midX, midY, z); break;
            case Kit2dScreenAnchorPoint.RightEdge: point = new Vector3(right, midY, z); break;
            case Kit2dScreenAnchorPoint.BottomLeftCorner: point = new Vector3(left, bottom, z); break;
            case Kit2dScreenAnchorPoint.BottomEdge: point = new Vector3(midX, bottom, z); break;
            case Kit2dScreenAnchorPoint.BottomRightCorner: point = new Vector3(right, bottom, z); break;
            default: point = Vector3.Zero; break;
        }
        Vector3 target = point + new Vector3(anchorOffset.x, anchorOffset.y, 0);
        if ((local - target).SqrMagnitude >= 1e-10f)
            CachedTransform.localPosition = target;
    }
}
