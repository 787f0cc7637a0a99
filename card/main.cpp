// card: the snow-globe greeting card.  card [scene.iv]

#include "card.h"

#include <Inventor/Qt/SoQt.h>

int
main(int argc, char** argv)
{
    ParseArgs(argc, argv);
    InitRenderArea();
    SetupFile(cardFileName.c_str());
    SoQt::show(mainWindow);
    SoQt::mainLoop();
    return 0;
}
