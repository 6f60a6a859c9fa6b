using TamsoEngine;

// The floor's script: notes what its side of the first 2D collision carried.
public class FloorProbe2D : MonoBehaviour
{
    public static int enters;
    public static string colliderName = "";
    public static Vector2 normal;
    public static Vector2 relativeVelocity;

    void OnCollisionEnter2D(Collision2D collision)
    {
        ++enters;
        colliderName = collision.collider.name;
        ContactPoint2D[] contacts = collision.contacts;
        if (contacts.Length > 0)
            normal = contacts[0].normal;
        relativeVelocity = collision.relativeVelocity;
    }
}
