using System;
using System.Collections;
using System.Globalization;
using TamsoEngine;

namespace TamsoAppTests
{
    // Uses the notification classes the way scripts do; each call reports what it saw, or the
    // exception it raised as "<type>: <message>".
    public static class NotificationReader
    {
        static LocalNotification s_Kept;

        static string Outcome(Func<string> read)
        {
            try
            {
                return read();
            }
            catch (Exception exception)
            {
                return exception.GetType().FullName + ": " + exception.Message;
            }
        }

        static string Text(string value)
        {
            return value == null ? "null" : "\"" + value + "\"";
        }

        static string Describe(object value)
        {
            return NotificationValues.Describe(value);
        }

        // The fire date sent for 2001-01-01 UTC and read back, then one a day later.
        public static string FireDates()
        {
            return Outcome(() =>
            {
                LocalNotification n = new LocalNotification();
                string fresh = n.fireDate.Ticks + " " + n.fireDate.Kind;
                n.fireDate = new DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind.Utc);
                long reference = n.fireDate.Ticks;
                n.fireDate = new DateTime(2001, 1, 2, 0, 0, 0, DateTimeKind.Utc);
                long later = n.fireDate.Ticks;
                return fresh + "|" + (reference == new DateTime(2001, 1, 1).Ticks) + "|" + (later - reference);
            });
        }

        public static string Fields()
        {
            return Outcome(() =>
            {
                LocalNotification n = new LocalNotification();
                string before = Text(n.alertBody) + " " + Text(n.timeZone) + " " + n.hasAction + " " + n.applicationIconBadgeNumber + " " +
                                n.repeatCalendar + " " + n.repeatInterval;
                n.alertBody = "body";
                n.alertAction = "act";
                n.alertLaunchImage = "launch.png";
                n.soundName = "ding.wav";
                n.timeZone = "Europe/Paris";
                n.hasAction = false;
                n.applicationIconBadgeNumber = 7;
                n.repeatInterval = CalendarUnit.Day;
                n.repeatCalendar = CalendarIdentifier.HebrewCalendar;
                n.repeatCalendar = (CalendarIdentifier)11;
                n.repeatCalendar = (CalendarIdentifier)(-1);
                string after = Text(n.alertBody) + " " + Text(n.alertAction) + " " + Text(n.alertLaunchImage) + " " + Text(n.soundName) +
                               " " + Text(n.timeZone) + " " + n.hasAction + " " + n.applicationIconBadgeNumber + " " + n.repeatInterval +
                               " " + n.repeatCalendar;
                n.alertBody = null;
                n.timeZone = null;
                return before + "|" + after + "|" + Text(n.alertBody) + " " + Text(n.timeZone) + "|" + Text(LocalNotification.defaultSoundName);
            });
        }

        public static string UserInfo()
        {
            return Outcome(() =>
            {
                LocalNotification n = new LocalNotification();
                string empty = Describe(n.userInfo);
                Hashtable table = new Hashtable();
                table["bytes"] = new ArrayList { (byte)1, (byte)2, (byte)3 };
                n.userInfo = table;
                string back = Describe(n.userInfo);
                n.userInfo = null;
                return empty + "|" + back + "|" + Describe(n.userInfo);
            });
        }

        public static string BadUserInfo(int which)
        {
            return Outcome(() =>
            {
                LocalNotification n = new LocalNotification();
                Hashtable table = new Hashtable();
                if (which == 0)
                    table["mixed"] = new ArrayList { "text", (byte)1 };
                else if (which == 1)
                    table[1] = "integer key";
                else
                    table["self"] = table;
                n.userInfo = table;
                return "accepted";
            });
        }

        public static string Destroyed()
        {
            return Outcome(() =>
            {
                LocalNotification n = new LocalNotification();
                n.alertBody = "gone";
                n.Destroy();
                n.Destroy();
                n.alertBody = "ignored";
                NotificationServices.ScheduleLocalNotification(n);
                return Text(n.alertBody) + " " + n.hasAction + " " + (n.userInfo == null) + " " + n.fireDate.Ticks;
            });
        }

        // Schedules a notification with the body, or a null one; the scheduled bodies.
        public static string Schedule(string body)
        {
            return Outcome(() =>
            {
                LocalNotification n = null;
                if (body != null)
                {
                    n = new LocalNotification();
                    n.alertBody = body;
                    n.fireDate = new DateTime(2030, 1, 1, 0, 0, 0, DateTimeKind.Utc);
                    s_Kept = n;
                }
                NotificationServices.ScheduleLocalNotification(n);
                return Scheduled();
            });
        }

        public static string Scheduled()
        {
            string bodies = "";
            foreach (LocalNotification scheduled in NotificationServices.scheduledLocalNotifications)
                bodies += Text(scheduled.alertBody) + ";";
            return bodies;
        }

        public static string CancelKept()
        {
            return Outcome(() =>
            {
                NotificationServices.CancelLocalNotification(s_Kept);
                return Scheduled();
            });
        }

        public static string PresentNow(string body)
        {
            return Outcome(() =>
            {
                LocalNotification n = new LocalNotification();
                n.alertBody = body;
                NotificationServices.PresentLocalNotificationNow(n);
                return Received();
            });
        }

        // The received lists: count and each entry's body, local then remote.
        public static string Received()
        {
            return Outcome(() =>
            {
                string text = NotificationServices.localNotificationCount + ":";
                foreach (LocalNotification local in NotificationServices.localNotifications)
                    text += Text(local.alertBody) + ";";
                text += "|" + NotificationServices.remoteNotificationCount + ":";
                foreach (RemoteNotification remote in NotificationServices.remoteNotifications)
                    text += Text(remote.alertBody) + " " + remote.hasAction + " " + remote.applicationIconBadgeNumber + " " +
                            Text(remote.soundName) + " " + Describe(remote.userInfo) + ";";
                return text;
            });
        }

        public static string OutOfBounds()
        {
            string remote = Outcome(() => NotificationServices.GetRemoteNotification(NotificationServices.remoteNotificationCount).alertBody);
            string local = Outcome(() => NotificationServices.GetLocalNotification(-1).alertBody);
            return remote + "|" + local;
        }

        // A copy outlives the cleared list; destroyed, it reads empty.
        public static string ClearRemote()
        {
            return Outcome(() =>
            {
                RemoteNotification copy = NotificationServices.GetRemoteNotification(0);
                NotificationServices.ClearRemoteNotifications();
                NotificationServices.ClearLocalNotifications();
                string kept = Text(copy.alertBody) + " " + NotificationServices.remoteNotificationCount + " " +
                              NotificationServices.localNotificationCount;
                copy.Destroy();
                copy.Destroy();
                return kept + "|" + Text(copy.alertBody) + " " + copy.hasAction + " " + copy.applicationIconBadgeNumber + " " +
                       Text(copy.soundName) + " " + Describe(copy.userInfo);
            });
        }

        public static string Register(int types)
        {
            NotificationServices.RegisterForRemoteNotificationTypes((RemoteNotificationType)types);
            return Registration();
        }

        public static string Unregister()
        {
            NotificationServices.UnregisterForRemoteNotifications();
            return Registration();
        }

        public static string Registration()
        {
            byte[] token = NotificationServices.deviceToken;
            return (token == null ? "null" : BitConverter.ToString(token)) + "|" + Text(NotificationServices.registrationError) + "|" +
                   NotificationServices.enabledRemoteNotificationTypes;
        }

        public static string Forget()
        {
            s_Kept = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return "forgotten";
        }
    }
}
