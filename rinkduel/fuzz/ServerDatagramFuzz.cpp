// Feeds the server a run of datagrams from three players' addresses, with
// time passing between them on a clock of the target's own, so that the
// server's timers (simulation steps, pillars, robot shots, the drop after
// a goal) fire on fuzzed state and every run repeats exactly.
//
// Input, per datagram: one byte of sender (0..2), one byte of delay (in
// thirtieths of a second before the datagram arrives), one byte of length
// (times two), then its bytes.
//
// Checked whatever arrives: the server stays within its bounds, and every
// record it sends is one a player's program accepts.

#include "Server.h"
#include "ServerClock.h"
#include "fuzz/FuzzCheck.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstring>

namespace {

// A fixed start, so that seeds can carry shot times near it.
const SbTime startTime(1700000000.0);
const double tick = 1.0 / 30.0;

// The players' sockets: what the server sends them is read back.
SoSocket* players[3];

void
setUp()
{
    for (SoSocket*& p : players)
        p = new SoSocket(0, 1, 512);
}

sockaddr_in
address(int i)
{
    return SoSocket::ipv4Address(INADDR_LOOPBACK, players[i]->getLocalPort());
}

// Everything the server sent since the last look must decode as a player
// decodes it.
void
checkSent()
{
    for (SoSocket* p : players) {
        sockaddr_in from;
        int length = 0;
        while (const unsigned char* data = p->get(&from, &length)) {
            ClientRecord record;
            fuzzCheck(record.decode(data, length) == ClientRecord::ACCEPTED);
        }
    }
}

void
checkBounds(Server& server)
{
    fuzzCheck(server.getNumPlayers() >= 0 && server.getNumPlayers() <= 2);
    for (int p = 0; p < 2; p++) {
        fuzzCheck(server.getSimulation().getNumShots(p) <= maxShotsInFlight);
        fuzzCheck(server.getScore(p) >= 0 && server.getScore(p) <= 5);
        fuzzCheck(std::strlen(server.getPlayerName(p)) <= size_t(maxNameLength));
    }
}

// Moves the clock on to a time, firing each timer as it falls due.
void
runUntil(Server& server, ManualClock& clock, const SbTime& end)
{
    SbTime due;
    while (!server.isFinished() && server.nextTimerDue(due) && due <= end) {
        if (due > clock.now())
            clock.set(due);
        server.runDueTimers();
        checkBounds(server);
        checkSent();
    }
    if (end > clock.now())
        clock.set(end);
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (setUp(), true);
    (void)ready;
    checkSent();  // nothing of an earlier input is left to read

    // The same random sequence for every input: drops and pillars repeat.
    srandom(1);
    ManualClock clock(startTime);
    {
        Server server(0, &clock);
        size_t at = 0;
        while (at + 3 <= size && !server.isFinished()) {
            int sender = data[at] % 3;
            runUntil(server, clock, clock.now() + SbTime(data[at + 1] * tick));
            size_t length = data[at + 2] * 2;  // up to 510 bytes
            at += 3;
            if (length > size - at)
                length = size - at;
            if (server.isFinished())
                break;
            server.handleDatagram(data + at, int(length), address(sender));
            at += length;
            checkBounds(server);
            checkSent();
        }
        // Some time for the game to go on after the last datagram.
        runUntil(server, clock, clock.now() + SbTime(10.0));
        checkSent();
    }
    return 0;
}
