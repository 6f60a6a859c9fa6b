using System;
using TamsoEngine;

// Sends its agent along the short route; a few frames later it moves a carving obstacle onto that
// route, so the agent must take the long one. Also checks what scripts see of obstacles.
public class RouteWalker : MonoBehaviour
{
    public static readonly Vector3 target = new Vector3(7.5f, 0f, 0.5f);
    public static bool sent;
    public static bool blocked;
    public static float farthestZ;
    public static int arrivedAfter = -1;
    public static int updates;
    public static string failures = "";

    NavMeshAgent agent;
    NavMeshObstacle block;

    static void Check(bool passed, string name)
    {
        if (!passed)
            failures += name + "; ";
    }

    void Start()
    {
        agent = GetComponent<NavMeshAgent>();
        block = GameObject.Find("Block").GetComponent<NavMeshObstacle>();
        block.carving = true;
        Check(block.carving, "carving");

        NavMeshObstacle probe = GameObject.Find("Probe Block").GetComponent<NavMeshObstacle>();
        Check(probe.radius == 0.5f && probe.height == 2f && !probe.carving, "the defaults");
        probe.radius = 0f;
        probe.height = -1f;
        Check(probe.radius == 1e-5f && probe.height == 1e-5f, "sizes below the least");
        probe.radius = 0.25f;
        probe.height = 1.5f;
        Check(probe.radius == 0.25f && probe.height == 1.5f, "sizes");
        probe.velocity = new Vector3(1f, 0f, 2f);
        Check(probe.velocity == new Vector3(1f, 0f, 2f), "velocity");
        probe.carvingMoveThreshold = 0.75f;
        Check(probe.carvingMoveThreshold == 0.75f, "carvingMoveThreshold");
        DestroyImmediate(probe);
        bool threw = false;
        try
        {
            float radius = probe.radius;
        }
        catch (NullReferenceException e)
        {
            threw = e.Message == "";
        }
        Check(threw, "a destroyed obstacle");

        sent = agent.SetDestination(target);
    }

    void Update()
    {
        ++updates;
        if (updates == 10)
        {
            block.transform.position = new Vector3(5f, 0f, 0.5f);
            blocked = true;
        }
        farthestZ = Math.Max(farthestZ, transform.position.z);
        if (arrivedAfter >= 0 || agent.pathPending)
            return;
        if (agent.remainingDistance < 0.05f && Vector3.Distance(transform.position, target) < 0.1f)
            arrivedAfter = updates;
    }
}
