#ifndef RINKDUEL_TESTS_FAKESERVER_H
#define RINKDUEL_TESTS_FAKESERVER_H

// The server's end of the wire for tests of the player's program: a UDP
// socket bound to the game port on loopback that collects what a player
// sends there.  Like WireClient it knows the records by their byte layout
// only.

#include "WireClient.h"

#include <netinet/in.h>
#include <vector>

class FakeServer {
  public:
    explicit FakeServer(int port);
    ~FakeServer();

    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // Datagrams that have arrived by now, in order (waiting at most the
    // given time for the first).
    std::vector<Datagram> receive(double seconds = 0.2);
    // Waits for one datagram of a type; false when none came in time.
    bool waitFor(int type, double seconds, Datagram* found = nullptr);

    // The address the player sees its server's datagrams come from.
    sockaddr_in address() const;

    int fd = -1;
    int port = 0;
};

#endif
