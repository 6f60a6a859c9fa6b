using TamsoEngine;

namespace TamsoTests
{
    // Fields the legacy animation's curve binding animates, and one it cannot.
    public class AnimatedScript : MonoBehaviour
    {
        public float speed = 1.0f;
        public bool flag;
        public int count = 3;
    }

    // Traces each IK pass an Animator offers.
    public class IKProbe : MonoBehaviour
    {
        void OnAnimatorIK(int layer) { Trace.Add("OnAnimatorIK " + layer); }
    }

    // The same field names in another script.
    public class OtherAnimatedScript : MonoBehaviour
    {
        public float speed = 2.0f;
    }
}

namespace TamsoTests
{
    // Receivers of animation events: each traces what arrived.
    public class EventProbe : MonoBehaviour
    {
        public GameObject victim;

        public void Plain() { Trace.Add("Plain"); }
        public void OnStep(string text) { Trace.Add("OnStep " + text); }
        public void OnFloat(float value) { Trace.Add("OnFloat", value); }
        public void OnInt(int value) { Trace.Add("OnInt " + value); }
        public void OnEnum(IntEnum value) { Trace.Add("OnEnum " + value); }
        public void OnObject(Object value) { Trace.Add("OnObject " + (value == null ? "null" : value.name)); }
        public void OnTransform(Transform value) { Trace.Add("OnTransform " + (value == null ? "null" : value.name)); }
        public void TwoArgs(int a, int b) { Trace.Add("TwoArgs"); }
        public void OnDouble(double value) { Trace.Add("OnDouble"); }

        public System.Collections.IEnumerator Routine()
        {
            Trace.Add("Routine start");
            yield return null;
            Trace.Add("Routine end");
        }

        public void Destroyer()
        {
            DestroyImmediate(victim);
            Trace.Add("Destroyer " + (victim == null ? "gone" : "kept"));
        }
    }

    // A second receiver whose method of the same name is valid.
    public class OtherReceiver : MonoBehaviour
    {
        public void TwoArgs() { Trace.Add("Other TwoArgs"); }
    }
}
