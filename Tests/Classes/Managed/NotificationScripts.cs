using System;
using System.Collections;
using System.Globalization;
using System.Text;

namespace TamsoAppTests
{
    // Describes the managed values the notification conversions make, and makes some to convert back.
    public static class NotificationValues
    {
        public static string Describe(object value)
        {
            StringBuilder text = new StringBuilder();
            Write(value, text);
            return text.ToString();
        }

        static void Write(object value, StringBuilder text)
        {
            if (value == null)
            {
                text.Append("null");
                return;
            }
            Hashtable table = value as Hashtable;
            if (table != null)
            {
                ArrayList keys = new ArrayList(table.Keys);
                keys.Sort(StringComparer.Ordinal);
                text.Append("{");
                for (int i = 0; i < keys.Count; i++)
                {
                    if (i > 0)
                        text.Append(",");
                    text.Append(keys[i]).Append("=");
                    Write(table[keys[i]], text);
                }
                text.Append("}");
                return;
            }
            ArrayList list = value as ArrayList;
            if (list != null)
            {
                text.Append("[");
                for (int i = 0; i < list.Count; i++)
                {
                    if (i > 0)
                        text.Append(",");
                    Write(list[i], text);
                }
                text.Append("]");
                return;
            }
            if (value is DateTime)
            {
                DateTime date = (DateTime)value;
                text.Append("DateTime(").Append(date.Ticks).Append(" ").Append(date.Kind).Append(")");
                return;
            }
            text.Append(value.GetType().Name).Append("(").Append(Convert.ToString(value, CultureInfo.InvariantCulture)).Append(")");
        }

        public static object UserInfo()
        {
            Hashtable table = new Hashtable();
            table["bytes"] = new byte[] { 1, 2, 255 };
            table["big"] = 5000000000L;
            table["when"] = new DateTime(DateTime.Parse("2001-01-02T00:00:00", CultureInfo.InvariantCulture).Ticks, DateTimeKind.Utc);
            table["flag"] = true;
            table["ratio"] = 0.25f;
            table["count"] = 3;
            table["name"] = "maze";
            table["list"] = new ArrayList { 1.5, "x", null };
            table["skipped"] = null;
            return table;
        }

        public static object NonStringKey()
        {
            Hashtable table = new Hashtable();
            table[1] = "one";
            return table;
        }

        public static object Unsupported()
        {
            Hashtable table = new Hashtable();
            table["guid"] = Guid.Empty;
            return table;
        }

        public static object MixedBytes()
        {
            return new ArrayList { (byte)1, 2 };
        }

        public static object HoldsItself()
        {
            Hashtable table = new Hashtable();
            table["self"] = table;
            return table;
        }

        // Lists nested the given number deep around a string.
        public static object Nested(int depth)
        {
            object value = "core";
            for (int i = 0; i < depth; i++)
                value = new ArrayList { value };
            return value;
        }

        // Drops the cached local time zone, so that TZ is read again.
        public static void ReloadTimeZone()
        {
            TimeZoneInfo.ClearCachedData();
        }
    }
}
