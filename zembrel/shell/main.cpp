// zembrel: a construction kit for planar linkages.  Start-up only; the
// steps live in ZembrelApp and the world in WorldInfo.

#include "ButtonStrip.h"
#include "DisplayCheck.h"
#include "MotorClock.h"
#include "Sound.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelClasses.h"
#include "ZembrelMenus.h"
#include "ZembrelTools.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QMenuBar>
#include <QWidget>

// Brings the program up in dependency order: toolkit, node classes and resources, widgets, world,
// tools, and finally the event loop. Returns 1 when the toolkit yields no top-level widget, and 0
// once the loop has ended.
int
main(int argc, char** argv)
{
    ZembrelApp::parseCommandLine(argc, argv);

    DisplayCheck::require(argv[0]);
    QWidget* topLevel = SoQt::init(argc, argv, argv[0], "Inventor");
    if (topLevel == nullptr)
        return 1;

    // The real-time clock drives the motors; it advances at this interval
    // and not at every redraw, and only while a motor runs.
    SoDB::setRealTimeInterval(SbTime(0.03));
    SoSceneManager::enableRealTimeUpdate(FALSE);
    MotorClock::take();

    // Has to follow SoQt::init, which initialises Inventor itself, and precede the first node of
    // these classes, whether constructed or read from a scene file.
    initZembrelClasses();
    ZembrelApp::readResources();

    QWidget* form = ZembrelApp::buildForm(topLevel);
    ZembrelApp::mainForm = form;
    QMenuBar* menuBar = ZembrelApp::buildMenuBar(form);
    // The palette comes before the viewer because buildViewer takes the widget of the palette's
    // render area.
    ZembrelApp::palette = ZembrelApp::buildButtonStrip(form, menuBar);
    ZembrelApp::viewer =
        ZembrelApp::buildViewer(form, ZembrelApp::palette->getRenderArea()->getWidget());

    WorldInfo* world = new WorldInfo;
    ZembrelApp::world = world;
    world->setScene(ZembrelApp::readSceneFiles(ZembrelApp::sceneFileCount,
                                               ZembrelApp::sceneFileNames));
    ZembrelApp::sceneFileUnreadable = ZembrelApp::lastReadUnreadable;
    world->setShadowOn(FALSE);

    ZembrelApp::addOverlayLogo(ZembrelApp::viewer);

    ZembrelApp::fillPalette(ZembrelApp::palette, world);
    // Needs the menu bar, both render areas and the world's first scene. Since install registers
    // the scene-replaced callback only now, the setScene above is not taken for a replacement.
    ZembrelTools::install(world, ZembrelApp::viewer, ZembrelApp::palette->getRenderArea(),
                          menuBar);

    ZembrelApp::palette->getRenderArea()->show();
    // The viewer gets the world's root, not just the scene, because install hung the drawing of
    // the traces under that root.
    ZembrelApp::viewer->setSceneGraph(world->getRoot());
    ZembrelApp::viewer->show();

    Sound::init();
    Sound::doAudio = ZembrelApp::audioWanted;

    form->show();
    ZembrelMenus::watchWindowClose(topLevel);
    SoQt::show(topLevel);
    SoQt::mainLoop();
    return 0;
}
