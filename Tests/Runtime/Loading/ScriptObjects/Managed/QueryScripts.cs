using System.Runtime.CompilerServices;

namespace TamsoTests
{
    public interface IProbe
    {
    }

    public class ProbeScript : TamsoEngine.MonoBehaviour, IProbe
    {
    }

    public class DerivedProbe : ProbeScript
    {
    }

    public class OtherScript : TamsoEngine.MonoBehaviour
    {
    }

    // What the message tests' receivers did, in order.
    public static class Received
    {
        public static string trace = "";
    }

    public class PingScript : TamsoEngine.MonoBehaviour
    {
        public string label;

        void Ping()
        {
            Received.trace += "|" + label;
        }
    }

    public class DestroyingPingScript : TamsoEngine.MonoBehaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DestroyOwnGameObject(TamsoEngine.Object self);

        void Ping()
        {
            Received.trace += "|destroying";
            DestroyOwnGameObject(this);
        }
    }
}
