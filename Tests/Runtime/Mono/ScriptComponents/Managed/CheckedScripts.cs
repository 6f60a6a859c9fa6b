using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Scripts whose methods the script cache accepts or refuses.
    public class UpdateCoroutine : MonoBehaviour
    {
        IEnumerator Update() { yield return null; }
    }

    public class AwakeWithParameter : MonoBehaviour
    {
        void Awake(int value) { Trace.Add("Awake(int)"); }
    }

    public class AudioFilterMissingParameter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data) { }
    }

    public class AudioFilterWrongTypes : MonoBehaviour
    {
        void OnAudioFilterRead(int[] data, int channels) { }
    }

    public class AudioFilterObjects : MonoBehaviour
    {
        void OnAudioFilterRead(object data, object channels) { }
    }

    // Stands in for the physics collider class in a message signature.
    public class Collider : Component
    {
    }

    public class CollisionWithCollider : MonoBehaviour
    {
        void OnCollisionEnter(Collider other) { }
    }

    public class TriggerWithComponent : MonoBehaviour
    {
        void OnTriggerEnter(Component other) { }
    }

    public class TriggerWithBehaviour : MonoBehaviour
    {
        void OnTriggerEnter(Behaviour other) { }
    }

    public class PauseWithBool : MonoBehaviour
    {
        void OnApplicationPause(bool paused) { }
    }

    public class PauseWithInt : MonoBehaviour
    {
        void OnApplicationPause(int paused) { }
    }

    public class JointBreakWithFloat : MonoBehaviour
    {
        void OnJointBreak(float force) { }
    }

    public class QuitWithParameter : MonoBehaviour
    {
        void OnApplicationQuit(int code) { }
    }

    public class LevelWithTwoParameters : MonoBehaviour
    {
        void OnLevelWasLoaded(int level, int other) { }
    }

    public class Collisions : MonoBehaviour
    {
        void OnCollisionStay(object collision) { }
        void OnWillRenderObject() { }
        void OnAnimatorIK(int layer) { }
    }

    public abstract class AbstractScript : MonoBehaviour
    {
    }

    public class GenericScript<T> : MonoBehaviour
    {
    }

    public class PlainClass
    {
    }
}
