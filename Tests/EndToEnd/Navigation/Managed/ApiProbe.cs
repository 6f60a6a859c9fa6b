using System;
using System.Reflection;
using System.Runtime.InteropServices;
using TamsoEngine;

// Checks what scripts see of an agent and of the navigation mesh; each failed check adds its name
// to failures. On an unplaced agent in a level without a mesh unless placed is set.
public class ApiProbe : MonoBehaviour
{
    static readonly Vector3 Zero = new Vector3(0f, 0f, 0f);
    static readonly Vector3 One = new Vector3(1f, 1f, 1f);
    public static string failures = "";
    public static int checks;

    static void Check(bool passed, string name)
    {
        ++checks;
        if (!passed)
            failures += name + "; ";
    }

    static bool Throws(Action action)
    {
        return ThrownMessage(action) != null;
    }

    // The message of the NullReferenceException the action raised, null when it raised none.
    static string ThrownMessage(Action action)
    {
        try
        {
            action();
        }
        catch (NullReferenceException e)
        {
            return e.Message;
        }
        return null;
    }

    void Start()
    {
        NavMeshAgent agent = GetComponent<NavMeshAgent>();
        Vector3 position = transform.position;

        // An agent that is not placed.
        agent.destination = new Vector3(1f, 0f, 1f);
        Check(float.IsPositiveInfinity(agent.remainingDistance), "remainingDistance");
        Check(agent.velocity == Zero, "velocity");
        Check(agent.nextPosition == position, "nextPosition");
        Check(agent.steeringTarget == position, "steeringTarget");
        Check(agent.pathEndPosition == position, "pathEndPosition");
        Check(agent.pathStatus == NavMeshPathStatus.PathInvalid, "pathStatus");
        Check(!agent.hasPath && !agent.pathPending && !agent.isOnOffMeshLink, "path state");
        agent.SetLayerCost(32, 1f);
        NavMeshPath fresh = new NavMeshPath();
        Check(!agent.SetPath(fresh), "SetPath of a fresh path");
        OffMeshLinkData link = agent.currentOffMeshLinkData;
        Check(!link.valid && !link.activated && link.linkType == 0 && link.startPosition == Zero &&
              link.endPosition == Zero && link.offMeshLink == null, "currentOffMeshLinkData");

        // Setters clamp whether or not the agent is placed.
        agent.speed = -3f;
        Check(agent.speed == 0f, "speed -3");
        agent.speed = 1e20f;
        Check(agent.speed == 1e15f, "speed 1e20");
        agent.radius = 0f;
        Check(agent.radius == 1e-5f, "radius 0");
        agent.avoidancePriority = 150;
        Check(agent.avoidancePriority == 99, "avoidancePriority 150");
        agent.stoppingDistance = -1f;
        Check(agent.stoppingDistance == -1f, "stoppingDistance stored");
        agent.speed = 3.5f;
        Check(agent.stoppingDistance == 0f, "stoppingDistance clamped by another setter");
        agent.walkableMask = -1;
        Check(agent.walkableMask == -1, "walkableMask");
        agent.obstacleAvoidanceType = ObstacleAvoidanceType.NoObstacleAvoidance;
        Check(agent.obstacleAvoidanceType == ObstacleAvoidanceType.NoObstacleAvoidance, "obstacleAvoidanceType");

        // Paths as objects.
        Check(fresh.status == NavMeshPathStatus.PathInvalid && fresh.corners.Length == 0, "a new path");
        Check(fresh.corners == fresh.corners, "the corners are cached");
        Vector3[] before = fresh.corners;
        fresh.ClearCorners();
        Check(fresh.corners != before && fresh.status == NavMeshPathStatus.PathInvalid, "ClearCorners");
        NavMeshPath first = agent.path;
        NavMeshPath second = agent.path;
        Check(first != second && first.status == second.status, "each path read is a new object");
        Check(Throws(() => agent.path = null), "a null path assigned");
        Check(ThrownMessage(() => agent.SetPath(null)) == "(null)", "SetPath(null)");
        Check(ThrownMessage(() => agent.CopyPathTo(null)) == "(null)", "CopyPathTo(null)");
        Check(Throws(() => agent.CalculatePath(Zero, null)), "CalculatePath with a null path");
        Check(Throws(() => NavMesh.CalculatePath(Zero, One, -1, null)), "NavMesh.CalculatePath(null)");

        // A path whose native half was released answers like a null path, and no call reads it.
        NavMeshPath released = new NavMeshPath();
        FieldInfo handle = typeof(NavMeshPath).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance);
        object kept = handle.GetValue(released);
        handle.SetValue(released, IntPtr.Zero);
        released.ClearCorners();
        Check(released.corners.Length == 0 && released.status == NavMeshPathStatus.PathInvalid, "a released path");
        Check(ThrownMessage(() => agent.SetPath(released)) == "(null)", "SetPath of a released path");
        Check(ThrownMessage(() => agent.CopyPathTo(released)) == "(null)", "CopyPathTo of a released path");
        Check(ThrownMessage(() => NavMesh.CalculatePath(Zero, One, -1, released)) == "(null)", "NavMesh.CalculatePath of a released path");
        Check(ThrownMessage(() => agent.CalculatePath(One, released)) == "(null)", "CalculatePath of a released path");
        handle.SetValue(released, kept);

        // The records: 36 and 40 bytes; a flag stores 1, and any other non-zero value reads true.
        Check(Marshal.SizeOf(typeof(NavMeshHit)) == 36 && Marshal.SizeOf(typeof(OffMeshLinkData)) == 40, "record sizes");
        NavMeshHit record = new NavMeshHit();
        record.hit = true;
        IntPtr bytes = Marshal.AllocHGlobal(36);
        Marshal.StructureToPtr(record, bytes, false);
        Check(record.hit && Marshal.ReadInt32(bytes, 32) == 1, "NavMeshHit.hit stores 1");
        Marshal.WriteInt32(bytes, 32, 2);
        Check(((NavMeshHit)Marshal.PtrToStructure(bytes, typeof(NavMeshHit))).hit, "a native 2 reads true");
        Marshal.FreeHGlobal(bytes);

        // The mesh's static members without a mesh.
        NavMeshHit hit;
        Check(!NavMesh.SamplePosition(Zero, out hit, 10f, -1), "SamplePosition");
        Check(float.IsPositiveInfinity(hit.position.x) && float.IsPositiveInfinity(hit.distance) && hit.mask == 0 && !hit.hit,
              "the empty hit");
        Check(!NavMesh.Raycast(Zero, One, out hit, -1), "Raycast");
        Check(!NavMesh.FindClosestEdge(Zero, out hit, -1), "FindClosestEdge");
        NavMeshTriangulation triangulation = NavMesh.CalculateTriangulation();
        Check(triangulation.vertices.Length == 0 && triangulation.indices.Length == 0 && triangulation.layers.Length == 0,
              "CalculateTriangulation");
        Vector3[] vertices = new Vector3[2];
        int[] indices = new int[3];
        NavMesh.Triangulate(out vertices, out indices);
        Check(vertices != null && vertices.Length == 2 && indices.Length == 3, "Triangulate leaves its arguments");
        Check(NavMesh.GetNavMeshLayerFromName("Default") == 0 && NavMesh.GetNavMeshLayerFromName("Not Walkable") == 1 &&
              NavMesh.GetNavMeshLayerFromName("Jump") == 2 && NavMesh.GetNavMeshLayerFromName("jump") == -1,
              "GetNavMeshLayerFromName");
        NavMesh.SetLayerCost(5, 3f);
        Check(NavMesh.GetLayerCost(5) == 3f, "the project's layer cost");
        NavMesh.SetLayerCost(5, 1f);
        NavMesh.AddOffMeshLinks();
        NavMesh.RestoreNavMesh();

        // A destroyed agent.
        DestroyImmediate(agent);
        Check(ThrownMessage(() => { float speed = agent.speed; }) == "", "a destroyed agent");
    }
}
