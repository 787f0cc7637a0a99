// The datagram socket: limits, non-blocking reads, bind failures, lookup.

#include "SoSocket.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>

namespace {

sockaddr_in
loopback(int port)
{
    return SoSocket::ipv4Address(INADDR_LOOPBACK, port);
}

// Asks up to 500 times with 2 ms between, about a second in all, and returns null when nothing
// came. The socket must be non-blocking, or get() would do the waiting and the limit would not
// hold. An empty datagram can't be awaited this way, since it also reads as null.
const unsigned char*
waitForDatagram(SoSocket& s, sockaddr_in* from, int* length)
{
    for (int i = 0; i < 500; i++) {
        const unsigned char* data = s.get(from, length);
        if (data)
            return data;
        usleep(2000);
    }
    return nullptr;
}

} // namespace

TEST(SoSocket, CarriesADatagramAndNamesItsSender)
{
    // Port 0 lets the system pick a free port, so tests don't collide; getLocalPort() tells which
    // one it was. The 1 makes the socket non-blocking and 512 is the longest datagram it reads.
    SoSocket server(0, 1, 512);
    SoSocket client(0, 1, 512);
    ASSERT_NE(server.getFd(), -1);
    sockaddr_in to = loopback(server.getLocalPort());
    const char hello[] = "twelve bytes";
    ASSERT_TRUE(client.send(hello, 12, &to));
    sockaddr_in from;
    int length = 0;
    const unsigned char* data = waitForDatagram(server, &from, &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(std::memcmp(data, hello, 12), 0);
    EXPECT_EQ(ntohs(from.sin_port), client.getLocalPort());
}

TEST(SoSocket, ADatagramLongerThanTheLimitIsCut)
{
    SoSocket server(0, 1, 512);
    SoSocket client(0, 1, 512);
    // 88 bytes over the limit. The pattern differs between neighbouring bytes, so shifted data
    // would fail the comparison.
    unsigned char big[600];
    for (int i = 0; i < 600; i++)
        big[i] = (unsigned char)(i * 7);
    sockaddr_in to = loopback(server.getLocalPort());
    ASSERT_TRUE(client.send(big, 600, &to));
    sockaddr_in from;
    int length = 0;
    const unsigned char* data = waitForDatagram(server, &from, &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 512);
    EXPECT_EQ(std::memcmp(data, big, 512), 0);
    // The rest of it is gone: nothing more waits.
    EXPECT_EQ(server.get(&from, &length), nullptr);
}

TEST(SoSocket, ANonBlockingSocketGetsNothingWhenNothingWaits)
{
    SoSocket s(0, 1, 512);
    ASSERT_NE(s.getFd(), -1);
    EXPECT_TRUE(fcntl(s.getFd(), F_GETFL) & O_NONBLOCK);
    sockaddr_in from;
    EXPECT_EQ(s.get(&from), nullptr);
    // With 0 as the second argument the flag stays clear, and a read would wait for data.
    SoSocket blocking(0, 0, 512);
    EXPECT_FALSE(fcntl(blocking.getFd(), F_GETFL) & O_NONBLOCK);
}

TEST(SoSocket, AnEmptyDatagramReadsAsNothing)
{
    SoSocket server(0, 1, 512);
    SoSocket client(0, 1, 512);
    sockaddr_in to = loopback(server.getLocalPort());
    ASSERT_TRUE(client.send("", 0, &to));
    // Gives the datagram time to arrive. Without the pause, null could just mean that it was still
    // on its way.
    usleep(20000);
    sockaddr_in from;
    EXPECT_EQ(server.get(&from), nullptr);
}

TEST(SoSocketDeathTest, BindingAHeldPortEndsTheProcessWithStatus1)
{
    SoSocket holder(0, 0, 512);
    int port = holder.getLocalPort();
    // The statement runs in a child process, so the exit doesn't end the test run. The holder must
    // stay alive meanwhile to keep the port taken.
    EXPECT_EXIT({ SoSocket second(port, 0, 512); }, ::testing::ExitedWithCode(1),
                "Could not bind socket name: Address already in use");
}

TEST(SoSocket, ResolvesNamesAndReportsUnknownOnes)
{
    sockaddr_in out;
    // Filled with a pattern so that fields which getAddress() didn't set would show up in the
    // checks.
    std::memset(&out, 0x5A, sizeof(out));
    ASSERT_TRUE(SoSocket::getAddress("localhost", 7777, &out));
    EXPECT_EQ(out.sin_family, AF_INET);
    EXPECT_EQ(out.sin_port, htons(7777));
    EXPECT_EQ(out.sin_addr.s_addr, htonl(INADDR_LOOPBACK));

    sockaddr_in untouched;
    std::memset(&untouched, 0x5A, sizeof(untouched));
    // A byte copy taken before the call, to show that a failed lookup leaves the caller's address
    // as it was. Names under .invalid are reserved and don't resolve.
    sockaddr_in copy = untouched;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SoSocket::getAddress("no-such-host.invalid", 7777, &untouched));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "SoSocket::getAddress(), gethostbyname failed on no-such-host.invalid\n");
    EXPECT_EQ(std::memcmp(&copy, &untouched, sizeof(copy)), 0);
}

TEST(SoSocket, TheGamePortComesFromTheEnvironment)
{
    // Ports from 1 to 65534 are accepted. A set value outside that range, or one with trailing
    // letters, gives 7777 and a message on standard error; an unset variable gives 7777 silently.
    struct Case {
        const char* value;   // null: unset
        int port;
        bool complaint;
    } cases[] = {
        {nullptr, 7777, false}, {"9000", 9000, false}, {"1", 1, false},
        {"65534", 65534, false}, {"65535", 7777, true}, {"0", 7777, true},
        {"-3", 7777, true},      {"12ab", 7777, true},  {"", 7777, true},
        {"99999999999999999999", 7777, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("PUCK_SOCKET_PORT", c.value, 1);
        else
            unsetenv("PUCK_SOCKET_PORT");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(SoSocket::gamePort(), c.port);
        EXPECT_EQ(!::testing::internal::GetCapturedStderr().empty(), c.complaint);
    }
    // The environment belongs to the whole process, so the last case's value must not reach later
    // tests.
    unsetenv("PUCK_SOCKET_PORT");
}
