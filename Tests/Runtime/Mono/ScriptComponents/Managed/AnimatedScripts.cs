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

namespace TamsoTests
{
    // Traces the root motion an Animator offers.
    public class AnimatorMoveProbe : MonoBehaviour
    {
        void OnAnimatorMove() { Trace.Add("OnAnimatorMove"); }
    }

    // Receives engine messages and, at the call numbered destroyOnCall of the counted one,
    // destroys the victim at once (its own game object, a component, or another object); every
    // call is traced with the message's name.
    public class MessageDestroyer : MonoBehaviour
    {
        public Object victim;
        public string counted = "";
        public int destroyOnCall = 1;
        int calls;

        void Received(string message)
        {
            Trace.Add(message);
            if (message == counted && ++calls == destroyOnCall)
                DestroyImmediate(victim);
        }

        void OnAnimatorMove() { Received("OnAnimatorMove"); }
        void OnAnimatorIK(int layer) { Received("OnAnimatorIK"); }
        void OnCollisionEnter() { Received("OnCollisionEnter"); }
        void OnCollisionStay() { Received("OnCollisionStay"); }
        void OnCollisionExit() { Received("OnCollisionExit"); }
        void OnTriggerEnter() { Received("OnTriggerEnter"); }
        void OnTriggerStay() { Received("OnTriggerStay"); }
        void OnTriggerExit() { Received("OnTriggerExit"); }
        void OnBecameVisible() { Received("OnBecameVisible"); }
        void OnBecameInvisible() { Received("OnBecameInvisible"); }
    }

    // A second receiver of the same messages, after the destroyer: traces what still reaches it.
    public class MessageListener : MonoBehaviour
    {
        void OnAnimatorMove() { Trace.Add("Listener"); }
        void OnAnimatorIK(int layer) { Trace.Add("Listener"); }
        void OnCollisionEnter() { Trace.Add("Listener"); }
        void OnCollisionStay() { Trace.Add("Listener"); }
        void OnCollisionExit() { Trace.Add("Listener"); }
        void OnTriggerEnter() { Trace.Add("Listener"); }
        void OnTriggerStay() { Trace.Add("Listener"); }
        void OnTriggerExit() { Trace.Add("Listener"); }
        void OnBecameVisible() { Trace.Add("Listener"); }
        void OnBecameInvisible() { Trace.Add("Listener"); }
    }
}
