// first_frame_bare_viewer: the yardstick of bench_first_frame.  An
// examiner viewer and nothing else: it registers zembrel's classes, reads
// the parts resource file and the scene files named on the command line,
// and shows them in a viewer whose drawing area is the size of zembrel's.
// Run from zembrel's folder, as zembrel is.
//
// On this stack the first frame a new GL window draws comes out black (the
// drawable still has the size it had before the window was laid out), and
// a bare viewer draws nothing more until something changes.  The yardstick
// therefore draws once more right after its first frame, the least any
// viewer here needs to show a picture at all.

#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QWidget>

#include <cstdio>

namespace {

class BareViewer : public SoQtExaminerViewer {
  public:
    explicit BareViewer(QWidget* parent) : SoQtExaminerViewer(parent) {}

  protected:
    void actualRedraw() override
    {
        SoQtExaminerViewer::actualRedraw();
        if (framesDrawn++ == 0)
            scheduleRedraw();
    }

  private:
    int framesDrawn = 0;
};

// zembrel's viewer: 520 wide, from 20 % of a 510 high form to its bottom.
const short viewerWidth = 520;
const short viewerHeight = 408;

SoSeparator*
readFile(const char* name)
{
    SoInput in;
    if (!in.openFile(name))
        return nullptr;
    return SoDB::readAll(&in);
}

}  // namespace

int
main(int argc, char** argv)
{
    QWidget* top = SoQt::init(argc, argv, argv[0], "Inventor");
    if (!top)
        return 1;
    initZembrelClasses();
    if (SoSeparator* resources = readFile("linkagesResourceFile.iv"))
        resources->ref();  // the pieces use its named nodes for the whole run

    SoSeparator* scene = new SoSeparator;
    scene->ref();
    for (int i = 1; i < argc; i++) {
        if (SoSeparator* file = readFile(argv[i]))
            scene->addChild(file);
        else
            std::fprintf(stderr, "first_frame_bare_viewer: cannot read %s\n", argv[i]);
    }

    SoQtExaminerViewer* viewer = new BareViewer(top);
    viewer->setSize(SbVec2s(viewerWidth, viewerHeight));
    viewer->setSceneGraph(scene);
    viewer->show();
    SoQt::show(top);
    SoQt::mainLoop();
    return 0;
}
