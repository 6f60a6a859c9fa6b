using TamsoEngine;

// A green two-point line 0.4 wide across the view below the particles, from (-3, -3) to (3, -3),
// drawn in the vertex colours.
public class PlacedLine : MonoBehaviour
{
    void Start()
    {
        LineRenderer line = gameObject.AddComponent<LineRenderer>();
        line.material = new Material(Shader.Find("Test/VertexColor"));
        line.SetVertexCount(2);
        line.SetPosition(0, new Vector3(-3f, -3f, 0f));
        line.SetPosition(1, new Vector3(3f, -3f, 0f));
        line.SetWidth(0.4f, 0.4f);
        line.SetColors(Color.Green, Color.Green);
    }
}
