using TamsoEngine;

// The circle's script: counts its 2D collisions and notes what the first one carried.
public class BallProbe2D : MonoBehaviour
{
    public static int enters;
    public static int stays;
    public static int exits;
    public static string colliderName = "";
    public static bool hasNoBody;
    public static bool transformIsTheFloors;
    public static int contactCount;
    public static bool contactsNameBoth;
    public static bool contactsAreOneArray;
    public static Vector2 normal;
    public static Vector2 relativeVelocity;

    void OnCollisionEnter2D(Collision2D collision)
    {
        ++enters;
        colliderName = collision.collider.name;
        hasNoBody = collision.rigidbody == null;
        transformIsTheFloors = collision.transform == collision.collider.transform;
        ContactPoint2D[] contacts = collision.contacts;
        contactCount = contacts.Length;
        contactsAreOneArray = ReferenceEquals(contacts, collision.contacts);
        if (contactCount > 0)
        {
            normal = contacts[0].normal;
            contactsNameBoth = contacts[0].collider == collision.collider && contacts[0].otherCollider.name == name;
        }
        relativeVelocity = collision.relativeVelocity;
    }

    void OnCollisionStay2D(Collision2D collision)
    {
        ++stays;
    }

    void OnCollisionExit2D(Collision2D collision)
    {
        ++exits;
    }
}
