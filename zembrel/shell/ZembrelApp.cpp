#include "ZembrelApp.h"

#include "ButtonStrip.h"
#include "DataFile.h"
#include "Logo.h"
#include "MechPiece.h"
#include "OverlayDrawing.h"
#include "PictureTaking.h"
#include "SceneInput.h"
#include "WorldInfo.h"
#include "ZembrelMenus.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

bool ZembrelApp::audioWanted = true;
int ZembrelApp::sceneFileCount = 0;
char** ZembrelApp::sceneFileNames = nullptr;
bool ZembrelApp::sceneFileUnreadable = false;
bool ZembrelApp::lastReadUnreadable = false;
QWidget* ZembrelApp::mainForm = nullptr;
ButtonStrip* ZembrelApp::palette = nullptr;
SoQtExaminerViewer* ZembrelApp::viewer = nullptr;
WorldInfo* ZembrelApp::world = nullptr;
QFileDialog* ZembrelApp::fileDialog = nullptr;
SoSeparator* ZembrelApp::resources = nullptr;
const char* const ZembrelApp::resourceFileName = "linkagesResourceFile.iv";

namespace {

// The examiner viewer of the world, with the logo drawn over it.  The first
// frame a new GL window draws comes out black here (the frame after the
// first buffer swap is right; the drawable apparently keeps its size from
// before the window was laid out until then), and nothing else asks for a
// frame until something changes.  So the viewer draws once more right
// after its first frame in an exposed window; the picture comes up as soon
// as the window is first exposed.
class WorldViewer : public OverlayDrawing<SoQtExaminerViewer> {
    typedef OverlayDrawing<SoQtExaminerViewer> inherited;

  public:
    explicit WorldViewer(QWidget* parent)
        : inherited(parent, "viewer", TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER)
    {
    }

  protected:
    void actualRedraw() override
    {
        inherited::actualRedraw();
        if (!redrawnAfterFirstFrame && windowExposed()) {
            redrawnAfterFirstFrame = true;
            scheduleRedraw();
        }
    }

  private:
    bool windowExposed()
    {
        QWidget* gl = getGLWidget();
        QWindow* window = gl ? gl->windowHandle() : nullptr;
        return window ? window->isExposed() : gl && gl->isVisible();
    }

    bool redrawnAfterFirstFrame = false;
};

// The main form lays its three children out by edge attachments: the menu
// bar along the top at its own height, the palette from the menu bar down
// to a fixed fraction of the form's height, the viewer below that to the
// bottom.  A box layout with stretch factors would share out the height
// left after the menu bar instead, so the palette's lower edge would drift
// with the menu bar's height.
class MainForm : public QWidget {
  public:
    explicit MainForm(QWidget* parent) : QWidget(parent) {}

    // Guarded: a child deleted by its owner must not be laid out again.
    QPointer<QWidget> menuBar;
    QPointer<QWidget> palette;
    QPointer<QWidget> viewer;

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }

    void childEvent(QChildEvent* event) override
    {
        QWidget::childEvent(event);
        arrange();
    }

  public:
    void arrange()
    {
        const int w = width(), h = height();
        int top = 0;
        if (!menuBar.isNull()) {
            int mh = menuBar->sizeHint().height();
            menuBar->setGeometry(0, 0, w, mh);
            top = mh;
        }
        int paletteBottom = h * ZembrelApp::paletteBottomPercent / 100;
        if (paletteBottom < top)
            paletteBottom = top;
        if (!palette.isNull()) {
            palette->setGeometry(0, top, w, paletteBottom - top);
            top = paletteBottom;
        }
        if (!viewer.isNull())
            viewer->setGeometry(0, top, w, h > top ? h - top : 0);
    }
};

void
printUsageText(const char* programName)
{
    std::fprintf(stderr, "Usage: %s [ -hq] [ infiles ]\n", programName);
    std::fprintf(stderr, "\t-h       Help (Print this message)\n"
                         "\t-q       Quiet mode (Disable audio effects)\n"
                         "\tinfiles  Inventor Files to read into Scene\n");
}

// Puts the folder of a file name first in the toolkit's search path, so
// that files the scene refers to by relative name are found beside it.
void
searchFolderOf(const char* fileName)
{
    const char* slash = std::strrchr(fileName, '/');
    if (slash == nullptr)
        return;
    std::string dir(fileName, (size_t)(slash - fileName));
    if (dir.empty())
        dir = "/";
    SoInput::addDirectoryFirst(dir.c_str());
}

// Counts the toolkit's complaints while a file is read, and passes each on
// to whoever listened before.  A binary file with a broken body reads as an
// empty scene, and only the complaints tell it from an empty file.
class ReadErrorWatch {
  public:
    ReadErrorWatch()
    {
        previous = SoReadError::getHandlerCallback();
        previousData = SoReadError::getHandlerData();
        SoReadError::setHandlerCallback(heard, this);
    }
    ~ReadErrorWatch() { SoReadError::setHandlerCallback(previous, previousData); }
    ReadErrorWatch(const ReadErrorWatch&) = delete;
    ReadErrorWatch& operator=(const ReadErrorWatch&) = delete;

    int complaints = 0;

  private:
    static void heard(const SoError* error, void* data)
    {
        ReadErrorWatch* watch = static_cast<ReadErrorWatch*>(data);
        watch->complaints++;
        if (watch->previous)
            watch->previous(error, watch->previousData);
    }
    SoErrorCB* previous;
    void* previousData;
};

} // namespace

void
ZembrelApp::printUsage(const char* programName)
{
    printUsageText(programName ? programName : "zembrel");
    std::exit(0);
}

void
ZembrelApp::parseCommandLine(int argc, char** argv)
{
    const char* programName = argc > 0 && argv[0] != nullptr ? argv[0] : "zembrel";
    int c;
    optind = 1;
    while ((c = getopt(argc, argv, "hq")) != -1) {
        switch (c) {
        case 'q':
            audioWanted = false;
            break;
        case 'h':
        default:
            // getopt has already complained about a letter it does not know.
            printUsage(programName);
        }
    }

    int count = argc > optind ? argc - optind : 0;
    // Room for at least one name: Open and Save As keep one in entry 0.
    delete[] sceneFileNames;
    sceneFileNames = new char*[count > 0 ? count : 1];
    sceneFileNames[0] = nullptr;
    for (int i = 0; i < count; i++)
        sceneFileNames[i] = argv[optind + i];
    sceneFileCount = count;
}

void
ZembrelApp::readResources()
{
    SceneInput in;
    // The working directory and the toolkit's search folders come first,
    // then the program's data folders.
    SbBool found = in.openFile(resourceFileName, TRUE);
    if (!found) {
        std::string path = DataFile::find(resourceFileName);
        if (path != resourceFileName)
            found = in.openFile(path.c_str(), TRUE);
    }
    if (!found) {
        std::fprintf(stderr, "ERROR in readResources \n");
        std::fprintf(stderr, "      Can't read resources since the file "
                             "linkagesResourceFile.iv was not found\n");
        return;
    }
    SoSeparator* scene = in.readAll();
    in.closeFile();
    if (scene == nullptr) {
        std::fprintf(stderr, "ERROR in readResources \n");
        std::fprintf(stderr, "      Result of reading resources is NULL\n");
        return;
    }
    scene->ref();
    if (resources != nullptr)
        resources->unref();
    resources = scene;
}

SoSeparator*
ZembrelApp::readSceneFiles(int count, char** names)
{
    if (count <= 0 || names == nullptr)
        return nullptr;

    std::fprintf(stderr, "Reading file(s)...\n");
    lastReadUnreadable = false;

    // One file is read whole; of several, the top-level nodes of each in
    // turn go into one separator.
    SoSeparator* scene = nullptr;
    if (count > 1) {
        scene = new SoSeparator;
        scene->ref();
    }
    for (int i = 0; i < count; i++) {
        const char* name = names[i] ? names[i] : "";
        FILE* file = std::fopen(name, "r");
        if (file == nullptr) {
            std::fprintf(stderr, "Error opening file %s\n", name);
            if (scene)
                scene->unref();
            return nullptr;
        }
        searchFolderOf(name);
        SceneInput in;
        in.setFilePointer(file);
        ReadErrorWatch watch;
        SbBool ok;
        if (count == 1) {
            scene = in.readAll();
            if (scene)
                scene->ref();
            ok = scene != nullptr;
        } else {
            // A file that is not an Inventor file reads as nothing at all;
            // that is an error as much as a broken node is.
            ok = in.isValidFile();
            while (ok) {
                SoNode* node = nullptr;
                ok = in.readNode(node);
                if (!ok || node == nullptr)
                    break;
                scene->addChild(node);
            }
        }
        std::fclose(file);
        if (!ok || watch.complaints > 0) {
            std::fprintf(stderr, "Error reading file %s\n", name);
            lastReadUnreadable = true;
            if (scene)
                scene->unref();
            return nullptr;
        }
    }
    // Handed over unreferenced: the world takes it.
    scene->unrefNoDelete();
    return scene;
}

QWidget*
ZembrelApp::buildForm(QWidget* parent)
{
    MainForm* form = new MainForm(parent);
    form->setObjectName("Form");
    form->resize(formWidth, formHeight);
    // The top-level window takes the form's size and follows it.
    if (parent != nullptr && parent->layout() == nullptr) {
        QVBoxLayout* fill = new QVBoxLayout(parent);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(form);
        parent->resize(formWidth, formHeight);
    }
    return form;
}

QMenuBar*
ZembrelApp::buildMenuBar(QWidget* form)
{
    QMenuBar* bar = ZembrelMenus::buildMenuBar(form);
    if (MainForm* f = dynamic_cast<MainForm*>(form))
        f->menuBar = bar;
    return bar;
}

ButtonStrip*
ZembrelApp::buildButtonStrip(QWidget* form, QMenuBar*)
{
    ButtonStrip* strip = new ButtonStrip(form, nullptr, TRUE);
    // The strip's window is placed by the form, like the viewer below it.
    if (MainForm* f = dynamic_cast<MainForm*>(form))
        f->palette = strip->getRenderArea()->getWidget();
    return strip;
}

SoQtExaminerViewer*
ZembrelApp::buildViewer(QWidget* form, QWidget*)
{
    // Wrapped so that the logo, an overlay graph, shows on GL visuals
    // without overlay planes, and so that the first picture is not lost;
    // and so that "Save picture..." can read back what it drew.
    SoQtExaminerViewer* v = new PictureTaking<WorldViewer>(form);
    // The world has a light of its own.
    v->setHeadlight(FALSE);
    // A new user's first drag should move a piece, not the view.
    v->setViewing(FALSE);
    // The plain transparency until "High quality transparency" is asked for.
    v->setTransparencyType(SoGLRenderAction::SCREEN_DOOR);
    if (MainForm* f = dynamic_cast<MainForm*>(form)) {
        f->viewer = v->getWidget();
        f->arrange();
    }
    return v;
}

void
ZembrelApp::addOverlayLogo(SoQtExaminerViewer* v)
{
    if (v == nullptr)
        return;
    // Overlay colour 1 is white.
    SoSeparator* logo = Logo::makeOverlay(SbColor(1, 1, 1));
    if (logo == nullptr)
        return;
    logo->ref();
    v->setOverlaySceneGraph(logo);
    v->scheduleRedraw();
}

SoSeparator*
ZembrelApp::makeIcon(PieceKinds::Kind kind, SoNode* pickStyle)
{
    const PieceKinds::Description& d = PieceKinds::describe(kind);
    MechPiece* piece = PieceKinds::make(kind, d.icon);
    if (piece == nullptr)
        return nullptr;
    SoSeparator* icon = new SoSeparator;
    icon->addChild(pickStyle);
    SoTransform* shrink = new SoTransform;
    shrink->scaleFactor.setValue(0.4f, 0.4f, 0.4f);
    shrink->translation.setValue(0, -0.4f, 0);
    icon->addChild(shrink);
    icon->addChild(piece);
    piece->unref();
    return icon;
}

void
ZembrelApp::fillPalette(ButtonStrip* strip, WorldInfo* w)
{
    // One pick style for all icons: the pieces in them can never be picked
    // or dragged; the buttons' backing takes the mouse instead.
    SoPickStyle* unpickable = new SoPickStyle;
    unpickable->ref();
    unpickable->style = SoPickStyle::UNPICKABLE;
    unpickable->setOverride(TRUE);
    for (int i = 0; i < PieceKinds::numPaletteKinds; i++) {
        const PieceKinds::Kind kind = PieceKinds::paletteKind(i);
        SoSeparator* icon = makeIcon(kind, unpickable);
        if (icon)
            strip->addButton(icon, icon, paletteCallback(kind), w);
    }
    unpickable->unref();
}

template <PieceKinds::Kind kind>
void
ZembrelApp::addPieceCB(void* w, SoDragger*)
{
    static_cast<WorldInfo*>(w)->addNew(kind);
}

SoDraggerCB* const ZembrelApp::addRigidStrutCB = &ZembrelApp::addPieceCB<PieceKinds::rigidStrut>;
SoDraggerCB* const ZembrelApp::addDoubleStrutCB = &ZembrelApp::addPieceCB<PieceKinds::doubleStrut>;
SoDraggerCB* const ZembrelApp::addWheelCB = &ZembrelApp::addPieceCB<PieceKinds::wheel>;
SoDraggerCB* const ZembrelApp::addArrowCB = &ZembrelApp::addPieceCB<PieceKinds::arrow>;
SoDraggerCB* const ZembrelApp::addDoubleArrowCB = &ZembrelApp::addPieceCB<PieceKinds::doubleArrow>;
SoDraggerCB* const ZembrelApp::addBellCB = &ZembrelApp::addPieceCB<PieceKinds::bell>;
SoDraggerCB* const ZembrelApp::addRotorMotorCB = &ZembrelApp::addPieceCB<PieceKinds::rotorMotor>;

SoDraggerCB*
ZembrelApp::paletteCallback(PieceKinds::Kind kind)
{
    static SoDraggerCB* const callbacks[PieceKinds::numKinds] = {
        &addPieceCB<PieceKinds::axle>,        &addPieceCB<PieceKinds::rigidStrut>,
        &addPieceCB<PieceKinds::doubleStrut>, &addPieceCB<PieceKinds::wheel>,
        &addPieceCB<PieceKinds::arrow>,       &addPieceCB<PieceKinds::doubleArrow>,
        &addPieceCB<PieceKinds::bell>,        &addPieceCB<PieceKinds::rotorMotor>,
    };
    return callbacks[kind];
}
