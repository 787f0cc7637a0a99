// The holder of an object's dragger callbacks: each callback comes off the
// dragger it went on, once, even after that dragger has been replaced by
// another, and a dragger holding callbacks on itself is not kept alive.

#include "AxleShaft.h"
#include "DraggerCallbacks.h"
#include "ZembrelClasses.h"

#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <gtest/gtest.h>

namespace {

int calls = 0;

void
countCB(void* data, SoDragger*)
{
    calls += *static_cast<int*>(data);
}

// Moving a translate dragger runs its value-changed callbacks.
void
move(SoTranslate1Dragger* d, float x)
{
    d->translation = SbVec3f(x, 0, 0);
}

class DraggerCallbacksTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        initZembrelClasses();
        calls = 0;
    }
    int weight = 1;
};

TEST_F(DraggerCallbacksTest, EveryCallbackRunsUntilRemovedAndRemovingTwiceIsHarmless)
{
    SoTranslate1Dragger* d = new SoTranslate1Dragger;
    d->ref();
    {
        DraggerCallbacks held(&weight);
        EXPECT_TRUE(held.isEmpty());
        held.add(d, DraggerCallbacks::valueChanged, countCB);
        held.add(d, DraggerCallbacks::valueChanged, countCB);
        EXPECT_TRUE(held.isOnlyOn(d));
        move(d, 1);
        EXPECT_EQ(calls, 2);
        held.removeAll();
        held.removeAll();
        EXPECT_TRUE(held.isEmpty());
        move(d, 2);
        EXPECT_EQ(calls, 2);
        held.add(d, DraggerCallbacks::valueChanged, countCB);
    }   // the holder takes its callback off as it goes
    move(d, 3);
    EXPECT_EQ(calls, 2);
    // The dragger's own list is intact: a callback added now runs once.
    d->addValueChangedCallback(countCB, &weight);
    move(d, 4);
    EXPECT_EQ(calls, 3);
    d->removeValueChangedCallback(countCB, &weight);
    d->unref();
}

TEST_F(DraggerCallbacksTest, AReplacedDraggerIsKeptUntilItsCallbacksAreOff)
{
    SoTranslate1Dragger* first = new SoTranslate1Dragger;
    SoTranslate1Dragger* second = new SoTranslate1Dragger;
    first->ref();
    second->ref();
    DraggerCallbacks held(&weight);
    held.add(first, DraggerCallbacks::valueChanged, countCB);
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_FALSE(held.isOnlyOn(second));
    // The owner lets go of the first dragger; the holder still has it.
    first->unref();
    EXPECT_EQ(first->getRefCount(), 1);
    move(first, 1);
    EXPECT_EQ(calls, 1);
    held.removeAll();   // frees the first dragger
    held.add(second, DraggerCallbacks::valueChanged, countCB);
    move(second, 1);
    EXPECT_EQ(calls, 2);
    held.removeAll();
    EXPECT_EQ(second->getRefCount(), 1);
    second->unref();
}

TEST_F(DraggerCallbacksTest, CallbacksOfADraggerOnItselfDoNotKeepItAlive)
{
    // A shaft puts its own start and finish callbacks on itself.
    AxleShaft* shaft = new AxleShaft;
    shaft->ref();
    EXPECT_EQ(shaft->getRefCount(), 1);
    SoNodeSensor watch;
    watch.attach(shaft);
    shaft->unref();
    EXPECT_EQ(watch.getAttachedNode(), nullptr);   // the shaft is gone
}

} // namespace
