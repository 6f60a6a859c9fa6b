using System;
using TamsoEngine;

namespace TamsoTests
{
    // Records the messages it receives in a trace shared by all receivers.
    public class Receiver : MonoBehaviour
    {
        public static string trace = "";
        public string label = "";

        void Ping()
        {
            trace += "|" + label;
        }

        void TakeFloat(float value)
        {
            trace += "|float " + value;
        }

        void TakeLong(long value)
        {
            trace += "|long " + value;
        }

        void TakeObject(object value)
        {
            trace += "|" + (value == null ? "null" : value.ToString());
        }

        void NeedsTwo(int a, int b)
        {
            trace += "|two";
        }
    }

    // Destroys its own game object when pinged.
    public class Destroyer : MonoBehaviour
    {
        void Ping()
        {
            Receiver.trace += "|destroyer";
            DestroyImmediate(gameObject);
        }
    }

    // Holds a reference that cloning remaps.
    public class Holder : MonoBehaviour
    {
        public GameObject target;
    }

    [DependsOnComponent(typeof(Rigidbody))]
    public class NeedsBody : MonoBehaviour
    {
    }

    [DependsOnComponent(typeof(Camera))]
    public class NeedsCameraToo : NeedsBody
    {
    }

    public class InheritsNeed : NeedsBody
    {
    }

    [DependsOnComponent(typeof(Rigidbody))]
    [DependsOnComponent(typeof(Camera), typeof(Light))]
    public class NeedsSeveral : MonoBehaviour
    {
    }

    public class NeedsNothing : MonoBehaviour
    {
    }

    [RunsInEditMode]
    public class EditModeScript : MonoBehaviour
    {
    }

    public class EditModeChild : EditModeScript
    {
    }

    // Methods found by name through the engine's reflection helper.
    public class Invoked
    {
        int calls;

        int NoArguments()
        {
            return ++calls;
        }

        static int Twice(int value)
        {
            return 2 * value;
        }

        string Describe(object value)
        {
            return value == null ? "null" : value.ToString();
        }
    }
}
