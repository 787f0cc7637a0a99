// The main form in a real window: the menu bar on top, the palette down to
// a fifth of the height, the viewer below it, whatever the form's size.

#include "ButtonStrip.h"
#include "ZembrelApp.h"
#include "ZembrelClasses.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>

#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void settle()
{
    // Handling one event can post others, such as a layout or paint request after a resize, so the
    // queue is run several times before geometry is read.
    for (int i = 0; i < 20; i++)
        QApplication::processEvents();
}

TEST(ZembrelFormWindow, PaletteEndsAtAFifthOfTheHeightAndTheViewerFillsTheRest)
{
    static char name[] = "zembrel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    QWidget* top = SoQt::init(argc, argv, name, "Inventor");
    ASSERT_NE(top, nullptr);
    // Inventor node types can be registered only once the database is up, which SoQt::init() sees
    // to.
    initZembrelClasses();

    QWidget* form = ZembrelApp::buildForm(top);
    EXPECT_EQ(form->objectName(), "Form");
    QMenuBar* bar = ZembrelApp::buildMenuBar(form);
    ASSERT_NE(bar, nullptr);
    ButtonStrip* strip = ZembrelApp::buildButtonStrip(form, bar);
    QWidget* palette = strip->getRenderArea()->getWidget();
    // Each builder takes the widget that it sits below, so the order is bar, palette, viewer.
    SoQtExaminerViewer* viewer = ZembrelApp::buildViewer(form, palette);
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->isHeadlight());
    EXPECT_TRUE(viewer->isDecoration());
    ZembrelApp::addOverlayLogo(viewer);
    EXPECT_NE(viewer->getOverlaySceneGraph(), nullptr);

    palette->show();
    viewer->show();
    form->show();
    SoQt::show(top);
    settle();
    EXPECT_EQ(form->size(), QSize(ZembrelApp::formWidth, ZembrelApp::formHeight));

    // The limit is an integer division: heights 510, 1000 and 200 put it at 102, 200 and 40.
    for (QSize size : {QSize(520, 510), QSize(800, 1000), QSize(300, 200)}) {
        form->resize(size);
        settle();
        const int h = size.height();
        SCOPED_TRACE(h);
        EXPECT_EQ(bar->geometry().top(), 0);
        EXPECT_EQ(bar->width(), size.width());
        // QRect::bottom() is top + height - 1, so the first row below a widget is bottom() + 1.
        EXPECT_EQ(palette->geometry().top(), bar->geometry().bottom() + 1);
        EXPECT_EQ(palette->geometry().bottom() + 1, h / 5);
        EXPECT_EQ(palette->width(), size.width());
        EXPECT_EQ(viewer->getWidget()->geometry().top(), h / 5);
        EXPECT_EQ(viewer->getWidget()->geometry().bottom() + 1, h);
        EXPECT_EQ(viewer->getWidget()->width(), size.width());
    }

    // A strip taken away by its owner leaves the form working.
    delete strip;
    // With the palette gone the viewer moves up to the menu bar. The last size was 300 by 200, so
    // this is a real resize and the layout has to run again.
    form->resize(520, 510);
    settle();
    EXPECT_EQ(viewer->getWidget()->geometry().top(), bar->geometry().bottom() + 1);
    EXPECT_EQ(viewer->getWidget()->geometry().bottom() + 1, 510);
}

} // namespace
