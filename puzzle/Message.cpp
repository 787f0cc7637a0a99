/*
 * Shows a non-modal message box and keeps a count that admits one at a time. The count goes up in
 * show and comes down once per box, through whichever of the two handlers runs first.
 */
#include "Message.h"

#include <QMessageBox>
#include <QObject>

int Message::numShown = 0;
QMessageBox* Message::dialog = nullptr;

bool
Message::show(QWidget* parent, const char* text, std::function<void()> dismissed)
{
    numShown++;
    if (numShown > 1) {
        release();
        return false;
    }
    QMessageBox* box = new QMessageBox(parent);
    box->setObjectName("Message");
    box->setWindowTitle("Message");
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromUtf8(text));
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(Qt::NonModal);
    dialog = box;
    // OK (or the window closed) releases the message; so does the dialog
    // going with its parent.
    QObject::connect(box, &QMessageBox::finished, box, [box, dismissed](int) {
        // Clearing dialog here keeps the destroyed handler, which follows deleteLater, from
        // releasing a second time.
        if (dialog == box) {
            dialog = nullptr;
            release();
        }
        box->deleteLater();
        // The message is already released, so the callback can show another one.
        if (dismissed)
            dismissed();
    });
    QObject::connect(box, &QObject::destroyed, [box](QObject*) {
        // The box is only compared here, never used, as it is being destroyed.
        if (dialog == box) {
            dialog = nullptr;
            release();
        }
    });
    box->show();
    return true;
}

void
Message::release()
{
    if (numShown > 0)
        numShown--;
}
