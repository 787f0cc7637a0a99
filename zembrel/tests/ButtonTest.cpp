// The 3D push and toggle buttons without a window: pressed through the
// mouse of a handle-event action, they switch their looks and isOn.

#include "AxleDragDriver.h"
#include "Button.h"
#include "LinkTestSupport.h"
#include "ToggleButton.h"
#include "ZembrelClasses.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <gtest/gtest.h>

namespace {

class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        initZembrelClasses();
        scene = new SoSeparator;
        scene->ref();
    }
    void TearDown() override { scene->unref(); }

    // A button of the class with a 2 x 2 cube as each of its looks, at the
    // origin of the driver's view.
    template <class B>
    B* add()
    {
        B* button = new B;
        for (const char* part : {"buttonGeom", "buttonActiveGeom"}) {
            SoSeparator* look = new SoSeparator;
            look->addChild(new SoCube);
            button->setPart(part, look);
        }
        scene->addChild(button);
        return button;
    }

    static int lookOf(Button* button)
    {
        SoSwitch* sw = static_cast<SoSwitch*>(linktest::partNode(button, "buttonSwitch"));
        return sw ? sw->whichChild.getValue() : -99;
    }

    SoSeparator* scene = nullptr;
    const SbVec2s centre = AxleDragDriver::pixelOf(0, 0);
};

TEST_F(ButtonTest, APushButtonIsPressedOnlyWhileTheMouseHoldsIt)
{
    Button* button = add<Button>();
    AxleDragDriver mouse(scene);
    EXPECT_FALSE(button->isOn.getValue());
    EXPECT_EQ(lookOf(button), Button::releasedLook);

    ASSERT_TRUE(mouse.press(centre));
    EXPECT_TRUE(button->isOn.getValue());
    EXPECT_EQ(lookOf(button), Button::pressedLook);
    // Held while the mouse moves away; a button never moves.
    mouse.moveTo(AxleDragDriver::pixelOf(3, 3));
    EXPECT_TRUE(button->isOn.getValue());
    mouse.release(AxleDragDriver::pixelOf(3, 3));
    EXPECT_FALSE(button->isOn.getValue());
    EXPECT_EQ(lookOf(button), Button::releasedLook);

    // A press beside it does nothing.
    mouse.press(AxleDragDriver::pixelOf(4, 4));
    EXPECT_FALSE(button->isOn.getValue());
    mouse.release(AxleDragDriver::pixelOf(4, 4));
}

TEST_F(ButtonTest, EachPressFlipsAToggleButtonAndReleasingChangesNothing)
{
    struct Case {
        int presses;
        bool on;
    } cases[] = {{1, true}, {2, false}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        scene->removeAllChildren();
        ToggleButton* button = add<ToggleButton>();
        AxleDragDriver mouse(scene);
        for (int i = 0; i < c.presses; i++) {
            mouse.press(centre);
            EXPECT_EQ(button->isOn.getValue() != FALSE, i % 2 == 0);
            mouse.release(centre);
        }
        EXPECT_EQ(button->isOn.getValue() != FALSE, c.on);
        EXPECT_EQ(lookOf(button), c.on ? Button::pressedLook : Button::releasedLook);
    }
}

TEST_F(ButtonTest, AToggleButtonLooksAsItsStateHoweverTheStateIsSet)
{
    ToggleButton* button = add<ToggleButton>();
    SoSFBool source;
    source.setValue(TRUE);
    button->isOn.connectFrom(&source);
    EXPECT_EQ(lookOf(button), Button::pressedLook);
    source.setValue(FALSE);
    EXPECT_EQ(lookOf(button), Button::releasedLook);
    button->isOn.disconnect();
    button->isOn = TRUE;
    EXPECT_EQ(lookOf(button), Button::pressedLook);
}

TEST_F(ButtonTest, ButtonsTakeTheirLooksFromTheirOwnResources)
{
    // The resource file is not read here: the looks are named nodes made
    // for the test, and a part set by hand is not replaced.
    const char* names[] = {"buttonButtonGeom",       "buttonButtonText",
                           "toggleButtonButtonGeom", "toggleButtonButtonText",
                           "toggleButtonButtonActiveGeom"};
    SoSeparator* looks[5];
    for (int i = 0; i < 5; i++) {
        looks[i] = new SoSeparator;
        looks[i]->ref();
        looks[i]->setName(names[i]);
    }
    Button* push = new Button;
    push->ref();
    ToggleButton* toggle = new ToggleButton;
    toggle->ref();
    EXPECT_EQ(push->getPart("buttonGeom", FALSE), looks[0]);
    EXPECT_EQ(push->getPart("buttonText", FALSE), looks[1]);
    EXPECT_EQ(toggle->getPart("buttonGeom", FALSE), looks[2]);
    EXPECT_EQ(toggle->getPart("buttonText", FALSE), looks[3]);
    EXPECT_EQ(toggle->getPart("buttonActiveGeom", FALSE), looks[4]);
    push->unref();
    toggle->unref();
    for (SoSeparator* look : looks) {
        look->setName("");
        look->unref();
    }
}

} // namespace
