// The button strip in a real render area: where its buttons sit and where
// its camera looks, which buttons it takes, and the palette of the main
// window, whose unpickable piece icons press through the strip's backing
// and add their piece to the world in the table's active plane.

#include "Button.h"
#include "ButtonStrip.h"
#include "LinkTestSupport.h"
#include "MechPiece.h"
#include "TableTop.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelClasses.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void
settle()
{
    for (int i = 0; i < 10; i++)
        QApplication::processEvents();
}

int pressed = 0;
bool onWhenCalled = false;
void
countCB(void*, SoDragger* dragger)
{
    pressed++;
    onWhenCalled = static_cast<Button*>(dragger)->isOn.getValue() != FALSE;
}

class ButtonStripWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        static char name[] = "zembrel";
        static char* argv[] = {name, nullptr};
        static int argc = 1;
        top = SoQt::init(argc, argv, name, "Inventor");
        SoDB::enableRealTimeSensor(FALSE);
        initZembrelClasses();
    }

    // A strip in a window of 520 x 80, shown.
    ButtonStrip* makeStrip()
    {
        ButtonStrip* strip = new ButtonStrip(top, nullptr, TRUE);
        strip->getRenderArea()->setSize(SbVec2s(520, 80));
        strip->getRenderArea()->show();
        SoQt::show(top);
        settle();
        return strip;
    }

    // A look the mouse cannot pick, like the palette's icons.
    static SoSeparator* unpickableCube()
    {
        SoSeparator* look = new SoSeparator;
        SoPickStyle* style = new SoPickStyle;
        style->style = SoPickStyle::UNPICKABLE;
        look->addChild(style);
        look->addChild(new SoCube);
        return look;
    }

    // Where the button's origin lies, in world x.
    static float xOf(ButtonStrip* strip, Button* button)
    {
        SoSearchAction search;
        search.setNode(button);
        search.apply(strip->getSceneGraph());
        SoGetMatrixAction matrix(SbViewportRegion(100, 100));
        matrix.apply(search.getPath());
        SbVec3f at;
        matrix.getMatrix().multVecMatrix(SbVec3f(0, 0, 0), at);
        return at[0];
    }

    // A click of the left button on the world point (x, y) of the strip.
    static void clickAt(ButtonStrip* strip, float x, float y)
    {
        SoQtRenderArea* area = strip->getRenderArea();
        const SbViewportRegion& vp = area->getViewportRegion();
        SbViewVolume volume = strip->getCamera()->getViewVolume(vp.getViewportAspectRatio());
        SbVec3f screen;
        volume.projectToScreen(SbVec3f(x, y, 0), screen);
        const SbVec2s size = vp.getViewportSizePixels();
        const SbVec2s pixel(short(screen[0] * size[0]), short(screen[1] * size[1]));
        for (SoButtonEvent::State state : {SoButtonEvent::DOWN, SoButtonEvent::UP}) {
            SoMouseButtonEvent event;
            event.setButton(SoMouseButtonEvent::BUTTON1);
            event.setState(state);
            event.setPosition(pixel);
            event.setTime(SbTime::getTimeOfDay());
            area->getSceneManager()->processEvent(&event);
        }
        settle();
    }

    static QWidget* top;
};

QWidget* ButtonStripWindowTest::top = nullptr;

TEST_F(ButtonStripWindowTest, ButtonsSitTwoApartAndTheCameraLooksAtTheMiddleOfTheRow)
{
    ButtonStrip* strip = makeStrip();
    SoOrthographicCamera* camera = strip->getCamera();
    EXPECT_FLOAT_EQ(camera->height.getValue(), 2);
    EXPECT_FLOAT_EQ(camera->nearDistance.getValue(), 0.01f);
    EXPECT_FLOAT_EQ(camera->farDistance.getValue(), 20);
    for (int n = 1; n <= 7; n++) {
        SoSeparator* look = new SoSeparator;
        look->addChild(new SoCube);
        strip->addButton(look, look, nullptr, nullptr);
        ASSERT_EQ(strip->getNumButtons(), n);
        EXPECT_FLOAT_EQ(xOf(strip, strip->getButton(n - 1)), 2.0f * (n - 1));
        EXPECT_EQ(camera->position.getValue(), SbVec3f(n - 1, 0, 10));
    }
    // A button with nothing to show takes no place.
    strip->addButton(nullptr, nullptr, nullptr, nullptr);
    strip->addButton(static_cast<Button*>(nullptr));
    EXPECT_EQ(strip->getNumButtons(), 7);
    SoSeparator* look = new SoSeparator;
    look->addChild(new SoCube);
    strip->addButton(look, look, nullptr, nullptr);
    EXPECT_FLOAT_EQ(xOf(strip, strip->getButton(7)), 14);
    delete strip;
}

TEST_F(ButtonStripWindowTest, UnpickableLooksPressOnlyThroughTheBacking)
{
    // No resources yet: no backing.
    ButtonStrip* bare = makeStrip();
    pressed = 0;
    bare->addButton(unpickableCube(), unpickableCube(), countCB, nullptr);
    clickAt(bare, 0, 0);
    EXPECT_EQ(pressed, 0);
    delete bare;

    linktest::initWithResources();
    ButtonStrip* backed = makeStrip();
    backed->addButton(unpickableCube(), unpickableCube(), countCB, nullptr);
    clickAt(backed, 0, 0);
    EXPECT_EQ(pressed, 1);
    // The callback runs once the button is pressed; released, it is not.
    EXPECT_TRUE(onWhenCalled);
    EXPECT_FALSE(backed->getButton(0)->isOn.getValue());
    clickAt(backed, 5, 0);   // beside it
    EXPECT_EQ(pressed, 1);
    delete backed;
}

TEST_F(ButtonStripWindowTest, EachPaletteButtonAddsItsPieceInTheActivePlane)
{
    linktest::initWithResources();
    WorldInfo world;
    world.setShadowOn(false);
    world.getTableTop()->activePlane = 0.75f;
    ButtonStrip* palette = makeStrip();
    ZembrelApp::fillPalette(palette, &world);
    ASSERT_EQ(palette->getNumButtons(), 7);
    const char* kinds[] = {"RigidStrut", "DoubleStrut", "Wheel",     "Arrow",
                           "DoubleArrow", "Bell",       "RotorMotor"};
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(kinds[i]);
        // On the plate above the icon: the icon itself takes no clicks.
        clickAt(palette, 2.0f * i, 0.6f);
        ASSERT_EQ(world.getScene()->getNumChildren(), i + 1);
        SoNode* piece = world.getScene()->getChild(i);
        EXPECT_STREQ(piece->getTypeId().getName().getString(), kinds[i]);
        EXPECT_EQ(world.getCurrentPiece(), piece);
        EXPECT_NEAR(static_cast<MechPiece*>(piece)->getZPlane(), 0.75f, 0.005f);
    }
    delete palette;
}

} // namespace
