using TamsoEngine;

// Sends its agent round the bend of the corridor and records what the agent and the mesh report.
public class CorridorWalker : MonoBehaviour
{
    public static readonly Vector3 start = new Vector3(0.5f, 0f, 0.5f);
    public static readonly Vector3 target = new Vector3(5.5f, 0f, 4.5f);
    public static bool farRefused;
    public static bool sent;
    public static int pathStatus = -1;
    public static int cornerCount = -1;
    public static Vector3 bend;
    public static bool alwaysComplete = true;
    public static int arrivedAfter = -1;
    public static float remainingDistance = -1f;
    public static int updates;
    public static string failures = "";

    NavMeshAgent agent;

    void Start()
    {
        agent = GetComponent<NavMeshAgent>();

        // A placed agent: Stop() keeps the position updates; the project's layer cost reaches it,
        // its own cost stays its own; layer 32 is out of bounds.
        agent.Stop();
        if (!agent.updatePosition)
            failures += "Stop(); ";
        agent.Resume();
        NavMesh.SetLayerCost(4, 2.5f);
        if (agent.GetLayerCost(4) != 2.5f)
            failures += "the project's cost; ";
        agent.SetLayerCost(4, 6f);
        if (agent.GetLayerCost(4) != 6f || NavMesh.GetLayerCost(4) != 2.5f)
            failures += "the agent's own cost; ";
        NavMesh.SetLayerCost(4, 1f);
        agent.SetLayerCost(32, 1f);
        NavMeshHit hit;
        if (!NavMesh.SamplePosition(start, out hit, 1f, -1) || hit.distance != 0f || hit.mask != 1)
            failures += "SamplePosition on the mesh; ";

        // Ten cells, each a square of its own four vertices and two triangles.
        NavMeshTriangulation triangulation = NavMesh.CalculateTriangulation();
        if (triangulation.vertices.Length != 40 || triangulation.indices.Length != 60 || triangulation.layers.Length != 20)
            failures += "CalculateTriangulation; ";
        Vector3[] vertices;
        int[] indices;
        NavMesh.Triangulate(out vertices, out indices);
        if (vertices.Length != 40 || indices.Length != 60 || indices[5] != 3)
            failures += "Triangulate; ";

        farRefused = !agent.SetDestination(new Vector3(50f, 0f, 50f));
        sent = agent.SetDestination(target);

        // Corners read before the path is filled stay cached, empty, through a later CopyPathTo.
        NavMeshPath early = new NavMeshPath();
        Vector3[] none = early.corners;
        agent.CopyPathTo(early);
        if (early.corners != none || none.Length != 0)
            failures += "corners cached before CopyPathTo; ";
        NavMeshPath first = agent.path;
        NavMeshPath second = agent.path;
        if (first == second || first.status != second.status || first.corners.Length != second.corners.Length)
            failures += "each path read a new equal object; ";

        NavMeshPath path = new NavMeshPath();
        NavMesh.CalculatePath(start, target, -1, path);
        pathStatus = (int)path.status;
        Vector3[] corners = path.corners;
        cornerCount = corners.Length;
        if (corners.Length == 3)
            bend = corners[1];
        // CalculatePath clears the cache first; ClearCorners keeps the status.
        NavMesh.CalculatePath(start, target, -1, path);
        if (path.corners == corners || path.corners.Length != 3)
            failures += "CalculatePath recomputes the corners; ";
        path.ClearCorners();
        if (path.status != NavMeshPathStatus.PathComplete || path.corners.Length != 0)
            failures += "ClearCorners keeps the status; ";
    }

    void Update()
    {
        ++updates;
        if (agent.pathPending || arrivedAfter >= 0)
            return;
        if (agent.pathStatus != NavMeshPathStatus.PathComplete)
            alwaysComplete = false;
        remainingDistance = agent.remainingDistance;
        if (remainingDistance < 0.05f && Vector3.Distance(transform.position, target) < 0.1f)
            arrivedAfter = updates;
    }
}
