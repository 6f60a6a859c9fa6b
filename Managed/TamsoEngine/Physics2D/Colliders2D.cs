namespace TamsoEngine
{
    // The 2D colliders and their surface; their members are internal calls.
    public partial class CircleCollider2D : Collider2D
    {
    }

    public partial class BoxCollider2D : Collider2D
    {
    }

    public partial class EdgeCollider2D : Collider2D
    {
    }

    public partial class PolygonCollider2D : Collider2D
    {
    }

    public partial class PhysicsMaterial2D : Object
    {
    }
}
