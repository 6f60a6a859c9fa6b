using TamsoEngine;

// A rectangle mesh maskDepth in front of its object, anchored at one of nine points, with a thin
// box collider over it: with a depth-only material it hides the UI drawn behind it, and the box
// catches presses there. The mask owns the mesh it makes.
public class Kit2dUIClipMask : MonoBehaviour
{
    const float ColliderHalfDepth = 0.0001f;
    const float GizmoDepthFactor = 1.001f;
    static readonly Vector2[] maskUvs = { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
    // Wound so that the rectangle faces a camera looking along +z.
    static readonly int[] maskIndices = { 0, 3, 1, 2, 3, 0 };

    MeshFilter maskFilter;
    BoxCollider maskCollider;
    public int maskAnchor = (int)Kit2dAnchorPoint.Center;
    public float maskWidth = 1;
    public float maskHeight = 1;
    public float maskDepth = 1;
    public bool withCollider = true;

    public MeshFilter MaskFilter
    {
        get
        {
            if (maskFilter == null)
                maskFilter = GetComponent<MeshFilter>();
            return maskFilter;
        }
    }

    public BoxCollider MaskCollider
    {
        get
        {
            if (maskCollider == null)
                maskCollider = GetComponent<BoxCollider>();
            return maskCollider;
        }
    }

    void Awake()
    {
        BuildMask();
    }

    void OnDestroy()
    {
        MeshFilter filter = MaskFilter;
        if (filter != null && filter.sharedMesh != null)
            Object.Destroy(filter.sharedMesh);
    }

    public void BuildMask()
    {
        MeshFilter filter = MaskFilter;
        if (filter == null)
        {
            Debug.LogErrorMessage("Clip mask " + name + " needs a mesh filter on its object", this);
            return;
        }
        if (filter.sharedMesh == null)
        {
            Mesh mesh = new Mesh();
            mesh.hideFlags = HideFlags.DontSave;
            FillMaskMesh(mesh);
            filter.sharedMesh = mesh;
        }
        else
        {
            FillMaskMesh(filter.sharedMesh);
        }
        if (withCollider)
        {
            if (MaskCollider == null)
                maskCollider = gameObject.AddComponent<BoxCollider>();
            Bounds b = filter.sharedMesh.bounds;
            maskCollider.center = new Vector3(b.center.x, b.center.y, -maskDepth);
            maskCollider.extents = new Vector3(b.extents.x, b.extents.y, ColliderHalfDepth);
        }
        else if (MaskCollider != null)
        {
            Object.Destroy(maskCollider);
            maskCollider = null;
        }
    }

    Vector3 Origin()
    {
        float w = maskWidth, h = maskHeight;
        switch ((Kit2dAnchorPoint)maskAnchor)
        {
            case Kit2dAnchorPoint.BottomCenter: return new Vector3(-w / 2, 0, 0);
            case Kit2dAnchorPoint.BottomRight: return new Vector3(-w, 0, 0);
            case Kit2dAnchorPoint.CenterLeft: return new Vector3(0, -h / 2, 0);
            case Kit2dAnchorPoint.Center: return new Vector3(-w / 2, -h / 2, 0);
            case Kit2dAnchorPoint.CenterRight: return new Vector3(-w, -h / 2, 0);
            case Kit2dAnchorPoint.TopLeft: return new Vector3(0, -h, 0);
            case Kit2dAnchorPoint.TopCenter: return new Vector3(-w / 2, -h, 0);
            case Kit2dAnchorPoint.TopRight: return new Vector3(-w, -h, 0);
            default: return Vector3.Zero;
        }
    }

    // The bounds lie at z 0, not at the rectangle's depth.
    Mesh FillMaskMesh(Mesh mesh)
    {
        Vector3 o = Origin();
        float w = maskWidth, h = maskHeight, d = maskDepth;
        mesh.vertices = new Vector3[] {
            o + new Vector3(0, 0, -d), o + new Vector3(w, 0, -d), o + new Vector3(0, h, -d), o + new Vector3(w, h, -d)
        };
        mesh.uv = maskUvs;
        mesh.triangles = maskIndices;
        Bounds bounds = new Bounds();
        bounds.SetMinMax(o, o + new Vector3(w, h, 0));
        mesh.bounds = bounds;
        return mesh;
    }

    void OnDrawGizmos()
    {
        MeshFilter filter = MaskFilter;
        if (filter == null || filter.sharedMesh == null)
            return;
        Bounds b = filter.sharedMesh.bounds;
        float z = -maskDepth * GizmoDepthFactor;
        Vector3 centre = new Vector3(b.center.x, b.center.y, z / 2);
        Vector3 size = new Vector3(2 * b.extents.x, 2 * b.extents.y, Mathf.Abs(z));
        Gizmos.matrix = transform.localToWorldMatrix;
        Gizmos.color = new Color32(56, 146, 227, 96);
        Gizmos.DrawCube(centre, size);
        Gizmos.color = new Color32(22, 145, 255, 255);
        Gizmos.DrawWireCube(centre, size);
    }
}
