using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Methods called by name with the one argument of a message.
    public class Receiver : MonoBehaviour
    {
        void TakeFloat(float value) { Trace.Add("TakeFloat", value); }
        void TakeInt(int value) { Trace.Add("TakeInt " + value); }
        void TakeDouble(double value) { Trace.Add("TakeDouble", value); }
        void TakeString(string value) { Trace.Add("TakeString " + value); }
        void TakeComponent(Component value) { Trace.Add("TakeComponent"); }
        void TakeTwo(int a, int b) { Trace.Add("TakeTwo"); }
        void NoArguments() { Trace.Add("NoArguments"); }
        void Raise() { throw new InvalidOperationException("raised by name"); }

        IEnumerator Counted(int count)
        {
            Trace.Add("Counted " + count);
            yield return null;
            Trace.Add("Counted done");
        }

        void OnApplicationPause(bool paused) { Trace.Add("Pause " + paused); }
        void OnJointBreak(float force) { Trace.Add("Break", force); }
        void OnBecameVisible() { Trace.Add("Visible"); }
        void OnWillRenderObject() { Trace.Add("WillRender"); }
        void OnApplicationQuit() { Trace.Add("Quit"); }

        IEnumerator OnLevelWasLoaded(int level)
        {
            Trace.Add("Loaded " + level);
            yield return null;
            Trace.Add("Loaded next frame");
        }
    }

    // The managed argument of a controller hit must fit the handler's parameter.
    public class HitReceiver : MonoBehaviour
    {
        void OnControllerColliderHit(Receiver hit) { Trace.Add("Hit"); }
    }

    public class GUIScript : MonoBehaviour
    {
        public static int behaviourOfNextCall;

        void OnGUI()
        {
            Trace.Add("OnGUI");
            if (behaviourOfNextCall == 1)
                throw new GUIExitException();
            if (behaviourOfNextCall == 2)
                throw new InvalidOperationException("gui failed");
        }
    }
}
