using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A script call stored in a clip at a time. An event a script constructs owns its record and
    // may be changed; one the engine hands to a receiver borrows the clip's record for that call
    // only, may not be changed, and reads nothing once the call has returned. The record's
    // address stays the first field, whether the object owns it the second: native code reads them.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AnimationEvent
    {
        IntPtr m_Ptr;
        int m_OwnsData;

        public AnimationEvent()
        {
            m_OwnsData = 1;
            Create();
        }

        ~AnimationEvent()
        {
            if (m_OwnsData != 0)
                Destroy();
        }
    }
}
