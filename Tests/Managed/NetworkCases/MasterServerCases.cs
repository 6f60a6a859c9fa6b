using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class MasterServerCases
    {
        // The settings before anything set them, and what the setters keep.
        public static void Settings(CaseTable t)
        {
            t.Equal("ipAddress", MasterServer.ipAddress, "0.0.0.0");
            t.Equal("port", MasterServer.port, 23466);
            t.Equal("updateRate", MasterServer.updateRate, 10);
            t.True("not dedicated", !MasterServer.dedicatedServer);
            MasterServer.ipAddress = "127.0.0.1:23470";
            t.Equal("address of the text", MasterServer.ipAddress, "127.0.0.1");
            t.Equal("port of the text", MasterServer.port, 23470);
            MasterServer.port = 0x12345;
            t.Equal("low 16 bits", MasterServer.port, 0x2345);
            MasterServer.updateRate = -3;
            t.Equal("updateRate as set", MasterServer.updateRate, -3);
            MasterServer.dedicatedServer = true;
            t.True("dedicated", MasterServer.dedicatedServer);
        }

        public static void EmptyBeforeAnyQuery(CaseTable t)
        {
            HostData[] hosts = MasterServer.PollHostList();
            t.True("an array", hosts != null);
            t.Equal("empty", hosts.Length, 0);
        }

        // Each record becomes a new HostData with every field, its addresses in order.
        public static void Records(CaseTable t)
        {
            NetworkProbe.ReceiveHosts(new string[] { "Hall", "Cellar" }, new string[] { "10.0.0.2", "192.168.1.20", "127.0.0.1" });
            HostData[] hosts = MasterServer.PollHostList();
            t.Equal("hosts", hosts.Length, 2);
            HostData hall = hosts[0];
            t.Equal("gameType", hall.gameType, "MazeRace");
            t.Equal("gameName", hall.gameName, "Hall");
            t.Equal("second name", hosts[1].gameName, "Cellar");
            t.True("useNat", hall.useNat);
            t.Equal("connectedPlayers", hall.connectedPlayers, 3);
            t.Equal("playerLimit", hall.playerLimit, 8);
            t.True("no password", !hall.passwordProtected);
            t.Equal("port", hall.port, 25000);
            t.Equal("comment", hall.comment, "about Hall");
            t.Equal("guid", hall.guid, "123456789");
            t.Equal("addresses", hall.ip.Length, 3);
            t.Equal("first address", hall.ip[0], "10.0.0.2");
            t.Equal("second address", hall.ip[1], "192.168.1.20");
            t.Equal("third address", hall.ip[2], "127.0.0.1");
            MasterServer.ClearHostList();
            t.Equal("cleared", MasterServer.PollHostList().Length, 0);
        }

        // Every poll is a snapshot of its own.
        public static void Snapshots(CaseTable t)
        {
            NetworkProbe.ReceiveHosts(new string[] { "Hall" }, new string[] { "10.0.0.2" });
            HostData[] first = MasterServer.PollHostList();
            HostData[] second = MasterServer.PollHostList();
            t.True("distinct arrays", !ReferenceEquals(first, second));
            t.True("distinct records", !ReferenceEquals(first[0], second[0]));
            t.Equal("equal names", first[0].gameName, second[0].gameName);
            t.True("distinct address arrays", !ReferenceEquals(first[0].ip, second[0].ip));
            first[0].gameName = "Changed";
            first[0].ip[0] = "10.9.9.9";
            first[0].useNat = false;
            HostData third = MasterServer.PollHostList()[0];
            t.Equal("name kept", third.gameName, "Hall");
            t.Equal("address kept", third.ip[0], "10.0.0.2");
            t.True("flag kept", third.useNat);
            MasterServer.ClearHostList();
        }

        // A record made by a script has nothing set.
        public static void ScriptMadeRecord(CaseTable t)
        {
            HostData host = new HostData();
            t.True("no name", host.gameName == null);
            t.True("no guid", host.guid == null);
            t.True("no addresses", host.ip == null);
            t.Equal("no port", host.port, 0);
            t.True("no NAT", !host.useNat);
            host.passwordProtected = true;
            t.True("flag set", host.passwordProtected);
        }

        public static void Registration(CaseTable t)
        {
            MasterServer.RequestHostList("");
            t.True("empty type logged", NetworkProbe.LogText().Contains("Empty game type given in QueryHostList(), aborting query."));
            MasterServer.RegisterHost("MazeRace", "Hall");
            t.True("refused without a server", NetworkProbe.LogText().Contains("It's not possible to register a host until it is running."));
            NetworkProbe.StartServer();
            MasterServer.RegisterHost("MazeRace", "Hall");
            t.Equal("an empty comment", NetworkProbe.SentComment(), "");
            MasterServer.UnregisterHost();
        }
    }
}
