#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionRecorder.h"

extern char** environ;

namespace
{
int RunCommand(std::vector<std::string> arguments, pid_t* background)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    if (background != nullptr)
    {
        *background = pid;
        return 0;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int FreeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

bool Accepts(int port)
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return connected;
}

// An HTTPS server on the loopback interface with a certificate no authority signed.
class ServerTrust : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() / ("tamso-trust-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
        const std::string key = (m_Folder / "key.pem").string();
        const std::string certificate = (m_Folder / "cert.pem").string();
        ASSERT_EQ(RunCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                              certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"},
                             nullptr),
                  0)
            << "the openssl command makes the test certificate";
        const int port = FreeLoopbackPort();
        ASSERT_EQ(RunCommand({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
                              certificate, "-key", key, "-www", "-quiet"},
                             &m_Server),
                  0);
        for (int attempt = 0; attempt < 100 && !Accepts(port); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_URL = "https://127.0.0.1:" + std::to_string(port) + "/";
    }
    void TearDown() override
    {
        if (m_Server != 0)
        {
            kill(m_Server, SIGTERM);
            waitpid(m_Server, nullptr, 0);
        }
        std::filesystem::remove_all(m_Folder);
    }

    std::filesystem::path m_Folder;
    pid_t m_Server = 0;
    std::string m_URL;
};

// Answers the server-trust challenge as it is told to and counts the challenges.
class TrustingRecorder : public ConnectionRecorder
{
public:
    void DidReceiveAuthenticationChallenge(URLConnection& connection, const URLAuthenticationChallenge& challenge) override
    {
        ++challenges;
        kind = challenge.kind;
        if (trust)
            connection.UseServerTrust();
    }
    bool trust = false;
    int challenges = 0;
    URLChallengeKind kind = kChallengeHTTPBasic;
};

TEST_F(ServerTrust, ASelfSignedServerIsRefusedWithAnErrorAndNoBody)
{
    RunLoop loop(kRunLoopRealTime);
    ConnectionService service(loop);
    ConnectionRecorder recorder;
    URLRequest request;
    request.url = m_URL;
    URLConnection connection(service, request, recorder);
    TurnUntil(loop, [&] { return recorder.ended; });

    EXPECT_EQ(recorder.trace, "E");
    EXPECT_EQ(recorder.error, "The certificate for this server is invalid.");
    EXPECT_TRUE(recorder.body.empty());
}

TEST_F(ServerTrust, TheDelegateIsAskedOnceAndATrustingAnswerGetsTheBody)
{
    for (const bool trust : {false, true})
    {
        RunLoop loop(kRunLoopRealTime);
        ConnectionService service(loop);
        TrustingRecorder recorder;
        recorder.trust = trust;
        URLRequest request;
        request.url = m_URL;
        URLConnection connection(service, request, recorder);
        TurnUntil(loop, [&] { return recorder.ended; });

        EXPECT_EQ(recorder.challenges, 1) << trust;
        EXPECT_EQ(recorder.kind, kChallengeServerTrust);
        if (trust)
        {
            EXPECT_EQ(recorder.trace.substr(0, 4), "R200") << recorder.error;
            EXPECT_FALSE(recorder.body.empty());
        }
        else
        {
            EXPECT_EQ(recorder.trace, "E");
            EXPECT_EQ(recorder.error, "The certificate for this server is invalid.");
            EXPECT_TRUE(recorder.body.empty());
        }
    }
}
}
