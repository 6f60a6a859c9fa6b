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
        public void CreatePrimitive(int sides, Vector2 scale)
        {
            CreatePrimitive(sides, scale, new Vector2(0f, 0f));
        }

        public void CreatePrimitive(int sides)
        {
            CreatePrimitive(sides, new Vector2(1f, 1f), new Vector2(0f, 0f));
        }
    }

    public partial class PhysicsMaterial2D : Object
    {
        public PhysicsMaterial2D()
        {
            Internal_Create(this, null);
        }

        public PhysicsMaterial2D(string name)
        {
            Internal_Create(this, name);
        }
    }
}
