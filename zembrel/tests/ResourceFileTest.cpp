// The parts resource file defines every name the pieces, motors and
// buttons look their geometry up by, so that a user restyling a piece
// finds its name there (a part that needs no shape has an empty group).

#include "LinkTestSupport.h"

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResourceFileTest, EveryNameTheClassesLookUpIsDefinedAsAPartCanTakeIt)
{
    linktest::initWithResources();
    // Links, motors, buttons and the button strip (the work surface and the
    // axles are checked by their own tests).
    const char* const names[] = {
        "arrowAngleRotateGeom", "arrowEndPointTranslateGeom", "arrowLengthTranslator",
        "arrowLengthTranslatorActive", "arrowMaterial", "arrowOneDScaleGeom",
        "arrowOriginTranslateGeom", "arrowThreeDScaleGeom", "arrowTwoDScaleGeom",
        "bell1AngleRotateGeom", "bell1EndPointTranslateGeom", "bell1LengthTranslator",
        "bell1LengthTranslatorActive", "bell1Material", "bell1OneDScaleGeom",
        "bell1OriginTranslateGeom", "bell1ThreeDScaleGeom", "bell1TwoDScaleGeom",
        "bell2AngleRotateGeom", "bell2EndPointTranslateGeom", "bell2LengthTranslator",
        "bell2LengthTranslatorActive", "bell2Material", "bell2OneDScaleGeom",
        "bell2OriginTranslateGeom", "bell2ThreeDScaleGeom", "bell2TwoDScaleGeom", "bellMaterial",
        "buttonButtonActiveGeom", "buttonButtonActiveText", "buttonButtonGeom", "buttonButtonText",
        "buttonStripBacking", "buttonStripBackingActive", "doubleArrow1AngleRotateGeom",
        "doubleArrow1EndPointTranslateGeom", "doubleArrow1LengthTranslator",
        "doubleArrow1LengthTranslatorActive", "doubleArrow1Material", "doubleArrow1OneDScaleGeom",
        "doubleArrow1OriginTranslateGeom", "doubleArrow1ThreeDScaleGeom",
        "doubleArrow1TwoDScaleGeom", "doubleArrow2AngleRotateGeom",
        "doubleArrow2EndPointTranslateGeom", "doubleArrow2LengthTranslator",
        "doubleArrow2LengthTranslatorActive", "doubleArrow2Material", "doubleArrow2OneDScaleGeom",
        "doubleArrow2OriginTranslateGeom", "doubleArrow2ThreeDScaleGeom",
        "doubleArrow2TwoDScaleGeom", "doubleArrowMaterial", "doubleStrutAngleRotateGeom",
        "doubleStrutEndPointTranslateGeom", "doubleStrutMaterial", "doubleStrutOneDScaleGeom",
        "doubleStrutOriginTranslateGeom", "doubleStrutThreeDScaleGeom", "doubleStrutTwoDScaleGeom",
        "linkBaseErrorMaterial", "motorBaseBody", "motorBaseButtonActiveGeom",
        "motorBaseButtonGeom", "rigidStrutAngleRotateGeom", "rigidStrutEndPointTranslateGeom",
        "rigidStrutMaterial", "rigidStrutOneDScaleGeom", "rigidStrutOriginTranslateGeom",
        "rigidStrutThreeDScaleGeom", "rigidStrutTwoDScaleGeom", "rotorMotorBody",
        "rotorMotorButtonActiveGeom", "rotorMotorButtonActiveText", "rotorMotorButtonGeom",
        "rotorMotorButtonText", "rotorMotorSpeedStickGeom", "rotorMotorSpeedStickGeomActive",
        "strutAngleRotateGeom", "strutEndPointTranslateGeom", "strutMaterial",
        "strutOneDScaleGeom", "strutOriginTranslateGeom", "strutThreeDScaleGeom",
        "strutTwoDScaleGeom", "toggleButtonButtonActiveGeom", "toggleButtonButtonActiveText",
        "toggleButtonButtonGeom", "toggleButtonButtonText", "wheelAngleRotateGeom",
        "wheelEndPointTranslateGeom", "wheelMaterial", "wheelOneDScaleGeom",
        "wheelOriginTranslateGeom", "wheelRotator", "wheelRotatorActive", "wheelScaler",
        "wheelScalerActive", "wheelThreeDScaleGeom", "wheelTwoDScaleGeom"
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        SoNode* node = SoNode::getByName(name);
        ASSERT_NE(node, nullptr);
        const std::string n = name;
        if (n.size() > 8 && n.compare(n.size() - 8, 8, "Material") == 0)
            EXPECT_TRUE(node->isOfType(SoMaterial::getClassTypeId()));
        else
            EXPECT_TRUE(node->isOfType(SoGroup::getClassTypeId()));
    }
}

} // namespace
