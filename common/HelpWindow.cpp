/*
 * Reads a help file into memory, then shows it in one non-modal dialog. The read comes first, so a
 * failed one leaves a window already open as it was. Both static pointers are set together when
 * the dialog is built, and later calls only refill it.
 */
#include "HelpWindow.h"

#include "DataFile.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QWidget* HelpWindow::helpWindow = nullptr;
QTextBrowser* HelpWindow::browser = nullptr;

bool
HelpWindow::readText(const std::string& path, QString& text, bool& isHtml)
{
    QFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > maxBytes)
        return false;
    // size() can report less than the file yields, as for a pipe, so one byte past the limit is
    // requested: getting it proves the text too long.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return false;
    text = QString::fromUtf8(bytes);
    // Leading white space is skipped for this test only; text keeps it.
    isHtml = text.trimmed().startsWith(QLatin1Char('<'));
    return true;
}

bool
HelpWindow::show(QWidget* parent, const std::string& name, const QString& title)
{
    QString text;
    bool isHtml = false;
    if (!readText(DataFile::find(name), text, isHtml))
        return false;

    if (!helpWindow) {
        QDialog* dialog = new QDialog(parent ? parent->window() : nullptr);
        dialog->setObjectName("helpWindow");
        dialog->setModal(false);
        browser = new QTextBrowser(dialog);
        browser->setObjectName("helpText");
        browser->setOpenExternalLinks(false);
        // Clicking a link must not replace the help text.
        browser->setOpenLinks(false);
        QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        // Close has the reject role; hiding keeps the dialog for the next call.
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
        QVBoxLayout* layout = new QVBoxLayout(dialog);
        layout->addWidget(browser);
        layout->addWidget(buttons);
        dialog->resize(560, 620);
        helpWindow = dialog;
    }
    helpWindow->setWindowTitle(title);
    if (isHtml)
        browser->setHtml(text);
    else
        browser->setPlainText(text);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
    return true;
}

QWidget*
HelpWindow::window()
{
    return helpWindow;
}
