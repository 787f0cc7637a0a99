// The menu bar of the main window, in a real window: every item with its
// label, kind, state and accelerator, what each command does to the
// program, and each dialog's title and text.  Dialogs are answered through
// their buttons, files chosen through the program's file dialog.

#include "ButtonStrip.h"
#include "HelpWindow.h"
#include "Sound.h"
#include "TableTop.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelClasses.h"
#include "ZembrelMenus.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void
settle()
{
    // Dialogs show and close through posted events, and these may post more, so one pass is not
    // enough.
    for (int i = 0; i < 10; i++)
        QApplication::processEvents();
}

// The one message box showing, or null.
QMessageBox*
shownMessage()
{
    // The event queue runs first, so a box opened by the command just chosen is already visible
    // when the widgets are searched, and one just answered is gone.
    settle();
    QMessageBox* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QMessageBox* box = qobject_cast<QMessageBox*>(w);
        // topLevelWidgets() lists hidden windows too, so a box that was closed but still exists
        // must not count.
        if (box && box->isVisible()) {
            // EXPECT is needed here because ASSERT works only in functions returning void. With
            // two boxes the failure is recorded and the later one is returned.
            EXPECT_EQ(found, nullptr) << "two message boxes at once";
            found = box;
        }
    }
    return found;
}

// Answers the message box showing with its button.
void
answer(QMessageBox::StandardButton which)
{
    // A failed ASSERT leaves this function but not the case that called it, which goes on with its
    // next line.
    QMessageBox* box = shownMessage();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(which), nullptr);
    box->button(which)->click();
    settle();
}

// Returns the whole file as text. A file that is missing or cannot be opened gives an empty
// string, so a search in it finds nothing.
std::string
contentOf(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One window, world and set of menus serve all the cases, since they are built once for the suite.
// Each case starts with an empty scene, no file names and a directory of its own. Other state,
// such as the switches in the Options menu, carries over, so a case that flips a switch has to
// flip it back.
class ZembrelMenusWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // QApplication refers to argc and argv for as long as it lives, so they must outlast this
        // function.
        static char name[] = "zembrel";
        static char* argv[] = {name, nullptr};
        static int argc = 1;
        top = SoQt::init(argc, argv, name, "Inventor");
        // Stops the automatic update of Inventor's realTime field, so nothing in the scene moves
        // with the clock during a case.
        SoDB::enableRealTimeSensor(FALSE);
        initZembrelClasses();
        ZembrelApp::readResources();
        // Set before the menu bar is built, because the Sound item is expected to start out
        // checked from it.
        ZembrelApp::audioWanted = true;
        QWidget* form = ZembrelApp::buildForm(top);
        // The commands reach the form, palette, viewer and world through these static members, so
        // they are all filled in before the first command is chosen.
        ZembrelApp::mainForm = form;
        bar = ZembrelApp::buildMenuBar(form);
        ZembrelApp::palette = ZembrelApp::buildButtonStrip(form, bar);
        ZembrelApp::viewer =
            ZembrelApp::buildViewer(form, ZembrelApp::palette->getRenderArea()->getWidget());
        ZembrelApp::world = new WorldInfo;
        ZembrelApp::world->setScene(nullptr);
        ZembrelApp::world->setShadowOn(false);
        ZembrelApp::fillPalette(ZembrelApp::palette, ZembrelApp::world);
        ZembrelApp::viewer->setSceneGraph(ZembrelApp::world->getRoot());
        // This clears the variable alone. The Sound item is still expected to be checked in the
        // table of the first case.
        Sound::doAudio = 0;   // no clicks from the tests
        form->show();
        // Needed for the case that closes the window: the close then leads to the Quit question.
        ZembrelMenus::watchWindowClose(top);
        SoQt::show(top);
        settle();
    }

    void SetUp() override
    {
        // mkdtemp() writes the unique name over the X's, so the pattern has to be a writable array
        // and not a literal.
        char pattern[] = "/tmp/zembrelmenus-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // A null scene means an empty one here: isSceneEmpty() is true after it, and the pieces of
        // the case before are gone.
        world()->setScene(nullptr);
        setNames({});
    }
    void TearDown() override
    {
        // No dialog is left for the next case.
        while (QMessageBox* box = shownMessage()) {
            // Rejecting counts as Cancel, so a question left open by a failed case does not carry
            // out its command. The loop goes on until no box is visible, as closing one may reveal
            // another.
            box->reject();
            settle();
        }
        // The program keeps one file dialog and uses it again, so it is hidden and not deleted.
        if (ZembrelApp::fileDialog)
            ZembrelApp::fileDialog->hide();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    static WorldInfo* world() { return ZembrelApp::world; }

    // Puts file names in place as if the program had been started with them. It also clears the
    // unreadable flag, so a case that wants the flag sets it after this call.
    static void setNames(std::vector<std::string> names)
    {
        // The program is given bare pointers, so the strings and the pointer array must live on
        // after the call. They last until the next call, which replaces both.
        static std::vector<std::string> kept;
        static std::vector<char*> pointers;
        kept = std::move(names);
        pointers.clear();
        for (std::string& n : kept)
            pointers.push_back(&n[0]);
        pointers.push_back(nullptr);   // room for one name always
        ZembrelApp::sceneFileNames = pointers.data();
        // The closing null is not counted: {"a.iv", "b.iv"} makes three pointers and a count of 2,
        // and an empty list makes one pointer and a count of 0.
        ZembrelApp::sceneFileCount = int(kept.size());
        ZembrelApp::sceneFileUnreadable = false;
    }

    // Gives null for a record that holds a menu and not an action, as the cast then fails.
    static QAction* item(int id)
    {
        return qobject_cast<QAction*>(ZembrelMenus::getRecord(id)->widget);
    }
    static void choose(int id)
    {
        ASSERT_NE(item(id), nullptr);
        // trigger() does what a click on the item does, including flipping a checkable one. It
        // returns while any dialog it opened is still up, which is what lets the cases inspect and
        // answer the dialog afterwards.
        item(id)->trigger();
        settle();
    }
    // Chooses a file in the program's file dialog as a user does: the
    // path typed into its name field, then OK.
    static void chooseFile(const std::string& path)
    {
        QFileDialog* dialog = ZembrelApp::fileDialog;
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        // This is the object name Qt itself gives the name field of its own file dialog. A native
        // system dialog has no such child widget, and the lookup would then fail.
        QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(path));
        // accept() is protected in QFileDialog, so it is called by name through the meta object.
        QMetaObject::invokeMethod(dialog, "accept");
        settle();
    }
    // Leaves two children in an empty scene. The wheel comes last and so is the current piece,
    // which the delete case relies on.
    void addPieces()
    {
        world()->addNewRigidStrut();
        world()->addNewWheel();
    }
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned.
        std::ofstream(path) << text;
        return path;
    }

    // Static because SetUpTestSuite() fills them before any test object exists, while the
    // directory belongs to a single case.
    static QWidget* top;
    static QMenuBar* bar;
    std::string dir;
};

QWidget* ZembrelMenusWindowTest::top = nullptr;
QMenuBar* ZembrelMenusWindowTest::bar = nullptr;

const char* const notEmpty = "Your current scene is not empty.";

TEST_F(ZembrelMenusWindowTest, TheBarHasEveryItemWithItsLabelKindStateAndAccelerator)
{
    EXPECT_EQ(bar->objectName(), "menuBar");
    const char* menus[] = {"File", "Edit", "Options", "Help"};
    QList<QAction*> titles = bar->actions();
    ASSERT_EQ(titles.size(), 4);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(titles[i]->text(), menus[i]);

    // The id is the index of the item's record. The menus have records too, at 0, 6, 10 and 15,
    // which is why those numbers are missing from the table.
    struct Case {
        int id;
        const char* menu;
        const char* label;
        bool toggle;
        bool state;
        const char* keys;
        const char* shown;
    } cases[] = {
        {1, "File", "New...", false, false, "Alt+N", "Alt+n"},
        {2, "File", "Open...", false, false, "Alt+O", "Alt+o"},
        {3, "File", "Save", false, false, "Alt+S", "Alt+s"},
        {4, "File", "Save As...", false, false, "Alt+A", "Alt+a"},
        {5, "File", "Quit", false, false, "Alt+Q", "Alt+q"},
        {7, "Edit", "Delete", false, false, "Alt+D", "Alt+d"},
        {8, "Edit", "Undelete", false, false, "Alt+U", "Alt+u"},
        {11, "Options", "Shadows", true, false, "", ""},
        {12, "Options", "Sound", true, true, "", ""},   // audioWanted
        {13, "Options", "Table", true, true, "", ""},
        {14, "Options", "High quality transparency", true, false, "", ""},
        {16, "Help", "Help...", false, false, "Alt+H", "Alt+h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QAction* a = item(c.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), c.label);
        EXPECT_EQ(a->objectName(), c.label);
        EXPECT_EQ(a->isCheckable(), c.toggle);
        // The state column means nothing for a plain command, so it is compared for the toggles
        // alone.
        if (c.toggle) {
            EXPECT_EQ(a->isChecked(), c.state);
        }
        // An empty string makes an empty key sequence, so the four toggles are checked to have no
        // shortcut at all.
        EXPECT_EQ(a->shortcut(), QKeySequence(c.keys));
        EXPECT_STREQ(ZembrelMenus::shownAcceleratorText(a), c.shown);
        // Finds the record of the menu an item belongs to from the ranges of ids: 8 is not below 6
        // but is below 9, so its menu is record 6, Edit; 12 is below 15 and gives record 10,
        // Options.
        QMenu* menu = qobject_cast<QMenu*>(ZembrelMenus::getRecord(
            c.id < 6 ? 0 : c.id < 9 ? 6 : c.id < 15 ? 10 : 15)->widget);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), c.menu);
        EXPECT_TRUE(menu->actions().contains(a));
    }
}

TEST_F(ZembrelMenusWindowTest, EachRefusalAndWarningHasItsTitleAndText)
{
    const std::string unreadable = write("unreadable.iv", "not a scene\n");
    // None of these folders exist, so the file cannot be created and the write has to fail.
    const std::string missingFolder = dir + "/no/such/folder/x.iv";
    // Each row is a starting state (pieces or none, file names, unreadable flag), the id of the
    // command chosen in it, and the dialog that must result. The rows are independent, as the loop
    // sets the whole state anew.
    struct Case {
        const char* what;
        bool pieces;
        std::vector<std::string> names;
        bool nameUnreadable;
        int id;
        const char* title;
        std::string text;
    } cases[] = {
        {"New with pieces", true, {}, false, 1, "New Scene Error Dialog",
         std::string(notEmpty) + "\nHit OK to continue, CANCEL if you want to Save first."},
        {"Open with pieces", true, {}, false, 2, "Open Scene Error Dialog",
         std::string(notEmpty) + "\nHit OK to continue, CANCEL if you want to Save first."},
        {"Quit with pieces", true, {}, false, 5, "Quit Error Dialog",
         std::string(notEmpty) + "\nHit OK to Quit anyway, CANCEL if you want to Save first."},
        {"Save of nothing", false, {"a.iv"}, false, 3, "File Save Empty Error Dialog",
         "The current scene is empty. Create a scene first,\n"
         "or fix my code to grey out this menu item."},
        {"Save As of nothing", false, {}, false, 4, "File Save As Empty Error Dialog",
         "The current scene is empty. Create a scene first,\n"
         "or fix my code to grey out this menu item."},
        {"Save after two files", true, {"a.iv", "b.iv"}, false, 3,
         "File Save Needs Name Error Dialog",
         "You began with more than one file.\nUse \"Save As...\" to save to a single file."},
        {"Save over a file that could not be read", true, {unreadable}, true, 3,
         "File Save Unreadable Error Dialog",
         "The file " + unreadable + " could not be read; saving replaces it.\n"
         "Hit OK to replace it, CANCEL to keep it (\"Save As...\" saves to another file)."},
        {"Save where no file can be made", true, {missingFolder}, false, 3,
         "File Write Error Dialog", "Error creating file: " + missingFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world()->setScene(nullptr);
        if (c.pieces)
            addPieces();
        setNames(c.names);
        // Has to come after setNames(), which resets the flag to false.
        ZembrelApp::sceneFileUnreadable = c.nameUnreadable;
        choose(c.id);
        QMessageBox* box = shownMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle().toStdString(), c.title);
        EXPECT_EQ(box->text().toStdString(), c.text);
        // For the questions this is the answer no, so New, Open and Quit must leave the scene
        // alone and Save must leave the file alone.
        box->reject();
        settle();
        // Nothing was written, and pieces shown are still there.
        EXPECT_EQ(world()->isSceneEmpty(), !c.pieces);
    }
    // The row that saves over this file was rejected, so its text must be the one written at the
    // start.
    EXPECT_EQ(contentOf(unreadable), "not a scene\n");
    // Asked again, a confirmation is a dialog of its own.
    addPieces();
    choose(1);
    QMessageBox* first = shownMessage();
    answer(QMessageBox::Cancel);
    choose(1);
    QMessageBox* second = shownMessage();
    EXPECT_NE(second, nullptr);
    // The first box has been answered by now, so its pointer serves as an address to compare and
    // is not followed.
    EXPECT_NE(second, first);
    answer(QMessageBox::Cancel);
}

TEST_F(ZembrelMenusWindowTest, NewAsksOnlyWithPiecesCancelKeepsThemAndOkEmptiesTheScene)
{
    choose(ZembrelMenus::newItem);
    EXPECT_EQ(shownMessage(), nullptr);   // nothing to lose: no question
    EXPECT_TRUE(world()->isSceneEmpty());

    setNames({dir + "/kept.iv"});
    addPieces();
    choose(ZembrelMenus::newItem);
    answer(QMessageBox::Cancel);
    // Both pieces from addPieces() are still there after Cancel.
    EXPECT_EQ(world()->getScene()->getNumChildren(), 2);
    choose(ZembrelMenus::newItem);
    answer(QMessageBox::Ok);
    EXPECT_TRUE(world()->isSceneEmpty());
    // The name stays: a Save after New writes over the last named file.
    ASSERT_EQ(ZembrelApp::sceneFileCount, 1);
    EXPECT_EQ(std::string(ZembrelApp::sceneFileNames[0]), dir + "/kept.iv");
}

TEST_F(ZembrelMenusWindowTest, WithoutANameSaveDoesNothingAndSaveAsThenSaveWriteTheChosenFile)
{
    addPieces();
    choose(ZembrelMenus::saveItem);
    EXPECT_EQ(shownMessage(), nullptr);
    // The command is dropped silently: no dialog appears and no name is made up.
    EXPECT_EQ(ZembrelApp::sceneFileCount, 0);

    const std::string path = dir + "/chosen.iv";
    choose(ZembrelMenus::saveAsItem);
    QFileDialog* dialog = ZembrelApp::fileDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "File Dialog");
    chooseFile(path);
    const std::string once = contentOf(path);
    EXPECT_NE(once.find("RigidStrut"), std::string::npos);
    // The arrow is checked to be absent now, so that finding it after the next Save proves the
    // file was written again.
    EXPECT_EQ(once.find("DoubleArrow"), std::string::npos);
    ASSERT_EQ(ZembrelApp::sceneFileCount, 1);
    EXPECT_EQ(std::string(ZembrelApp::sceneFileNames[0]), path);

    world()->addNewDoubleArrow();
    choose(ZembrelMenus::saveItem);
    EXPECT_EQ(shownMessage(), nullptr);
    EXPECT_NE(contentOf(path).find("DoubleArrow"), std::string::npos);
    // The same dialog again, for Open too.
    choose(ZembrelMenus::saveAsItem);
    EXPECT_EQ(ZembrelApp::fileDialog, dialog);
    dialog->reject();
}

TEST_F(ZembrelMenusWindowTest, StartedWithTwoFilesSaveRefusesUntilSaveAsNamesOne)
{
    // The two origins differ, so text found in a saved file tells which of the files it came from.
    const std::string a = write("a.iv", "#Inventor V2.1 ascii\nAxle { origin 0 1 0 }\n");
    const std::string b = write("b.iv", "#Inventor V2.1 ascii\nAxle { origin 1 1 0 }\n");
    setNames({a, b});
    // These point into the storage kept by setNames(), so they are good until its next call.
    char* names[] = {ZembrelApp::sceneFileNames[0], ZembrelApp::sceneFileNames[1]};
    world()->setScene(ZembrelApp::readSceneFiles(2, names));
    choose(ZembrelMenus::saveItem);
    QMessageBox* box = shownMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "File Save Needs Name Error Dialog");
    answer(QMessageBox::Ok);
    // The refusal came before any writing, so the first file is unchanged.
    EXPECT_EQ(contentOf(a), "#Inventor V2.1 ascii\nAxle { origin 0 1 0 }\n");

    const std::string one = dir + "/one.iv";
    choose(ZembrelMenus::saveAsItem);
    chooseFile(one);
    // Added after Save As, so a Wheel in the file can only come from the plain Save that follows,
    // which now has a single name to write to.
    world()->addNewWheel();
    choose(ZembrelMenus::saveItem);
    EXPECT_EQ(shownMessage(), nullptr);
    const std::string saved = contentOf(one);
    // This origin was in the second file alone, so finding it shows that both files were read into
    // the one scene.
    EXPECT_NE(saved.find("origin 1 1 0"), std::string::npos);
    EXPECT_NE(saved.find("Wheel"), std::string::npos);
    EXPECT_EQ(contentOf(b), "#Inventor V2.1 ascii\nAxle { origin 1 1 0 }\n");
}

TEST_F(ZembrelMenusWindowTest, SaveAsksBeforeReplacingAFileThatCouldNotBeRead)
{
    // The field has no value and the node is not closed, so reading fails.
    const std::string broken = write("broken.iv", "#Inventor V2.1 ascii\nAxle { origin\n");
    setNames({broken});
    char* names[] = {ZembrelApp::sceneFileNames[0]};
    world()->setScene(ZembrelApp::readSceneFiles(1, names));
    // Reading reports its outcome in lastReadUnreadable. The flag that Save looks at belongs to
    // the file name and is set from it by hand here, as the scene was not read through the Open
    // command.
    ZembrelApp::sceneFileUnreadable = ZembrelApp::lastReadUnreadable;
    ASSERT_TRUE(ZembrelApp::sceneFileUnreadable);
    // Without pieces Save would stop at the empty scene dialog and not reach the question about
    // the file.
    addPieces();
    choose(ZembrelMenus::saveItem);
    answer(QMessageBox::Cancel);
    EXPECT_EQ(contentOf(broken), "#Inventor V2.1 ascii\nAxle { origin\n");
    choose(ZembrelMenus::saveItem);
    answer(QMessageBox::Ok);
    EXPECT_NE(contentOf(broken).find("RigidStrut"), std::string::npos);
    // Now the file is the scene's own: Save just writes it.
    choose(ZembrelMenus::saveItem);
    EXPECT_EQ(shownMessage(), nullptr);
}

TEST_F(ZembrelMenusWindowTest, OpenReadsTheChosenFileAndAFailedOpenKeepsSceneAndName)
{
    const std::string good = write("good.iv", "#Inventor V2.1 ascii\nAxle { origin 2 1 0 }\n");
    const std::string bad = write("bad.iv", "#Inventor V2.1 ascii\nAxle { origin\n");
    choose(ZembrelMenus::openItem);   // empty scene: no question
    chooseFile(good);
    ASSERT_EQ(world()->getScene()->getNumChildren(), 1);
    ASSERT_EQ(ZembrelApp::sceneFileCount, 1);
    EXPECT_EQ(std::string(ZembrelApp::sceneFileNames[0]), good);
    EXPECT_EQ(world()->getNumAxles(), 1);   // linked to the world

    choose(ZembrelMenus::openItem);
    // OK here lets the command go on to the file dialog, which chooseFile() expects to be visible.
    answer(QMessageBox::Ok);   // the scene has a piece: asked first
    chooseFile(bad);
    QMessageBox* box = shownMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "File Error Dialog");
    EXPECT_EQ(box->text().toStdString(), "Error reading file: " + bad);
    answer(QMessageBox::Ok);
    // The Axle from the good file is still the one child: the failed read did not replace the
    // scene, although the user had agreed to lose it.
    EXPECT_EQ(world()->getScene()->getNumChildren(), 1);
    EXPECT_EQ(std::string(ZembrelApp::sceneFileNames[0]), good);
    // So Save writes the scene shown to its own file, never over bad.iv.
    choose(ZembrelMenus::saveItem);
    EXPECT_EQ(contentOf(bad), "#Inventor V2.1 ascii\nAxle { origin\n");
    EXPECT_NE(contentOf(good).find("origin 2 1 0"), std::string::npos);
}

// Every switch is flipped twice, which checks both directions and hands the shared state back as
// it was found.
TEST_F(ZembrelMenusWindowTest, TheSwitchesFlipTheProgramsStateAndEditDeletesAndUndeletes)
{
    WorldInfo* w = world();
    addPieces();
    EXPECT_FALSE(w->isShadowOn());
    choose(ZembrelMenus::shadowsItem);
    EXPECT_TRUE(w->isShadowOn());
    EXPECT_TRUE(item(ZembrelMenus::shadowsItem)->isChecked());
    choose(ZembrelMenus::shadowsItem);
    EXPECT_FALSE(w->isShadowOn());

    choose(ZembrelMenus::tableItem);
    EXPECT_FALSE(w->isTableOn());
    choose(ZembrelMenus::tableItem);
    EXPECT_TRUE(w->isTableOn());

    // The setup turned sound off, but the case compares with the value it finds: from 0 the first
    // choice gives 1 and the second 0 again.
    const int audio = Sound::doAudio;
    choose(ZembrelMenus::soundItem);
    EXPECT_EQ(Sound::doAudio, !audio);
    choose(ZembrelMenus::soundItem);
    EXPECT_EQ(Sound::doAudio, audio);

    SoQtExaminerViewer* viewer = ZembrelApp::viewer;
    EXPECT_EQ(viewer->getTransparencyType(), SoGLRenderAction::SCREEN_DOOR);
    choose(ZembrelMenus::transparencyItem);
    EXPECT_EQ(viewer->getTransparencyType(), SoGLRenderAction::DELAYED_BLEND);
    choose(ZembrelMenus::transparencyItem);
    EXPECT_EQ(viewer->getTransparencyType(), SoGLRenderAction::SCREEN_DOOR);

    MechPiece* wheel = w->getCurrentPiece();
    choose(ZembrelMenus::deleteItem);
    EXPECT_EQ(w->getScene()->getNumChildren(), 1);
    choose(ZembrelMenus::undeleteItem);
    EXPECT_EQ(w->getScene()->getNumChildren(), 2);
    // Undelete has to bring back the very same node and make it current again, not an equal copy.
    EXPECT_EQ(w->getCurrentPiece(), wheel);
}

TEST_F(ZembrelMenusWindowTest, ClosingTheWindowAsksAsQuitDoes)
{
    addPieces();
    top->close();
    QMessageBox* box = shownMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Quit Error Dialog");
    // The answer has to be Cancel, as the other cases use this same window.
    answer(QMessageBox::Cancel);
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(world()->getScene()->getNumChildren(), 2);
}

TEST_F(ZembrelMenusWindowTest, HelpShowsTheHelpFileOrSaysItIsMissing)
{
    choose(ZembrelMenus::helpItem);
    ASSERT_NE(HelpWindow::window(), nullptr);
    EXPECT_TRUE(HelpWindow::window()->isVisible());
    HelpWindow::window()->hide();

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The case's own directory is empty and the data directory variable is removed below, so
    // neither can lead to the help file.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const char* extra = std::getenv("INVENTORIUM_DATA_DIR");
    // A copy is needed, since the string from getenv() may not outlive the change to the
    // environment.
    std::string keep = extra ? extra : "";
    unsetenv("INVENTORIUM_DATA_DIR");
    choose(ZembrelMenus::helpItem);
    QMessageBox* box = shownMessage();
    // The old directory is restored before the box is looked at, so a failed check cannot leave
    // the process in a directory that TearDown() removes.
    ASSERT_EQ(chdir(cwd), 0);
    if (extra)
        setenv("INVENTORIUM_DATA_DIR", keep.c_str(), 1);
    // An installed copy would be found: only without one is the file missing.
    if (box == nullptr)
        GTEST_SKIP() << "an installed zembrel.help was found";
    EXPECT_EQ(box->text(), "Sorry, could not find zembrel.help");
    answer(QMessageBox::Ok);
}

} // namespace
