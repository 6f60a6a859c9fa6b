using System;
using System.Reflection;
using TamsoEngine;

// Sends its agent across the gap of its platform pair over the off-mesh link it sets up. The
// Jumper crosses on its own; the Climber has automatic traversal off and stays on the link until
// this script completes it. The Jumper also checks what scripts see of links.
public class LinkCrosser : MonoBehaviour
{
    public static bool jumperOnLink;
    public static bool jumperLinkData;
    public static int jumperArrivedAfter = -1;
    public static int climberFramesOnLink;
    public static bool climberOccupied;
    public static Vector3 climberHeldAt;
    public static int climberArrivedAfter = -1;
    public static int updates;
    public static string failures = "";

    NavMeshAgent agent;
    OffMeshLink link;
    Vector3 target;
    bool climber;

    static void Check(bool passed, string name)
    {
        if (!passed)
            failures += name + "; ";
    }

    void Start()
    {
        agent = GetComponent<NavMeshAgent>();
        climber = gameObject.name == "Climber";
        string pair = climber ? "B" : "A";
        link = GameObject.Find("Bridge " + pair).GetComponent<OffMeshLink>();
        Transform start = GameObject.Find(pair + " Start").transform;
        Transform end = GameObject.Find(pair + " End").transform;
        Check(link.startTransform == null && link.endTransform == null, "no ends yet");
        link.startTransform = start;
        link.endTransform = end;
        Check(link.startTransform == start && link.endTransform == end, "the ends");
        link.UpdatePositions();
        target = new Vector3(7.5f, 0f, climber ? 4.5f : 1.5f);
        if (climber)
            agent.autoTraverseOffMeshLink = false;
        else
            ProbeSpareLink();
        Check(agent.SetDestination(target), "SetDestination " + pair);
    }

    static void ProbeSpareLink()
    {
        OffMeshLink spare = GameObject.Find("Spare").GetComponent<OffMeshLink>();
        Check(spare.activated && spare.biDirectional && spare.costOverride == -1f && spare.navMeshLayer == 0 &&
              !spare.autoUpdatePositions && !spare.occupied, "the defaults");
        spare.costOverride = -3f;
        Check(spare.costOverride == -3f, "costOverride");
        spare.biDirectional = false;
        Check(!spare.biDirectional, "biDirectional");
        spare.navMeshLayer = 2;
        Check(spare.navMeshLayer == 2, "navMeshLayer");
        spare.autoUpdatePositions = true;
        Check(spare.autoUpdatePositions, "autoUpdatePositions");
        spare.activated = false;
        Check(!spare.activated, "activated");
        Transform here = GameObject.Find("Spare").transform;
        spare.startTransform = here;
        Check(spare.startTransform == here, "startTransform");
        Transform gone = new GameObject("Gone").transform;
        DestroyImmediate(gone.gameObject);
        spare.startTransform = gone;
        Check(spare.startTransform == null, "a destroyed transform clears the end");
        DestroyImmediate(spare);
        bool threw = false;
        try
        {
            bool activated = spare.activated;
        }
        catch (NullReferenceException e)
        {
            threw = e.Message == "";
        }
        Check(threw, "a destroyed link");
    }

    // The link of a record naming that instance ID: only an off-mesh link component is one.
    static OffMeshLink OwnerOf(int instanceID)
    {
        object record = new OffMeshLinkData();
        typeof(OffMeshLinkData).GetField("m_InstanceID", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(record, instanceID);
        return ((OffMeshLinkData)record).offMeshLink;
    }

    void Update()
    {
        if (!climber)
            ++updates;
        if (agent.isOnOffMeshLink)
        {
            if (!climber)
            {
                jumperOnLink = true;
                OffMeshLinkData data = agent.currentOffMeshLinkData;
                jumperLinkData = jumperLinkData || (data.valid && data.activated && data.offMeshLink == link &&
                                                    OwnerOf(transform.GetInstanceIdentifier()) == null);
            }
            else if (++climberFramesOnLink == 30)
            {
                climberOccupied = link.occupied;
                climberHeldAt = transform.position;
                agent.CompleteOffMeshLink();
            }
        }
        if (agent.pathPending || agent.isOnOffMeshLink)
            return;
        if (agent.remainingDistance < 0.05f && Vector3.Distance(transform.position, target) < 0.1f)
        {
            if (climber && climberArrivedAfter < 0)
                climberArrivedAfter = updates;
            if (!climber && jumperArrivedAfter < 0)
                jumperArrivedAfter = updates;
        }
    }
}
