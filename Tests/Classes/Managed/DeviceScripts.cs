using System;
using System.Globalization;
using TamsoEngine;

namespace TamsoAppTests
{
    // The device's identifiers and the do-not-backup mark as scripts use them, reported as text.
    public static class DeviceReader
    {
        public static string Identifiers()
        {
            return (iPhone.vendorIdentifier != null ? "vendor " + iPhone.vendorIdentifier : "null") + "|" +
                   (iPhone.advertisingIdentifier != null ? "advertising '" + iPhone.advertisingIdentifier + "'" : "null") + "|" +
                   iPhone.advertisingTrackingEnabled.ToString(CultureInfo.InvariantCulture);
        }

        public static void MarkForNoBackup(string path)
        {
            iPhone.SetNoBackupFlag(path);
        }

        public static void UnmarkForNoBackup(string path)
        {
            iPhone.ResetNoBackupFlag(path);
        }
    }
}
