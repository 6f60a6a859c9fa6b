using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One local notification: when it fires, how it repeats, what it shows and plays, and the
    // values it carries. Its native wrapper stays the first field: native code reads it there.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class LocalNotification
    {
#pragma warning disable 169
        IntPtr notificationWrapper;
#pragma warning restore 169

        // Fire dates travel as seconds since 2001-01-01 00:00:00 UTC.
        static readonly long m_NSReferenceDateTicks = new DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind.Utc).Ticks;

        public LocalNotification()
        {
            InitWrapper();
        }

        ~LocalNotification()
        {
            ReleaseFromFinalizer();
        }

        public DateTime fireDate
        {
            get { return new DateTime((long)(GetFireDate() * 10000000) + m_NSReferenceDateTicks); }
            set { SetFireDate((value.ToUniversalTime().Ticks - m_NSReferenceDateTicks) / 10000000.0); }
        }
    }

    // One received push notification, a copy of its own.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class RemoteNotification
    {
#pragma warning disable 169
        IntPtr notificationWrapper;
#pragma warning restore 169

        RemoteNotification()
        {
        }

        ~RemoteNotification()
        {
            ReleaseFromFinalizer();
        }
    }

    // The notifications received while the game ran, scheduling, and push registration.
    public sealed partial class NotificationServices
    {
        NotificationServices()
        {
        }

        public static LocalNotification[] localNotifications
        {
            get
            {
                int count = localNotificationCount;
                LocalNotification[] notifications = new LocalNotification[count];
                for (int i = 0; i < count; ++i)
                    notifications[i] = GetLocalNotification(i);
                return notifications;
            }
        }

        public static RemoteNotification[] remoteNotifications
        {
            get
            {
                int count = remoteNotificationCount;
                RemoteNotification[] notifications = new RemoteNotification[count];
                for (int i = 0; i < count; ++i)
                    notifications[i] = GetRemoteNotification(i);
                return notifications;
            }
        }
    }
}
