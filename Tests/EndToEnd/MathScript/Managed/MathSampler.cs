using TamsoEngine;

// Computes with the math value types inside the player and keeps the results where the test
// reads them: in Start a rotation from Euler angles, spherical interpolations, a damped step and
// noise; in each Update the damped step of the frame's delta time.
public class MathSampler : MonoBehaviour
{
    public static bool started;
    public static Quaternion euler;
    public static Quaternion slerpedRotation;
    public static Vector3 slerpedVector;
    public static float damped;
    public static float dampedVelocity;
    public static float noise;
    public static float mirroredNoise;

    public static int updates;
    public static float frameDelta = -1f;
    public static float frameDamped = -1f;
    public static float frameDampedWithDelta = -2f;
    public static Vector3 frameDampedVector;
    public static Vector3 frameDampedVectorWithDelta;

    void Start()
    {
        euler = Quaternion.Euler(90f, 0f, 90f);
        slerpedRotation = Quaternion.Slerp(Quaternion.Identity, euler, 0.5f);
        slerpedVector = Vector3.Slerp(new Vector3(1f, 0f, 0f), new Vector3(0f, 2f, 0f), 0.5f);
        float velocity = 0f;
        damped = Mathf.SmoothDamp(0f, 1f, ref velocity, 1f, Mathf.Infinity, 1f);
        dampedVelocity = velocity;
        noise = Mathf.PerlinNoise(3.7f, 1.2f);
        mirroredNoise = Mathf.PerlinNoise(-3.7f, 1.2f);
        started = true;
    }

    void Update()
    {
        float shortVelocity = 0f;
        float fullVelocity = 0f;
        frameDelta = Time.deltaTime;
        frameDamped = Mathf.SmoothDamp(0f, 1f, ref shortVelocity, 0.5f);
        frameDampedWithDelta = Mathf.SmoothDamp(0f, 1f, ref fullVelocity, 0.5f, Mathf.Infinity, frameDelta);
        Vector3 shortVelocityVector = Vector3.Zero;
        Vector3 fullVelocityVector = Vector3.Zero;
        frameDampedVector = Vector3.SmoothDamp(Vector3.Zero, Vector3.One, ref shortVelocityVector, 0.5f);
        frameDampedVectorWithDelta = Vector3.SmoothDamp(Vector3.Zero, Vector3.One, ref fullVelocityVector, 0.5f, Mathf.Infinity, frameDelta);
        ++updates;
    }
}
