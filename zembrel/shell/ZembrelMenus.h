#ifndef ZEMBREL_MENUS_H
#define ZEMBREL_MENUS_H

// ZembrelMenus: the menu bar of zembrel's main window and what its
// commands do: new, open, save, save as and quit (asking first when
// pieces would be lost), delete and undelete, the switches for shadows,
// sound, table and transparency, and the help file.
//
// The bar is built from two levels of static tables (MenuDesc, holding
// MenuItemDesc); every id has one record {id, widget}, and every item's
// activation calls menuCB with its record.
//
//   "File" (0)     "New..." 1  "Open..." 2  "Save" 3  "Save As..." 4  "Quit" 5
//   "Edit" (6)     "Delete" 7  "Undelete" 8
//   "Options" (10) "Shadows" 11  "Sound" 12  "Table" 13
//                  "High quality transparency" 14
//   "Help" (15)    "Help..." 16

class QAction;
class QMenuBar;
class QObject;
class QWidget;

class ZembrelMenus {
  public:
    enum ItemKind { pushButton = 1, toggleButton = 2, oneOfManyButton = 3 };

    enum Id {
        fileMenu = 0,
        newItem = 1,
        openItem = 2,
        saveItem = 3,
        saveAsItem = 4,
        quitItem = 5,
        editMenu = 6,
        deleteItem = 7,
        undeleteItem = 8,
        optionsMenu = 10,
        shadowsItem = 11,
        soundItem = 12,
        tableItem = 13,
        transparencyItem = 14,
        helpMenu = 15,
        helpItem = 16,
        numIds = 17
    };

    struct MenuItemDesc {
        const char* label;            // also the widget's name
        int id;                       // 0: a separator
        int kind;                     // ItemKind
        int initialState;             // toggles only
        const char* accelerator;      // Xt syntax ("Alt <Key> n"), or null
        const char* acceleratorText;  // as the menu shows it, or null
    };
    struct MenuDesc {
        const char* label;            // also the widget's name
        int id;
        const MenuItemDesc* items;
        int itemCount;
    };
    // The client data of an item's callback.
    struct MenuRecord {
        int id;
        QObject* widget;
    };

    // The menu bar, named "menuBar", in the form.
    static QMenuBar* buildMenuBar(QWidget* form);
    // The record of an id (null outside 0..16).
    static MenuRecord* getRecord(int id);

    // The one callback of every item: dispatches on the record's id.
    static void menuCB(MenuRecord* record);

    // Command handlers.
    typedef void Command();
    static void fileNew();
    static void newScene();
    static void fileOpen();
    static void showOpenDialog();
    static void openFileSelectedCB();
    static void fileSave();
    static void writeScene();
    static void fileSaveAs();
    static void saveAsFileSelectedCB();
    static void fileQuit();
    static void quitNow();
    static void showHelp();

    // The file dialog of the run, made on first use, with `okCallback` as
    // its only OK callback.
    static void showFileDialog(Command* okCallback);
    // A warning dialog with OK and Cancel over the window of `parent`;
    // OK runs `okCallback`.  Nothing happens without a window.
    static void showConfirmDialog(QWidget* parent, Command* okCallback, const char* title,
                                  const char* line1, const char* line2);
    // The simple error dialog: the message and an OK button.
    static void showErrorDialog(QWidget* parent, const char* title, const char* line1,
                                const char* line2);

    // The accelerator text the menus show beside an item ("Alt+n"); empty
    // for an item without one.
    static const char* shownAcceleratorText(const QAction* action);

    // Closing the main window asks as Quit does.
    static void watchWindowClose(QWidget* topLevel);

    // The help file shown by Help.
    static const char* const helpFileName;

  private:
    static void setRemembered(const char* path);
};

#endif
