using System;
using System.IO;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // The crash reports of earlier runs in a caches folder of the table's own. Every report fails
    // to decode in this build, so each keeps no text and the start of the clock.
    public static class CrashReportCases
    {
        const BindingFlags AnyStatic = BindingFlags.Static | BindingFlags.NonPublic;
        const string InitFailure = "CrashReporter: failed to init crash report\n";

        static object Call(string name, params object[] arguments)
        {
            return typeof(CrashReport).GetMethod(name, AnyStatic).Invoke(null, arguments);
        }

        // As in a new process: the list is read again on its next use.
        static void ForgetReports()
        {
            typeof(CrashReport).GetField("internalReports", AnyStatic).SetValue(null, null);
        }

        static string NewCachesFolder()
        {
            string caches = Path.Combine(Path.GetTempPath(), "tamso-crash-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(caches);
            ObjectProbe.SetCachesFolder(caches);
            ForgetReports();
            return caches;
        }

        public static void Listing(CaseTable t)
        {
            string caches = NewCachesFolder();
            t.Equal("no folder, no reports", ((string[])Call("GetReports")).Length, 0);
            t.Equal("none for scripts", CrashReport.reports.Length, 0);
            t.True("and no latest one", CrashReport.latestReport == null);

            string folder = Path.Combine(caches, "CrashReports");
            Directory.CreateDirectory(folder);
            foreach (string name in new[] { "first.crash", "second.crash", "third.crash" })
                File.WriteAllText(Path.Combine(folder, name), "report " + name);
            string[] names = (string[])Call("GetReports");
            Array.Sort(names);
            t.Text("the entry names", string.Join(",", names), "first.crash,second.crash,third.crash");

            t.Equal("the list was read once", CrashReport.reports.Length, 0);
            ForgetReports();
            ObjectProbe.ClearLog();
            CrashReport[] reports = CrashReport.reports;
            t.Equal("a new process reads them", reports.Length, 3);
            t.Text("none decodes", ObjectProbe.LogText(), InitFailure + InitFailure + InitFailure);
            t.True("so none has a text", reports[0].text == null);
            t.Equal("nor a time", reports[0].time, new DateTime(1970, 1, 1));
            t.True("the latest is the last of the list", ReferenceEquals(CrashReport.latestReport, reports[2]));
            File.WriteAllText(Path.Combine(folder, "fourth.crash"), "later");
            t.Equal("a later report waits for the next process", CrashReport.reports.Length, 3);

            object[] arguments = { "first.crash", 7.0, "kept" };
            ObjectProbe.ClearLog();
            Call("GetReportData", arguments);
            t.Text("an undecodable report is told on the console", ObjectProbe.LogText(), InitFailure);
            t.True("and writes neither output", (double)arguments[1] == 7.0 && (string)arguments[2] == "kept");
            Directory.Delete(caches, true);
            ObjectProbe.ResetFolders();
            ForgetReports();
        }

        public static void Removal(CaseTable t)
        {
            string caches = NewCachesFolder();
            string folder = Path.Combine(caches, "CrashReports");
            Directory.CreateDirectory(folder);
            File.WriteAllText(Path.Combine(folder, "gone.crash"), "x");
            File.WriteAllText(Path.Combine(caches, "outside"), "not a report");

            t.True("a missing report cannot be removed", !(bool)Call("RemoveReport", "missing.crash"));
            foreach (string name in new[] { "../outside", "..", ".", "", "a/../../outside", "..outside" })
                t.True("the name '" + name + "' names no report", !(bool)Call("RemoveReport", name));
            t.True("the file outside stays", File.Exists(Path.Combine(caches, "outside")));
            t.True("and so does the folder", Directory.Exists(folder));
            ObjectProbe.ClearLog();
            object[] arguments = { "../outside", 0.0, null };
            Call("GetReportData", arguments);
            t.Text("nor is read", ObjectProbe.LogText(), InitFailure);

            Directory.CreateDirectory(Path.Combine(folder, "stuck"));
            ForgetReports();
            t.Equal("two reports", CrashReport.reports.Length, 2);
            CrashReport.RemoveAllReports();
            CrashReport[] left = CrashReport.reports;
            t.Equal("the one that could not be removed stays listed", left.Length, 1);
            t.True("its entry is still there", Directory.Exists(Path.Combine(folder, "stuck")));
            t.True("the other's file is gone", !File.Exists(Path.Combine(folder, "gone.crash")));
            Directory.Delete(caches, true);
            ObjectProbe.ResetFolders();
            ForgetReports();
        }
    }
}
