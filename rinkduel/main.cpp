// rinkduel: the puck-shooting game.  Without a machine name the program
// forks the game server and plays on this machine; with one it joins the
// game served there.  Start-up only; the player lives in Player, the
// server in Server.

#include "DisplayCheck.h"
#include "Logo.h"
#include "Options.h"
#include "Player.h"
#include "Server.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>

int
main(int argc, char** argv)
{
    // The game's status lines reach a pipe as they are printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Options options;
    if (!options.parse(argc, argv)) {
        Options::printUsage(argv[0]);
        return 0;
    }
    if (!options.startServer)
        std::printf("connecting to game on machine %s...\n", options.serverMachine);

    // No server is started for a window that cannot open.
    DisplayCheck::require(argv[0]);

    pid_t server = -1;
    if (options.startServer) {
        server = Server::startInChildProcess();
        if (server < 0)
            return 1;
        // The server ends by itself when its last player leaves; nobody
        // waits for it.
        std::signal(SIGCHLD, SIG_IGN);
    }

    QWidget* topLevel = SoQt::init(argc, argv, argv[0], "Inventor");
    if (topLevel == nullptr)
        return 1;
    Player player(options.serverMachine, topLevel, options.audioOn ? 1 : 0);
    player.setOwnServer(server);

    // The logo in the window's lower left corner, over the scene.
    SoQtRenderArea* area = player.getRenderArea();
    const SbColor overlayColours[2] = {SbColor(0, 0, 0), SbColor(0.1f, 0.1f, 0.1f)};
    area->setOverlayColorMap(1, 2, overlayColours);
    if (SoSeparator* logo = Logo::makeOverlay(overlayColours[0])) {
        logo->ref();
        area->setOverlaySceneGraph(logo);
    }

    topLevel->setWindowTitle("Puck");
    SoQt::show(topLevel);
    // The first frame of a new GL window can stay black.
    QTimer::singleShot(300, [area] { area->scheduleRedraw(); });
    SoQt::mainLoop();
    return 0;
}
