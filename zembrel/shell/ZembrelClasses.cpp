#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>

// Class headers, in registration order.
#include "CheckingEngine.h"
#include "EncloseEngine.h"
#include "AxleFollowEngine.h"
#include "StrutEngine.h"
#include "RigidStrutEngine.h"
#include "DoubleStrutMoveEndEngine.h"
#include "DoubleStrutMoveMiddleEngine.h"
#include "WheelEngine.h"
#include "ArrowEngine.h"
#include "DoubleArrowEngine.h"
#include "BellEngine.h"
#include "ZAngleFromRotationEngine.h"
#include "HeightEngine.h"
#include "Shadow.h"
#include "ShadowKit.h"
#include "GraphPaper.h"
#include "TableTop.h"
#include "MechPiece.h"
#include "AxleShaft.h"
#include "AxleLeg.h"
#include "AxlePin.h"
#include "Axle.h"
#include "Button.h"
#include "ToggleButton.h"
#include "LinkBase.h"
#include "SimpleLink.h"
#include "Strut.h"
#include "RigidStrut.h"
#include "DoubleStrut.h"
#include "Wheel.h"
#include "Arrow.h"
#include "DoubleArrow.h"
#include "Bell.h"
#include "MotorBase.h"
#include "RotorMotor.h"

void
initZembrelClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();

    // Each class looks up its parent by name, and each kit the classes of its
    // parts, so this order is fixed: engines, then the work surface, then
    // the pieces from the base class down.
    //   CheckingEngine, EncloseEngine, AxleFollowEngine, StrutEngine,
    //   RigidStrutEngine, DoubleStrutMoveEndEngine, DoubleStrutMoveMiddleEngine,
    //   WheelEngine, ArrowEngine, DoubleArrowEngine, BellEngine,
    //   ZAngleFromRotationEngine, HeightEngine, Shadow, ShadowKit, GraphPaper,
    //   TableTop, MechPiece, AxleShaft, AxleLeg, AxlePin, Axle, Button, ToggleButton,
    //   LinkBase, SimpleLink, Strut, RigidStrut, DoubleStrut, Wheel, Arrow,
    //   DoubleArrow, Bell, MotorBase, RotorMotor

    CheckingEngine::initClass();
    EncloseEngine::initClass();
    AxleFollowEngine::initClass();
    StrutEngine::initClass();
    RigidStrutEngine::initClass();
    DoubleStrutMoveEndEngine::initClass();
    DoubleStrutMoveMiddleEngine::initClass();
    WheelEngine::initClass();
    ArrowEngine::initClass();
    DoubleArrowEngine::initClass();
    BellEngine::initClass();
    ZAngleFromRotationEngine::initClass();
    HeightEngine::initClass();
    Shadow::initClass();
    ShadowKit::initClass();
    GraphPaper::initClass();
    TableTop::initClass();
    MechPiece::initClass();
    AxleShaft::initClass();
    AxleLeg::initClass();
    AxlePin::initClass();
    Axle::initClass();
    Button::initClass();
    ToggleButton::initClass();
    LinkBase::initClass();
    SimpleLink::initClass();
    Strut::initClass();
    RigidStrut::initClass();
    DoubleStrut::initClass();
    Wheel::initClass();
    Arrow::initClass();
    DoubleArrow::initClass();
    Bell::initClass();
    MotorBase::initClass();
    RotorMotor::initClass();
}
