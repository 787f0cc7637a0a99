// Feeds the server a run of datagrams from three addresses.  Input: one
// byte of sender (0..2) and one byte of length per datagram, then its
// bytes.  The server must stay within its bounds whatever arrives.

#include "Server.h"
#include "fuzz/FuzzCheck.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstring>

static Server* server = nullptr;

static sockaddr_in
address(int i)
{
    // The discard port: replies go nowhere.
    return SoSocket::ipv4Address(INADDR_LOOPBACK, 9 + i);
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The server greets every run; the greeting is not what is tested.
    static FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    server = new Server(0);
    server->setGoalPause(0);
    size_t at = 0;
    while (at + 2 <= size && !server->isFinished()) {
        int sender = data[at] % 3;
        size_t length = data[at + 1] * 2;   // up to 510 bytes
        at += 2;
        if (length > size - at)
            length = size - at;
        server->handleDatagram(data + at, int(length), address(sender));
        at += length;

        fuzzCheck(server->getNumPlayers() >= 0 && server->getNumPlayers() <= 2);
        for (int p = 0; p < 2; p++) {
            fuzzCheck(server->getSimulation().getNumShots(p) <= maxShotsInFlight);
            fuzzCheck(server->getScore(p) >= 0 && server->getScore(p) <= 5);
            fuzzCheck(std::strlen(server->getPlayerName(p)) <= size_t(maxNameLength));
        }
    }
    delete server;
    server = nullptr;
    return 0;
}
