/*
 * Collects the datagrams that reach a loopback port and stamps each with its arrival time.
 * waitFor() calls receive() in short rounds and keeps only the match, so other datagrams read in
 * those rounds are gone afterwards.
 */
#include "FakeServer.h"

#include "SoSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

FakeServer::FakeServer(int port) : port(port)
{
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = SoSocket::ipv4Address(INADDR_LOOPBACK, port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(fd);
        // Tests check fd to see that the port was obtained; -1 also keeps the destructor from
        // closing it twice.
        fd = -1;
    }
}

FakeServer::~FakeServer()
{
    if (fd >= 0)
        close(fd);
}

sockaddr_in
FakeServer::address() const
{
    return SoSocket::ipv4Address(INADDR_LOOPBACK, port);
}

std::vector<Datagram>
FakeServer::receive(double seconds)
{
    std::vector<Datagram> got;
    int waitMs = int(seconds * 1000);
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        // Only the first datagram is waited for; after that a zero timeout empties the queue
        // without delay.
        if (poll(&p, 1, got.empty() ? waitMs : 0) <= 0)
            return got;
        unsigned char buffer[2048];
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return got;
        Datagram d;
        d.bytes.assign(buffer, buffer + n);
        d.receivedAt = steadySeconds();
        got.push_back(d);
    }
}

bool
FakeServer::waitFor(int type, double seconds, Datagram* found)
{
    double end = steadySeconds() + seconds;
    do {
        for (const Datagram& d : receive(0.05))
            if (d.type() == type) {
                if (found)
                    *found = d;
                return true;
            }
    } while (steadySeconds() < end);
    return false;
}
