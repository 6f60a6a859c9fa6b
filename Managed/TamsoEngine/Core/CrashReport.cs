using System;
using System.Collections.Generic;

namespace TamsoEngine
{
    // A crash report of an earlier run. The reports are read once per process, oldest first;
    // a report leaves the list when its file is removed.
    public sealed partial class CrashReport
    {
        static List<CrashReport> internalReports;
        static readonly object reportsLock = new object();

        readonly string id;
        public readonly DateTime time;
        public readonly string text;

        CrashReport(string id, DateTime time, string text)
        {
            this.id = id;
            this.time = time;
            this.text = text;
        }

        static int Compare(CrashReport first, CrashReport second)
        {
            if (first.time > second.time)
                return 1;
            if (first.time < second.time)
                return -1;
            return 0;
        }

        static void PopulateReports()
        {
            lock (reportsLock)
            {
                if (internalReports != null)
                    return;
                string[] ids = GetReports();
                internalReports = new List<CrashReport>(ids.Length);
                foreach (string reportId in ids)
                {
                    double secondsSinceUnixEpoch;
                    string reportText;
                    GetReportData(reportId, out secondsSinceUnixEpoch, out reportText);
                    DateTime reportTime = new DateTime(1970, 1, 1).AddSeconds(secondsSinceUnixEpoch);
                    internalReports.Add(new CrashReport(reportId, reportTime, reportText));
                }
                internalReports.Sort(Compare);
            }
        }

        public static CrashReport[] reports
        {
            get
            {
                PopulateReports();
                lock (reportsLock)
                {
                    return internalReports.ToArray();
                }
            }
        }

        public static CrashReport latestReport
        {
            get
            {
                PopulateReports();
                lock (reportsLock)
                {
                    return internalReports.Count > 0 ? internalReports[internalReports.Count - 1] : null;
                }
            }
        }

        public static void RemoveAllReports()
        {
            foreach (CrashReport report in reports)
                report.Remove();
        }

        public void Remove()
        {
            if (!RemoveReport(id))
                return;
            lock (reportsLock)
            {
                internalReports.Remove(this);
            }
        }
    }
}
