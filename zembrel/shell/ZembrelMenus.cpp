/*
 * Builds the menu bar from static tables and carries out its commands on the program-wide state in
 * ZembrelApp. A triggered action passes its record to menuCB, which either runs a command or flips
 * a switch and sets its check mark. Dialogs open without blocking, so the step that follows one is
 * handed on as a function pointer and runs when the user accepts. Open and Save As store the
 * chosen name through setRemembered, and writeScene reads it back from there, so the name must be
 * stored before writing. Closing the window can be routed into the same path as Quit.
 */
#include "ZembrelMenus.h"

#include "HelpWindow.h"
#include "Sound.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelTools.h"

#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleOptionMenuItem>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char* const ZembrelMenus::helpFileName = "zembrel.help";

namespace {

typedef ZembrelMenus M;

// Columns are label, id, kind, initial state, accelerator in "<Key>" notation, and the accelerator
// as the menu shows it. The initial state is read only for checkable kinds, so the 0 in push
// button rows has no effect.
const M::MenuItemDesc fileItems[] = {
    {"New...", M::newItem, M::pushButton, 0, "Alt <Key> n", "Alt+n"},
    {"Open...", M::openItem, M::pushButton, 0, "Alt <Key> o", "Alt+o"},
    {"Save", M::saveItem, M::pushButton, 0, "Alt <Key> s", "Alt+s"},
    {"Save As...", M::saveAsItem, M::pushButton, 0, "Alt <Key> a", "Alt+a"},
    {"Quit", M::quitItem, M::pushButton, 0, "Alt <Key> q", "Alt+q"},
};
const M::MenuItemDesc editItems[] = {
    {"Delete", M::deleteItem, M::pushButton, 0, "Alt <Key> d", "Alt+d"},
    {"Undelete", M::undeleteItem, M::pushButton, 0, "Alt <Key> u", "Alt+u"},
};
// The initial states only set the check marks and are not passed on to the world or the viewer, so
// they have to agree with what those start with.
const M::MenuItemDesc optionsItems[] = {
    {"Shadows", M::shadowsItem, M::toggleButton, 0, nullptr, nullptr},
    // Starts as audioWanted.
    {"Sound", M::soundItem, M::toggleButton, 1, nullptr, nullptr},
    {"Table", M::tableItem, M::toggleButton, 1, nullptr, nullptr},
    {"High quality transparency", M::transparencyItem, M::toggleButton, 0, nullptr, nullptr},
};
const M::MenuItemDesc helpItems[] = {
    {"Help...", M::helpItem, M::pushButton, 0, "Alt <Key> h", "Alt+h"},
};

// The count is taken from the array itself, so adding a row to a table needs no other change; it
// works only on real arrays, not on pointers.
#define ITEMS(table) table, int(sizeof(table) / sizeof(table[0]))
const M::MenuDesc menus[] = {
    {"File", M::fileMenu, ITEMS(fileItems)},
    {"Edit", M::editMenu, ITEMS(editItems)},
    {"Options", M::optionsMenu, ITEMS(optionsItems)},
    {"Help", M::helpMenu, ITEMS(helpItems)},
};
#undef ITEMS

// Indexed by id, with menus and items sharing one range. The storage is static because the
// connected actions keep pointers into it.
M::MenuRecord records[M::numIds];

// The commands the two file dialog uses wait for.
M::Command* fileDialogOk = nullptr;

const char* const notEmpty = "Your current scene is not empty.";
const char* const emptyLine1 = "The current scene is empty. Create a scene first,";
const char* const emptyLine2 = "or fix my code to grey out this menu item.";

// "Alt <Key> n" as a key sequence: modifiers, "<Key>", the key.
QKeySequence
keySequenceOf(const char* accelerator)
{
    // "Alt <Key> n" splits into "Alt", "<Key>" and "n"; the marker is dropped and the word after
    // it upper-cased, giving "Alt+N". Repeated spaces yield no empty words.
    const QStringList words = QString::fromLatin1(accelerator).split(' ', Qt::SkipEmptyParts);
    QStringList keys;
    bool keyNext = false;
    for (const QString& w : words) {
        if (w == "<Key>")
            keyNext = true;
        else if (keyNext)
            keys << w.toUpper();
        else
            keys << (w == "Ctrl" ? QString("Ctrl") : w);
    }
    return QKeySequence::fromString(keys.join('+'));
}

// Menus show an item's accelerator as its table writes it ("Alt+n"), not
// as Qt would ("Alt+N").
class AcceleratorTextStyle : public QProxyStyle {
  public:
    // The key is the native text because that is what Qt places after the tab in a menu item's
    // text, which is where withShownText looks it up.
    void addText(const QKeySequence& keys, const QString& shown)
    {
        texts.insert(keys.toString(QKeySequence::NativeText), shown);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The style option is const, so the text is replaced in a copy. Elements other than menu
        // items pass through unchanged.
        if (element == CE_MenuItem) {
            if (const QStyleOptionMenuItem* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem shown = *item;
                shown.text = withShownText(item->text);
                QProxyStyle::drawControl(element, &shown, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // Measures the same replaced text that drawControl paints, so that an item's size and its
        // drawing agree.
        if (type == CT_MenuItem) {
            if (const QStyleOptionMenuItem* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem shown = *item;
                shown.text = withShownText(item->text);
                return QProxyStyle::sizeFromContents(type, &shown, size, widget);
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    // The text shown for a key sequence, or empty.
    QString shownFor(const QKeySequence& keys) const
    {
        return texts.value(keys.toString(QKeySequence::NativeText));
    }

  private:
    QString withShownText(const QString& text) const
    {
        // Qt separates label and shortcut with a tab: "New...\tAlt+N" is looked up by "Alt+N" and
        // becomes "New...\tAlt+n". Text without a tab, or with a shortcut that was not registered,
        // is returned as it is.
        const int tab = text.indexOf('\t');
        if (tab < 0)
            return text;
        auto found = texts.find(text.mid(tab + 1));
        if (found == texts.end())
            return text;
        return text.left(tab + 1) + found.value();
    }

    QHash<QString, QString> texts;
};

// The first selected file in the local 8-bit encoding, the form that the C file functions and the
// remembered names use. Without a dialog or a selection the result is an empty string.
std::string
chosenPath()
{
    QFileDialog* dialog = ZembrelApp::fileDialog;
    if (!dialog)
        return std::string();
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return std::string();
    return files.first().toLocal8Bit().toStdString();
}

bool
sceneIsEmpty()
{
    // Having no world counts as empty, so New, Open and Quit then go ahead without asking, while
    // Save and Save As report an empty scene.
    return ZembrelApp::world == nullptr || ZembrelApp::world->isSceneEmpty();
}

} // namespace

// ---------------------------------------------------------------------------
// The menu bar

QMenuBar*
ZembrelMenus::buildMenuBar(QWidget* form)
{
    QMenuBar* bar = new QMenuBar(form);
    bar->setObjectName("menuBar");
    // QWidget::setStyle does not take ownership, so the style is made a child of the bar and lives
    // as long as the menus that use it.
    AcceleratorTextStyle* style = new AcceleratorTextStyle;
    style->setParent(bar);

    // Ids are filled in before any action is connected, since menuCB chooses the command by
    // record->id. A record whose id no table row uses keeps a null widget.
    for (int id = 0; id < numIds; id++)
        records[id] = {id, nullptr};

    for (const MenuDesc& menuDesc : menus) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(menuDesc.label));
        menu->setObjectName(menuDesc.label);
        // A style set on a widget is not inherited by its children, so each menu gets it directly;
        // shownAcceleratorText also relies on finding it there.
        menu->setStyle(style);
        records[menuDesc.id].widget = menu;
        // One group per menu, made when the first one-of-many item turns up, so that such items
        // exclude each other only within their own menu.
        QActionGroup* oneOfMany = nullptr;
        for (int i = 0; i < menuDesc.itemCount; i++) {
            const MenuItemDesc& item = menuDesc.items[i];
            // Id 0 in an item table means a separator, so it cannot serve as the id of a command.
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            // A row of unknown kind is reported and left out, and the rest of the menu is still
            // built.
            if (item.kind != pushButton && item.kind != toggleButton &&
                item.kind != oneOfManyButton) {
                std::fprintf(stderr, "zembrel INTERNAL ERROR: bad buttonType\n");
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.label));
            action->setObjectName(item.label);
            if (item.accelerator) {
                const QKeySequence keys = keySequenceOf(item.accelerator);
                action->setShortcut(keys);
                if (item.acceleratorText)
                    style->addText(keys, QString::fromLatin1(item.acceleratorText));
            }
            MenuRecord* record = &records[item.id];
            record->widget = action;
            if (item.kind != pushButton) {
                action->setCheckable(true);
                if (item.kind == oneOfManyButton) {
                    if (!oneOfMany)
                        oneOfMany = new QActionGroup(menu);
                    oneOfMany->addAction(action);
                }
                // The sound switch follows the command line, so the initial state in its table row
                // is not used.
                const bool state =
                    item.id == soundItem ? ZembrelApp::audioWanted : item.initialState != 0;
                action->setChecked(state);
            }
            // triggered is emitted for a click or a shortcut but not for setChecked, so menuCB can
            // correct the check mark without calling itself again. The lambda copies the pointer
            // to the record, which stays valid because the array is static.
            QObject::connect(action, &QAction::triggered, [record] { menuCB(record); });
        }
    }
    return bar;
}

const char*
ZembrelMenus::shownAcceleratorText(const QAction* action)
{
    // The result points into this static buffer and holds only until the next call. A null action,
    // or one in no menu with the accelerator style, gives an empty string.
    static QByteArray shown;
    shown.clear();
    if (action) {
        for (QWidget* w : action->associatedWidgets()) {
            if (AcceleratorTextStyle* style = dynamic_cast<AcceleratorTextStyle*>(w->style()))
                shown = style->shownFor(action->shortcut()).toLatin1();
        }
    }
    return shown.constData();
}

ZembrelMenus::MenuRecord*
ZembrelMenus::getRecord(int id)
{
    // Ids outside 0 to numIds - 1 give null, so callers can pass an unchecked id.
    if (id < 0 || id >= numIds)
        return nullptr;
    return &records[id];
}

void
ZembrelMenus::menuCB(MenuRecord* record)
{
    WorldInfo* world = ZembrelApp::world;
    bool state = false;
    // Plain commands return from their case. Switches break out with `state` set, to reach the
    // shared code after the switch statement that updates the check mark.
    switch (record->id) {
    case newItem:
        fileNew();
        return;
    case openItem:
        fileOpen();
        return;
    case saveItem:
        fileSave();
        return;
    case saveAsItem:
        fileSaveAs();
        return;
    case quitItem:
        fileQuit();
        return;
    case deleteItem:
        if (world) {
            // The change is made between beginEdit and endEdit, and all three calls depend on
            // there being a world, so the pair stays balanced.
            ZembrelTools::beginEdit();
            world->deleteCurrentPiece();
            ZembrelTools::endEdit();
        }
        return;
    case undeleteItem:
        if (world) {
            ZembrelTools::beginEdit();
            world->undeletePiece();
            ZembrelTools::endEdit();
        }
        return;
    case shadowsItem:
        if (!world)
            return;
        world->setShadowOn(!world->isShadowOn());
        // The state is read back from the world rather than assumed, so the mark shows what the
        // world reports even if the request had no effect.
        state = world->isShadowOn();
        break;
    case soundItem:
        Sound::doAudio = !Sound::doAudio;
        state = Sound::doAudio != 0;
        break;
    case tableItem:
        if (!world)
            return;
        world->setTableOn(!world->isTableOn());
        state = world->isTableOn();
        break;
    case transparencyItem: {
        SoQtExaminerViewer* viewer = ZembrelApp::viewer;
        if (!viewer)
            return;
        // SCREEN_DOOR stands for off and any other type counts as on. From DELAYED_BLEND, or some
        // third type, the flip leads to SCREEN_DOOR and the mark is cleared; from SCREEN_DOOR it
        // leads to DELAYED_BLEND and the mark is set.
        if (viewer->getTransparencyType() == SoGLRenderAction::SCREEN_DOOR)
            viewer->setTransparencyType(SoGLRenderAction::DELAYED_BLEND);
        else
            viewer->setTransparencyType(SoGLRenderAction::SCREEN_DOOR);
        state = viewer->getTransparencyType() != SoGLRenderAction::SCREEN_DOOR;
        break;
    }
    case helpItem:
        showHelp();
        return;
    default:
        return;
    }
    // A switch shows the state the program is in after the flip.
    if (QAction* action = qobject_cast<QAction*>(record->widget))
        action->setChecked(state);
}

// ---------------------------------------------------------------------------
// New, Open, Quit

void
ZembrelMenus::fileNew()
{
    // The confirmation returns at once, and newScene runs later if the user presses OK. Nothing
    // may therefore be placed after this call in the belief that the scene has already been
    // replaced.
    if (sceneIsEmpty())
        newScene();
    else
        showConfirmDialog(ZembrelApp::mainForm, newScene, "New Scene Error Dialog", notEmpty,
                          "Hit OK to continue, CANCEL if you want to Save first.");
}

void
ZembrelMenus::newScene()
{
    // Only the scene is replaced. The remembered file name stays, so a later Save writes the new
    // scene under it.
    if (ZembrelApp::world)
        ZembrelApp::world->setScene(new SoSeparator);
}

void
ZembrelMenus::fileOpen()
{
    if (sceneIsEmpty())
        showOpenDialog();
    else
        showConfirmDialog(ZembrelApp::mainForm, showOpenDialog, "Open Scene Error Dialog",
                          notEmpty, "Hit OK to continue, CANCEL if you want to Save first.");
}

void
ZembrelMenus::showOpenDialog()
{
    // The file is read only after the dialog is accepted; cancelling leaves both scene and name
    // alone.
    showFileDialog(openFileSelectedCB);
}

void
ZembrelMenus::openFileSelectedCB()
{
    std::string path = chosenPath();
    // readSceneFiles takes an array of writable C strings, so the path is lent as an array of one.
    // `&path[0]` is null-terminated and valid even for an empty path.
    char* names[] = {&path[0]};
    SoSeparator* scene = ZembrelApp::readSceneFiles(1, names);
    if (scene == nullptr) {
        // The scene stays as it was, and so does the name it is saved
        // under: the unreadable file is never the one Save writes.
        const std::string text = "Error reading file: " + path;
        showErrorDialog(ZembrelApp::mainForm, "File Error Dialog", text.c_str(), nullptr);
        return;
    }
    if (ZembrelApp::world)
        ZembrelApp::world->setScene(scene);
    // Remembered only after a successful read. This also brings the name count to 1, so Save works
    // again after a start with several files.
    setRemembered(path.c_str());
}

void
ZembrelMenus::fileQuit()
{
    if (sceneIsEmpty())
        quitNow();
    else
        showConfirmDialog(ZembrelApp::mainForm, quitNow, "Quit Error Dialog", notEmpty,
                          "Hit OK to Quit anyway, CANCEL if you want to Save first.");
}

void
ZembrelMenus::quitNow()
{
    // No saving and no tearing down: the process just ends.
    std::fflush(nullptr);
    // _Exit runs no exit handlers or static destructors and need not flush streams, which is why
    // output is flushed just before it.
    std::_Exit(0);
}

// ---------------------------------------------------------------------------
// Save and Save As

void
ZembrelMenus::fileSave()
{
    // The order of the tests matters: an empty scene is refused whatever the names are, and the
    // unreadable flag is considered only when exactly one name is remembered. With no name the
    // last branch is taken, and writeScene returns without writing.
    if (sceneIsEmpty()) {
        showErrorDialog(ZembrelApp::mainForm, "File Save Empty Error Dialog", emptyLine1,
                        emptyLine2);
    } else if (ZembrelApp::sceneFileCount >= 2) {
        showErrorDialog(ZembrelApp::mainForm, "File Save Needs Name Error Dialog",
                        "You began with more than one file.",
                        "Use \"Save As...\" to save to a single file.");
    } else if (ZembrelApp::sceneFileCount == 1 && ZembrelApp::sceneFileUnreadable) {
        // The file holds something that could not be read, and the scene
        // shown is not it: replacing it takes the user's word.
        const std::string line1 = std::string("The file ") + ZembrelApp::sceneFileNames[0] +
                                  " could not be read; saving replaces it.";
        // line1 is a local string, which is enough because showConfirmDialog copies the text
        // before it returns.
        showConfirmDialog(ZembrelApp::mainForm, writeScene, "File Save Unreadable Error Dialog",
                          line1.c_str(),
                          "Hit OK to replace it, CANCEL to keep it (\"Save As...\" saves "
                          "to another file).");
    } else {
        writeScene();
    }
}

void
ZembrelMenus::fileSaveAs()
{
    if (sceneIsEmpty())
        showErrorDialog(ZembrelApp::mainForm, "File Save As Empty Error Dialog", emptyLine1,
                        emptyLine2);
    else
        showFileDialog(saveAsFileSelectedCB);
}

void
ZembrelMenus::saveAsFileSelectedCB()
{
    const std::string path = chosenPath();
    // writeScene takes its target from the remembered name, so this has to come first. It also
    // clears the unreadable flag, and the new name stays remembered even if the write then fails.
    setRemembered(path.c_str());
    writeScene();
}

void
ZembrelMenus::writeScene()
{
    // Without a name (started without files, nothing opened or saved as)
    // Save does nothing.
    if (ZembrelApp::sceneFileCount != 1 || ZembrelApp::world == nullptr)
        return;
    const char* name = ZembrelApp::sceneFileNames[0];
    // Mode "w" empties an existing file at once, so the checks that can still refuse the save have
    // to come before this point.
    FILE* file = std::fopen(name, "w");
    if (file == nullptr) {
        const std::string text = std::string("Error creating file: ") + name;
        showErrorDialog(ZembrelApp::mainForm, "File Write Error Dialog", text.c_str(), nullptr);
        return;
    }
    SoWriteAction write;
    // An output given a file pointer leaves closing it to the caller, hence the fclose below.
    write.getOutput()->setFilePointer(file);
    write.apply(ZembrelApp::world->getScene());
    // A disk that fills up must not pass for a saved scene.
    const bool failed = std::fflush(file) != 0 || std::ferror(file) != 0;
    // Closing is a statement of its own so that it happens even after a failed flush; folded into
    // the `||` test it would be skipped then. It can also report a write error of its own.
    const bool closeFailed = std::fclose(file) != 0;
    if (failed || closeFailed) {
        const std::string text = std::string("Error writing file: ") + name;
        showErrorDialog(ZembrelApp::mainForm, "File Write Error Dialog", text.c_str(), nullptr);
        return;
    }
    // Reached only after a complete write: the file now holds this scene, so the next Save need
    // not ask about replacing it.
    ZembrelApp::sceneFileUnreadable = false;
}

void
ZembrelMenus::setRemembered(const char* path)
{
    // The names came from the command line; the one kept from here on
    // lives in storage of its own.
    static std::string kept;
    // Assigning may move the string's buffer, so the pointer in the names array is set again on
    // each call. Only the first slot is used; with the count at 1, any further command-line names
    // are ignored.
    kept = path;
    ZembrelApp::sceneFileNames[0] = &kept[0];
    ZembrelApp::sceneFileCount = 1;
    ZembrelApp::sceneFileUnreadable = false;
}

// ---------------------------------------------------------------------------
// Help

void
ZembrelMenus::showHelp()
{
    // A false result means the help text could not be shown, and a message box takes its place.
    if (HelpWindow::show(ZembrelApp::mainForm, helpFileName, "zembrel help"))
        return;
    QMessageBox* box = new QMessageBox(QMessageBox::Information, "zembrel",
                                       "Sorry, could not find zembrel.help", QMessageBox::Ok,
                                       ZembrelApp::mainForm ? ZembrelApp::mainForm->window()
                                                            : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// ---------------------------------------------------------------------------
// Dialogs

void
ZembrelMenus::showFileDialog(Command* okCallback)
{
    // The dialog is made once and reused by Open and Save As.
    if (!ZembrelApp::fileDialog) {
        QWidget* shell = ZembrelApp::mainForm ? ZembrelApp::mainForm->window() : nullptr;
        QFileDialog* dialog = new QFileDialog(shell, "File Dialog", QDir::currentPath());
        dialog->setObjectName("File Dialog");
        // The program's own dialog, the same on every desktop, and one that
        // takes any name: Open reports a file that is not there itself,
        // and Save As makes it.
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Connected once, when the dialog is made; the handler looks up fileDialogOk at the moment
        // of acceptance. Connecting on each use instead would pile up handlers and run earlier
        // commands again.
        QObject::connect(dialog, &QFileDialog::accepted, [] {
            if (fileDialogOk)
                fileDialogOk();
        });
        ZembrelApp::fileDialog = dialog;
    }
    // Set before the dialog is shown. If it is already open for the other command, the latest
    // request decides what OK does.
    fileDialogOk = okCallback;
    QFileDialog* dialog = ZembrelApp::fileDialog;
    dialog->setAcceptMode(okCallback == saveAsFileSelectedCB ? QFileDialog::AcceptSave
                                                             : QFileDialog::AcceptOpen);
    dialog->show();
    // The dialog does not block the main form, so it may already be open behind another window;
    // raising and activating it brings it forward.
    dialog->raise();
    dialog->activateWindow();
}

void
ZembrelMenus::showConfirmDialog(QWidget* parent, Command* okCallback, const char* title,
                                const char* line1, const char* line2)
{
    // Without a parent there is nothing to ask on: no box appears and okCallback is not run, so
    // the pending command is dropped.
    QWidget* shell = parent ? parent->window() : nullptr;
    if (!shell)
        return;
    QMessageBox* box = new QMessageBox(QMessageBox::Warning, QString::fromLocal8Bit(title),
                                       QString::fromLocal8Bit(line1) + "\n" +
                                           QString::fromLocal8Bit(line2),
                                       QMessageBox::Ok | QMessageBox::Cancel, shell);
    box->setObjectName("Error Dialog");
    // Enter accepts, while Escape or closing the box counts as Cancel and leaves the scene alone.
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    // Each confirmation is a dialog of its own, gone once answered.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted for either answer, so the clicked button decides whether the command
    // goes on. The box still exists here because deletion on close is deferred to the event loop.
    QObject::connect(box, &QMessageBox::finished, [box, okCallback](int) {
        if (box->clickedButton() == box->button(QMessageBox::Ok) && okCallback)
            okCallback();
    });
    box->open();
}

void
ZembrelMenus::showErrorDialog(QWidget* parent, const char* title, const char* line1,
                              const char* line2)
{
    // A null line2 gives a one-line message. Unlike a confirmation, an error is shown even without
    // a parent, as a window of its own.
    QString text = QString::fromLocal8Bit(line1);
    if (line2)
        text += "\n" + QString::fromLocal8Bit(line2);
    QMessageBox* box = new QMessageBox(QMessageBox::Critical, QString::fromLocal8Bit(title), text,
                                       QMessageBox::Ok, parent ? parent->window() : nullptr);
    box->setObjectName("Error Dialog");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// ---------------------------------------------------------------------------
// Closing the window

namespace {

// An event filter that turns a request to close the watched window into the Quit command, so that
// an unsaved scene gets the same question either way.
class CloseAsQuit : public QObject {
  public:
    explicit CloseAsQuit(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            // The window stays; Quit ends the program when it may.
            event->ignore();
            ZembrelMenus::fileQuit();
            // Returning true keeps the event from the window itself, and the ignore above tells Qt
            // that the close was refused. With an empty scene fileQuit ends the process and this
            // line is not reached.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void
ZembrelMenus::watchWindowClose(QWidget* topLevel)
{
    // The filter is a child of the window it watches and is deleted with it. A null window is
    // skipped.
    if (topLevel)
        topLevel->installEventFilter(new CloseAsQuit(topLevel));
}
