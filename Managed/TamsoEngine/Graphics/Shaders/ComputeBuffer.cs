using System;
using System.Reflection;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    [Flags]
    public enum ComputeBufferType
    {
        Default = 0,
        Raw = 1,
        Append = 2,
        Counter = 4,
        DrawIndirect = 256
    }

    // A buffer of count elements of stride bytes for the device's compute programs. Dispose,
    // Release or ReleaseBuffer frees it, else the collector does; a freed buffer raises on use.
    public sealed partial class ComputeBuffer : IDisposable
    {
        // The native buffer; zero once released.
        internal IntPtr m_Ptr;

        public ComputeBuffer(int count, int stride) : this(count, stride, ComputeBufferType.Default)
        {
        }

        public ComputeBuffer(int count, int stride, ComputeBufferType type)
        {
            m_Ptr = IntPtr.Zero;
            InitBuffer(this, count, stride, type);
        }

        ~ComputeBuffer()
        {
            DestroyBuffer(this);
        }

        public void Dispose()
        {
            DestroyBuffer(this);
            GC.SuppressFinalize(this);
        }

        public void Release()
        {
            Dispose();
        }

        public void ReleaseBuffer()
        {
            Dispose();
        }

        // Raw bytes move between the array and the buffer, so the elements may hold no reference.
        public void SetData(Array data)
        {
            InternalSetData(data, ElementSize(data));
        }

        public void GetData(Array data)
        {
            InternalGetData(data, ElementSize(data));
        }

        // 0 for a null array, which transfers nothing.
        static int ElementSize(Array data)
        {
            if (data == null)
                return 0;
            Type element = data.GetType().GetElementType();
            if (HoldsReferences(element))
                throw new ArgumentException("Array elements passed to a ComputeBuffer may not hold references: " + element);
            return Marshal.SizeOf(element);
        }

        static bool HoldsReferences(Type type)
        {
            if (type.IsPrimitive || type.IsEnum || type.IsPointer)
                return false;
            if (!type.IsValueType)
                return true;
            foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
            {
                if (HoldsReferences(field.FieldType))
                    return true;
            }
            return false;
        }
    }
}
