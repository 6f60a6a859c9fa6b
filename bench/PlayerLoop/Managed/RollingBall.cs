using TamsoEngine;

// Steers the ball round the circle of 8 units about the origin at 4 units a second: every fixed
// step a force toward that speed along the circle, and back onto it. Counts what it meets.
public class RollingBall : MonoBehaviour
{
    const float Radius = 8.0f;
    const float Speed = 4.0f;
    const float Stiffness = 4.0f;

    public static int triggerEnters;
    public static int collisionEnters;
    public static int fixedUpdates;

    Rigidbody body;

    void Start()
    {
        Application.targetFrameRate = 60;
        body = rigidbody;
    }

    void FixedUpdate()
    {
        ++fixedUpdates;
        Vector3 position = body.position;
        Vector3 outward = new Vector3(position.x, 0.0f, position.z);
        float distance = outward.Magnitude;
        outward = outward / distance;
        Vector3 along = new Vector3(-outward.z, 0.0f, outward.x);
        Vector3 wanted = along * Speed + outward * (Radius - distance);
        Vector3 velocity = body.velocity;
        velocity.y = 0.0f;
        body.AddForce((wanted - velocity) * Stiffness, ForceMode.Force);
    }

    void OnTriggerEnter(Collider other)
    {
        ++triggerEnters;
    }

    void OnCollisionEnter(Collision collision)
    {
        ++collisionEnters;
    }
}
