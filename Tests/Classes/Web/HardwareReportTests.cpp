#include <gtest/gtest.h>

#include "Classes/Device/HardwareReport.h"
#include "Classes/Web/iPhoneWWW.h"
#include "LogCapture.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Network/ConnectionService.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Support/LoopbackHTTPServer.h"

namespace
{
TEST(FormEscaping, BlanksReservedAndOutsideBytes)
{
    struct Case
    {
        std::string value;
        const char* escaped;
    };
    const Case cases[] = {
        {"a b", "a+b"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {"\x01\x1f\x7f\xc3\xa9", "%01%1f%7f%c3%a9"},
        {"AZaz09-_.~,()*$[]{}|^`", "AZaz09-_.~,()*$[]{}|^`"},
        {"640 x 960", "640+x+960"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const Case& test : cases)
        EXPECT_STREQ(EscapeFormValue(test.value).c_str(), test.escaped) << test.value;
}

TEST(HardwareReportValues, TheDriverTextLeavesTheVersionOnlyFromIndexTwoOn)
{
    struct Case
    {
        const char* version;
        const char* driver;
        const char* result;
    };
    const Case cases[] = {
        {"OpenGL ES 2.0 D", "D", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0 Mesa 22.3.6", "Mesa 22.3.6", "OpenGL ES 2.0"},
        {"D OpenGL", "D", "D OpenGL"},
        {"xD OpenGL", "D", "xD OpenGL"},
        {"OpenGL ES 2.0", "Other", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0", "", "OpenGL ES 2.0"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(RemoveDriverFromVersion(test.version, test.driver), test.result) << test.version;
    EXPECT_EQ(HardwareReportFlags(false, false), 2242);
    EXPECT_EQ(HardwareReportFlags(true, false), 2242 + 16777216);
    EXPECT_EQ(HardwareReportFlags(false, true), 2242 + 33554432);
    EXPECT_EQ(HardwareReportFlags(true, true), 2242 + 16777216 + 33554432);
}

TEST(HardwareReportValues, TheHashIsTheMD5OfSaltUuidOsCpuAndTheGraphicsNames)
{
    HardwareReportValues values;
    EXPECT_EQ(HardwareReportHash(values, ""), "d41d8cd98f00b204e9800998ecf8427e");
    values.uuid = "b";
    values.os = "c";
    EXPECT_EQ(HardwareReportHash(values, "a"), "900150983cd24fb0d6963f7d28e17f72") << "MD5 of \"abc\"";
    HardwareReportValues graphics;
    graphics.cpu = "a";
    graphics.gfxName = "b";
    graphics.gfxVendor = "c";
    graphics.gfxDriver = "not hashed";
    EXPECT_EQ(HardwareReportHash(graphics, ""), "900150983cd24fb0d6963f7d28e17f72");
    graphics.gfxVersion = "d";
    EXPECT_EQ(HardwareReportHash(graphics, ""), "e2fc714c4727ee9395f324cd2e7f331f") << "MD5 of \"abcd\"";
}

HardwareReportValues SampleValues()
{
    HardwareReportValues values;
    values.os = "Debian GNU/Linux 12";
    values.cpu = "x86_64";
    values.gfxName = "llvmpipe";
    values.gfxVendor = "Mesa";
    values.gfxVersion = "OpenGL ES 2.0";
    values.gfxDriver = "Mesa 22.3.6";
    values.cpuCount = 8;
    values.ramMB = 24000;
    values.vramMB = 256;
    values.screenWidth = 640;
    values.screenHeight = 960;
    values.flags = HardwareReportFlags(true, false);
    values.appId = "com.Company.ProductName";
    values.uuid = "0123ABCD";
    values.model = "iPhone5,3";
    values.engineVersion = "1.0.0f1";
    return values;
}

TEST(HardwareReportQuery, ThePairsInTheReportsOrder)
{
    const HardwareReportValues values = SampleValues();
    const std::string expected = "os=Debian+GNU%2fLinux+12&cpu=x86_64&gfxname=llvmpipe&gfxvendor=Mesa"
                                 "&gfxversion=OpenGL+ES+2.0&gfxdriver=Mesa+22.3.6&cpucount=8&ram=24000&vram=256"
                                 "&screen=640+x+960&platform=8&flags=16779458&hash=" +
                                 HardwareReportHash(values, "salt") +
                                 "&appId=com.Company.ProductName&uuid=0123ABCD&model=iPhone5,3&adtrack=0"
                                 "&tamso=1.0.0f1&build=0.0.0";
    EXPECT_EQ(BuildHardwareReportQuery(values, "salt"), expected);
    HardwareReportValues advertised = values;
    advertised.advertisingId = "AD-1";
    advertised.advertisingTracking = true;
    EXPECT_NE(BuildHardwareReportQuery(advertised, "salt").find("&model=iPhone5,3&adid=AD-1&adtrack=1&"), std::string::npos);
}

TEST(HardwareReportEndpoint, HttpsOrPlainHttpToThisMachineOnly)
{
    struct Case
    {
        const char* endpoint;
        bool allowed;
    };
    const Case cases[] = {
        {kDefaultHardwareReportEndpoint, true},
        {"https://stats.example/HWStats.cgi", true},
        {"http://127.0.0.1:8000/HWStats.cgi", true},
        {"http://localhost/HWStats.cgi", true},
        {"http://stats.example/HWStats.cgi", false},
        {"http://u:p@127.0.0.1/HWStats.cgi", false},
        {"ftp://127.0.0.1/HWStats.cgi", false},
        {"", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CheckHardwareReportEndpoint(test.endpoint).empty(), test.allowed) << test.endpoint;
    const HardwareReportSettings settings = ReadHardwareReportSettings();
    EXPECT_EQ(settings.endpoint, kDefaultHardwareReportEndpoint) << "no property list: the defaults";
    EXPECT_EQ(settings.salt.size(), 28u);
    EXPECT_EQ(settings.salt.back(), '-');
}

class HardwareReportSending : public testing::Test
{
protected:
    HardwareReportSending()
    {
        ConnectionService::SetShared(&m_Service);
        PlayerPrefs::DeleteKey(kHardwareReportDoneKey);
        m_Settings.endpoint = m_Server.URL("/HWStats.cgi");
        m_Server.Route("/HWStats.cgi", LoopbackRoute());
    }
    ~HardwareReportSending() override
    {
        ReleaseHardwareReport();
        PlayerPrefs::DeleteKey(kHardwareReportDoneKey);
        ConnectionService::SetShared(nullptr);
    }
    void Settle()
    {
        while (m_Loop.HasScheduledWork())
            m_Loop.RunTurn();
    }

    RunLoop m_Loop{kRunLoopRealTime};
    ConnectionService m_Service{m_Loop};
    LoopbackHTTPServer m_Server;
    HardwareReportSettings m_Settings;
};

TEST_F(HardwareReportSending, NothingIsSentOutsideAnInteractiveEnabledFirstStart)
{
    struct Case
    {
        bool interactive;
        bool enabled;
        const char* statsDone;
    };
    const Case cases[] = {{false, true, nullptr}, {true, false, nullptr}, {true, true, "yes"}};
    for (const Case& test : cases)
    {
        PlayerPrefs::DeleteKey(kHardwareReportDoneKey);
        if (test.statsDone != nullptr)
            PlayerPrefs::SetString(kHardwareReportDoneKey, test.statsDone);
        SendHardwareReportWith(test.interactive, test.enabled, SampleValues(), m_Settings);
        EXPECT_EQ(GetHardwareReportDownload(), nullptr);
        EXPECT_EQ(PlayerPrefs::HasKey(kHardwareReportDoneKey), test.statsDone != nullptr);
    }
    Settle();
    EXPECT_TRUE(m_Server.GetRequests().empty());
}

TEST_F(HardwareReportSending, OnePostOfTheFormAndNeverAgain)
{
    SendHardwareReportWith(true, true, SampleValues(), m_Settings);
    EXPECT_STREQ(PlayerPrefs::GetString(kHardwareReportDoneKey).c_str(), "yes") << "set before anything is sent";
    ASSERT_NE(GetHardwareReportDownload(), nullptr);
    Settle();
    ReleaseHardwareReport();
    EXPECT_EQ(GetHardwareReportDownload(), nullptr);
    SendHardwareReportWith(true, true, SampleValues(), m_Settings);
    EXPECT_EQ(GetHardwareReportDownload(), nullptr) << "the next start sends nothing";
    Settle();

    const std::vector<LoopbackRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/HWStats.cgi");
    EXPECT_EQ(*FindHTTPHeader(requests[0].headers, "Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, BuildHardwareReportQuery(SampleValues(), m_Settings.salt));
}

TEST_F(HardwareReportSending, ARefusedEndpointIsNamedWithoutItsUserInformation)
{
    HardwareReportSettings plain;
    plain.endpoint = "http://name:hunter2@stats.example/HWStats.cgi";
    LogCapture log;
    SendHardwareReportWith(true, true, SampleValues(), plain);
    EXPECT_EQ(GetHardwareReportDownload(), nullptr);
    EXPECT_TRUE(log.Contains("http://stats.example/HWStats.cgi")) << log.Text();
    EXPECT_FALSE(log.Contains("hunter2"));
    EXPECT_FALSE(log.Contains(plain.salt));
}
}
