using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The stream of one OnSerializeNetworkView call: writing on the sending side, reading on the
    // receiving side, in the same order. Once the call returned every member raises the
    // null-reference exception.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class BitStream
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649

        // The change below which a value counts as unchanged.
        const float kDefaultMaxDelta = 0.00001F;

        public void Serialize(ref bool value)
        {
            int bit = value ? 1 : 0;
            Serializeb(ref bit);
            value = bit != 0;
        }

        public void Serialize(ref char value)
        {
            Serializec(ref value);
        }

        public void Serialize(ref short value)
        {
            Serializes(ref value);
        }

        public void Serialize(ref int value)
        {
            Serializei(ref value);
        }

        public void Serialize(ref float value)
        {
            Serialize(ref value, kDefaultMaxDelta);
        }

        public void Serialize(ref float value, float maxDelta)
        {
            Serializef(ref value, maxDelta);
        }

        public void Serialize(ref Quaternion value)
        {
            Serialize(ref value, kDefaultMaxDelta);
        }

        public void Serialize(ref Quaternion value, float maxDelta)
        {
            Serializeq(ref value, maxDelta);
        }

        public void Serialize(ref Vector3 value)
        {
            Serialize(ref value, kDefaultMaxDelta);
        }

        public void Serialize(ref Vector3 value, float maxDelta)
        {
            Serializev(ref value, maxDelta);
        }

        public void Serialize(ref NetworkPlayer value)
        {
            int index = value.index;
            Serializei(ref index);
            value.index = index;
        }

        public void Serialize(ref NetworkViewID viewID)
        {
            Serializen(ref viewID);
        }

        public void Serialize(ref string value)
        {
            value = Serialize(value);
        }
    }
}
