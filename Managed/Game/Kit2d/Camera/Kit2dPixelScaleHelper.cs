using System;
using TamsoEngine;

// How large one screen pixel is in world units for the scene's camera, as a linear function of
// depth: scale(z) = depthSlope × z + depthBase. Constant under an orthographic camera.
public class Kit2dPixelScaleHelper : MonoBehaviour
{
    const double DegreesToRadians = 0.017453292f;

    Camera viewCamera;
    public int referencePixelHeight = 640;
    public float referenceHalfHeight = 1.0f;
    public float screenPixelHeight = 640.0f;
    public float depthSlope;
    public float depthBase;

    static Kit2dPixelScaleHelper current;

    // The scene's helper, found on first use (and recomputed then); null when there is none.
    public static Kit2dPixelScaleHelper Instance
    {
        get
        {
            if (current == null)
            {
                current = FindFirstObjectOfType(typeof(Kit2dPixelScaleHelper)) as Kit2dPixelScaleHelper;
                if (current == null)
                    return null;
                current.Recompute();
            }
            return current;
        }
    }

    public Camera ViewCamera
    {
        get { return viewCamera; }
        set { viewCamera = value; }
    }

    // The half-height of a perspective camera's view at that distance.
    public static float PerspectiveSize(float fieldOfViewDegrees, float distance)
    {
        return (float)Math.Abs(Math.Tan(fieldOfViewDegrees * DegreesToRadians * 0.5) * distance);
    }

    public bool CameraIsOrthographic
    {
        get { return viewCamera.orthographic; }
    }

    void Awake()
    {
        Recompute();
        current = this;
    }

    // A camera on this object wins over the stored one, the main camera comes last; without any
    // camera the factors keep their values.
    public virtual void Recompute()
    {
        double ratio = (double)referencePixelHeight / screenPixelHeight;
        Camera own = GetComponent<Camera>();
        if (own != null)
            viewCamera = own;
        if (viewCamera == null)
            viewCamera = Camera.main;
        if (viewCamera == null)
            return;
        if (viewCamera.orthographic)
        {
            depthBase = (float)(ratio * viewCamera.orthographicSize / referenceHalfHeight);
            depthSlope = 0.0f;
        }
        else
        {
            double k = ratio * Math.Tan(viewCamera.fieldOfView * DegreesToRadians * 0.5) / referenceHalfHeight;
            depthBase = (float)(k * -viewCamera.transform.position.z);
            depthSlope = (float)k;
        }
    }
}
