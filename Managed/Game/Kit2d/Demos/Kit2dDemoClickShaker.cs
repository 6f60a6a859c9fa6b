using System.Collections;
using TamsoEngine;

// Demo: a click on empty space moves an object between its home and away places; a few other
// objects tumble all the while.
public class Kit2dDemoClickShaker : MonoBehaviour
{
    const float MoveSeconds = 0.5f;
    const float TumbleDegreesPerSecond = 360;

    public Transform mover;
    public Transform reference;
    public Transform[] tumblers = new Transform[0];
    public Vector3 homePosition;
    public Vector3 awayPosition;
    public bool atHome = true;
    // Blocks clicks while a scene sets it.
    public bool locked;

    void Start()
    {
        homePosition = mover.localPosition;
        awayPosition = homePosition - reference.localPosition;
    }

    void Update()
    {
        if (Input.GetMouseButtonDown(0) && !locked)
        {
            Ray ray = Camera.main.ScreenPointToRay(Input.mousePosition);
            if (!Physics.Raycast(ray))
            {
                StartCoroutine(atHome ? MoveBetween(homePosition, awayPosition) : MoveBetween(awayPosition, homePosition));
                atHome = !atHome;
            }
        }
        foreach (Transform tumbler in tumblers)
            tumbler.Turn(Random.insideUnitSphere, Time.deltaTime * TumbleDegreesPerSecond, TransformSpace.Local);
    }

    IEnumerator MoveBetween(Vector3 from, Vector3 to)
    {
        for (float t = 0; t < MoveSeconds; t += Time.deltaTime)
        {
            float p = Mathf.Saturate(t / MoveSeconds);
            mover.localPosition = Vector3.Lerp(from, to, p * p * (3 - 2 * p));
            yield return null;
        }
        mover.localPosition = to;
    }
}
