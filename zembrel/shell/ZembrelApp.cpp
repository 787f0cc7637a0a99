#include "ZembrelApp.h"

#include "DataFile.h"
#include "Logo.h"
#include "OverlayDrawing.h"
#include "PictureTaking.h"
#include "WorldInfo.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

bool ZembrelApp::audioWanted = true;
int ZembrelApp::sceneFileCount = 0;
char** ZembrelApp::sceneFileNames = nullptr;
bool ZembrelApp::sceneFileUnreadable = false;
QWidget* ZembrelApp::mainForm = nullptr;
QWidget* ZembrelApp::palette = nullptr;
SoQtExaminerViewer* ZembrelApp::viewer = nullptr;
WorldInfo* ZembrelApp::world = nullptr;
QFileDialog* ZembrelApp::fileDialog = nullptr;
SoSeparator* ZembrelApp::resources = nullptr;
const char* const ZembrelApp::resourceFileName = "linkagesResourceFile.iv";

namespace {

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
    SoInput in;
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
    SoSeparator* scene = SoDB::readAll(&in);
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
    sceneFileUnreadable = false;

    if (count == 1) {
        const char* name = names[0] ? names[0] : "";
        FILE* file = std::fopen(name, "r");
        if (file == nullptr) {
            std::fprintf(stderr, "Error opening file %s\n", name);
            return nullptr;
        }
        searchFolderOf(name);
        SoInput in;
        in.setFilePointer(file);
        SoSeparator* scene = SoDB::readAll(&in);
        if (scene == nullptr)
            std::fprintf(stderr, "Error reading file %s\n", name);
        std::fclose(file);
        if (scene == nullptr)
            sceneFileUnreadable = true;
        return scene;
    }

    SoSeparator* scene = new SoSeparator;
    scene->ref();
    for (int i = 0; i < count; i++) {
        const char* name = names[i] ? names[i] : "";
        FILE* file = std::fopen(name, "r");
        if (file == nullptr) {
            std::fprintf(stderr, "Error opening file %s\n", name);
            scene->unref();
            return nullptr;
        }
        searchFolderOf(name);
        SoInput in;
        in.setFilePointer(file);
        // A file that is not an Inventor file reads as nothing at all;
        // that is an error as much as a broken node is.
        SbBool ok = in.isValidFile();
        while (ok) {
            SoNode* node = nullptr;
            ok = SoDB::read(&in, node);
            if (!ok || node == nullptr)
                break;
            scene->addChild(node);
        }
        std::fclose(file);
        if (!ok) {
            std::fprintf(stderr, "Error reading file %s\n", name);
            sceneFileUnreadable = true;
            scene->unref();
            return nullptr;
        }
    }
    // Both forms hand over an unreferenced scene: the world takes it.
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
    // The commands come with the menus; until then the bar is empty.
    QMenuBar* bar = new QMenuBar(form);
    bar->setObjectName("menuBar");
    if (MainForm* f = dynamic_cast<MainForm*>(form))
        f->menuBar = bar;
    return bar;
}

QWidget*
ZembrelApp::buildButtonStrip(QWidget* form, QMenuBar*)
{
    // The strip of piece buttons fills this place; it is empty until the
    // buttons exist.
    QWidget* strip = new QWidget(form);
    strip->setAutoFillBackground(true);
    QPalette colours = strip->palette();
    colours.setColor(QPalette::Window, QColor(58, 62, 70));
    strip->setPalette(colours);
    if (MainForm* f = dynamic_cast<MainForm*>(form))
        f->palette = strip;
    return strip;
}

SoQtExaminerViewer*
ZembrelApp::buildViewer(QWidget* form, QWidget*)
{
    // Wrapped so that the logo, an overlay graph, shows on GL visuals
    // without overlay planes.
    // Wrapped so that "Save picture..." can read back what it drew.
    SoQtExaminerViewer* v = new PictureTaking<OverlayDrawing<SoQtExaminerViewer>>(
        form, "viewer", TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER);
    // The world has a light of its own.
    v->setHeadlight(FALSE);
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

void
ZembrelApp::addRigidStrutCB(void* w, SoDragger*)
{
    ((WorldInfo*)w)->addNewRigidStrut();
}

void
ZembrelApp::addDoubleStrutCB(void* w, SoDragger*)
{
    ((WorldInfo*)w)->addNewDoubleStrut();
}

void
ZembrelApp::addWheelCB(void* w, SoDragger*)
{
    ((WorldInfo*)w)->addNewWheel();
}

void
ZembrelApp::addArrowCB(void* w, SoDragger*)
{
    ((WorldInfo*)w)->addNewArrow();
}

void
ZembrelApp::addDoubleArrowCB(void* w, SoDragger*)
{
    ((WorldInfo*)w)->addNewDoubleArrow();
}

void
ZembrelApp::addBellCB(void* w, SoDragger*)
{
    ((WorldInfo*)w)->addNewBell();
}

void
ZembrelApp::addRotorMotorCB(void* w, SoDragger*)
{
    ((WorldInfo*)w)->addNewRotorMotor();
}
