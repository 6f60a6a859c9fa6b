using TamsoEngine;

namespace TamsoTests
{
    // During its OnRenderObject call, switches one behaviour off and another on (both given first).
    public class RenderObjectSwitcher : MonoBehaviour
    {
        MonoBehaviour switchedOff;
        MonoBehaviour switchedOn;

        public void SwitchOff(MonoBehaviour behaviour)
        {
            switchedOff = behaviour;
        }

        public void SwitchOn(MonoBehaviour behaviour)
        {
            switchedOn = behaviour;
        }

        void OnRenderObject()
        {
            Trace.Add("Switcher");
            switchedOff.enabled = false;
            switchedOn.enabled = true;
        }
    }

    public class RenderObjectSecond : MonoBehaviour
    {
        void OnRenderObject() { Trace.Add("Second"); }
    }

    public class RenderObjectThird : MonoBehaviour
    {
        void OnRenderObject() { Trace.Add("Third"); }
    }
}
