// rinkduel_wirepeer PORT: the server's end of the game for real-window
// checks of the player's program, driven line by line from standard input.
// It binds PORT on every interface, answers the player that wrote to it
// last, and knows the records by their byte layout only.
//
// Commands (times are seconds from now on this machine's clock):
//   id N                    PlayerId
//   start N NAME0 NAME1     StartGame for N players
//   drop X Y                DropPuck
//   render PX PY N0 N1 [X Y DX DY]...   RenderState, shots of player 0 first
//   pillar I SECONDS        PillarUp, down after SECONDS
//   collision T PX PY NX NY CollisionState
//   goal TEAM SCORE         GoalScored
//   over WINNER             GameOver
//   othergun X Y Z ANGLE    OtherGun
//   full | left             the header-only records 2 and 8
//   newgame ID              NewGameRequest
//   raw TYPE                a header of any type
//   wait TYPE SECONDS       prints the next record of that type, or "timeout"
//   quiet TYPE SECONDS      prints "none" when no record of that type comes
//   sleep SECONDS
// Every record received is described on one line when a wait or quiet
// reads it:  join NAME | shot X Y DX DY ID TIME | leave ID | newgame ID |
// level N | gun ID X Y Z ANGLE | type N.

#include "SoSocket.h"
#include "WireClient.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int fd = -1;
sockaddr_in player;
bool havePlayer = false;

void
sendRecord(const Packer& p)
{
    if (havePlayer)
        sendto(fd, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&player),
               sizeof(player));
}

std::string
describe(const Datagram& d)
{
    std::ostringstream s;
    switch (d.type()) {
    case 1: s << "join " << d.text(8, 52); break;
    case 4:
        s << "shot " << d.float32(8) << " " << d.float32(12) << " " << d.float32(16) << " "
          << d.float32(20) << " " << d.int32(24) << " " << std::fixed << d.time(28);
        break;
    case 7: s << "leave " << d.int32(8); break;
    case 12: s << "newgame " << d.int32(8); break;
    case 18: s << "level " << d.int32(8); break;
    case 16:
        s << "gun " << d.int32(8) << " " << d.float32(12) << " " << d.float32(16) << " "
          << d.float32(20) << " " << d.float32(24);
        break;
    default: s << "type " << d.type(); break;
    }
    return s.str();
}

// The next record of a type within the time; others read on the way are
// dropped.
bool
next(int type, double seconds, Datagram& found)
{
    double end = steadySeconds() + seconds;
    for (;;) {
        int left = int((end - steadySeconds()) * 1000);
        if (left < 0)
            return false;
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0)
            return false;
        unsigned char buffer[2048];
        sockaddr_in from;
        socklen_t n = sizeof(from);
        ssize_t got = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
        if (got <= 0)
            continue;
        player = from;
        havePlayer = true;
        found.bytes.assign(buffer, buffer + got);
        if (found.type() == type)
            return true;
    }
}

} // namespace

int
main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PORT\n", argv[0]);
        return 2;
    }
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = SoSocket::ipv4Address(INADDR_ANY, std::atoi(argv[1]));
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        std::printf("bind failed\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        double now = timeOfDay();
        if (command == "id") {
            int n;
            in >> n;
            sendRecord(Packer(5).int32(n));
        } else if (command == "start") {
            int n;
            std::string a0, a1;
            in >> n >> a0 >> a1;
            sendRecord(Packer(3).time(now).int32(n).text(a0, 50).text(a1, 50));
        } else if (command == "drop") {
            float x, y;
            in >> x >> y;
            sendRecord(Packer(9).float32(x).float32(y).time(now));
        } else if (command == "render") {
            float px, py;
            int n[2];
            in >> px >> py >> n[0] >> n[1];
            float v[2][7][4] = {};
            for (int p = 0; p < 2; p++)
                for (int j = 0; j < n[p] && j < 7; j++)
                    in >> v[p][j][0] >> v[p][j][1] >> v[p][j][2] >> v[p][j][3];
            Packer r(6);
            r.int32(n[0]).int32(n[1]);
            for (int field = 0; field < 2; field++)
                for (int p = 0; p < 2; p++)
                    for (int j = 0; j < 7; j++)
                        r.float32(v[p][j][2 * field]).float32(v[p][j][2 * field + 1]);
            r.float32(px).float32(py).time(now);
            sendRecord(r);
        } else if (command == "pillar") {
            int i;
            double seconds;
            in >> i >> seconds;
            sendRecord(Packer(14).int32(i).time(now + seconds));
        } else if (command == "collision") {
            int t;
            float px, py, nx, ny;
            in >> t >> px >> py >> nx >> ny;
            sendRecord(Packer(15).int32(t).float32(px).float32(py).float32(nx).float32(ny));
        } else if (command == "goal") {
            int team, score;
            in >> team >> score;
            sendRecord(Packer(10).int32(team).int32(score));
        } else if (command == "over") {
            int w;
            in >> w;
            sendRecord(Packer(11).int32(w));
        } else if (command == "othergun") {
            float x, y, z, angle;
            in >> x >> y >> z >> angle;
            sendRecord(Packer(17).float32(x).float32(y).float32(z).float32(angle));
        } else if (command == "full") {
            sendRecord(Packer(2));
        } else if (command == "left") {
            sendRecord(Packer(8));
        } else if (command == "newgame") {
            int id;
            in >> id;
            sendRecord(Packer(12).int32(id));
        } else if (command == "raw") {
            int t;
            in >> t;
            sendRecord(Packer(t));
        } else if (command == "wait" || command == "quiet") {
            int t;
            double seconds;
            in >> t >> seconds;
            Datagram d;
            bool got = next(t, seconds, d);
            if (command == "wait")
                std::printf("%s\n", got ? describe(d).c_str() : "timeout");
            else
                std::printf("%s\n", got ? describe(d).c_str() : "none");
        } else if (command == "sleep") {
            double seconds;
            in >> seconds;
            usleep(useconds_t(seconds * 1e6));
        } else if (!command.empty()) {
            std::printf("unknown command %s\n", command.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
