using TamsoEngine;

// Demo: turns its object about the world's up axis.
public class Kit2dDemoSpinner : MonoBehaviour
{
    const float Speed = 4;

    public float spinSpeed;

    void Update()
    {
        transform.RotateAround(Vector3.Up, spinSpeed * Time.deltaTime);
    }

    public void SpinForward()
    {
        spinSpeed = Speed;
    }

    public void SpinBackward()
    {
        spinSpeed = -Speed;
    }

    public void StopSpin()
    {
        spinSpeed = 0;
    }
}
