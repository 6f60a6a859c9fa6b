using TamsoEngine;

// The ball's script: pushes the ball along +x every fixed step, switches off the trigger it rolls
// into, and notes its collisions.
public class BallProbe : MonoBehaviour
{
    public static int triggerEnters;
    public static string triggerName = "";
    public static int collisionEnters;
    public static string collisionName = "";
    public static bool collisionHasNoBody;
    public static Vector3 relativeVelocity;
    public static int contactCount;
    public static bool contactsNameTheBall;
    public static int fixedUpdates;

    Rigidbody body;

    void Start()
    {
        body = rigidbody;
    }

    void FixedUpdate()
    {
        ++fixedUpdates;
        body.AddForce(new Vector3(4.0f, 0.0f, 0.0f));
    }

    void OnTriggerEnter(Collider other)
    {
        ++triggerEnters;
        triggerName = other.name;
        other.enabled = false;
    }

    void OnCollisionEnter(Collision collision)
    {
        ++collisionEnters;
        collisionName = collision.collider.name;
        collisionHasNoBody = collision.rigidbody == null;
        relativeVelocity = collision.relativeVelocity;
        contactCount = collision.contacts.Length;
        contactsNameTheBall = contactCount > 0 && collision.contacts[0].thisCollider == collider &&
                              collision.contacts[0].otherCollider == collision.collider;
    }
}
