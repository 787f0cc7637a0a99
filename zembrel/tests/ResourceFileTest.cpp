// The parts resource file defines every name the work surface, the pieces,
// the motors and the buttons look their geometry up by, so that a user restyling a piece
// finds its name there (a part that needs no shape has an empty group).

#include "LinkTestSupport.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMaterial.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Looks up every listed name among Inventor's named nodes and checks that the node found there is
// of a class that fits its use. initWithResources has to come first, as it brings in the
// definitions that are looked up. The kind of node expected is read from the end of the name: a
// material for "Material", an appearance kit for "Appearance", and a group for the rest. The list
// is kept by hand, so a class that starts to look up a new name needs that name added here.
TEST(ResourceFileTest, EveryNameTheClassesLookUpIsDefinedAsAPartCanTakeIt)
{
    linktest::initWithResources();
    // Every class that takes geometry from the file: the work surface,
    // axles, links, motors, buttons and the button strip.
    const char* const names[] = {
        "arrowAngleRotateGeom", "arrowEndPointTranslateGeom", "arrowLengthTranslator",
        "arrowLengthTranslatorActive", "arrowMaterial", "arrowOneDScaleGeom",
        "arrowOriginTranslateGeom", "arrowThreeDScaleGeom", "arrowTwoDScaleGeom",
        "axleConnectFeedback", "axleDisconnectFeedback", "axleLegFeedback",
        "axleLegFeedbackActive", "axleLegTranslator", "axleLegTranslatorActive",
        "axleLegTranslatorInert", "axleLegYScaledTranslator", "axleLegYScaledTranslatorActive",
        "axleLegYScaledTranslatorInert", "axleMovingFeedback", "axlePinFeedback",
        "axlePinFeedbackActive", "axlePinTranslator", "axlePinTranslatorActive",
        "axlePinTranslatorInert", "axleShaftFeedback", "axleShaftFeedbackActive",
        "axleShaftTranslator", "axleShaftTranslatorActive", "axleShaftTranslatorInert",
        "axleShaftXAxisFeedback", "axleShaftYAxisFeedback", "axleShaftZScaledTranslator",
        "axleShaftZScaledTranslatorActive", "axleShaftZScaledTranslatorInert",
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
        "graphPaperLineAppearance", "graphPaperPaperAppearance", "linkBaseErrorMaterial",
        "motorBaseBody", "motorBaseButtonActiveGeom", "motorBaseButtonGeom",
        "rigidStrutAngleRotateGeom", "rigidStrutEndPointTranslateGeom", "rigidStrutMaterial",
        "rigidStrutOneDScaleGeom", "rigidStrutOriginTranslateGeom", "rigidStrutThreeDScaleGeom",
        "rigidStrutTwoDScaleGeom", "rotorMotorBody", "rotorMotorButtonActiveGeom",
        "rotorMotorButtonActiveText", "rotorMotorButtonGeom", "rotorMotorButtonText",
        "rotorMotorSpeedStickGeom", "rotorMotorSpeedStickGeomActive", "strutAngleRotateGeom",
        "strutEndPointTranslateGeom", "strutMaterial", "strutOneDScaleGeom",
        "strutOriginTranslateGeom", "strutThreeDScaleGeom", "strutTwoDScaleGeom",
        "tableActivePlaneGeom", "tableActivePlaneTranslator", "tableActivePlaneTranslatorActive",
        "tableBottomTranslator", "tableBottomTranslatorActive", "tableFarLeftTranslator",
        "tableFarLeftTranslatorActive", "tableFarRightTranslator", "tableFarRightTranslatorActive",
        "tableNearLeftTranslator", "tableNearLeftTranslatorActive", "tableNearRightTranslator",
        "tableNearRightTranslatorActive", "tableTopTranslator", "tableTopTranslatorActive",
        "toggleButtonButtonActiveGeom", "toggleButtonButtonActiveText", "toggleButtonButtonGeom",
        "toggleButtonButtonText", "wheelAngleRotateGeom", "wheelEndPointTranslateGeom",
        "wheelMaterial", "wheelOneDScaleGeom", "wheelOriginTranslateGeom", "wheelRotator",
        "wheelRotatorActive", "wheelScaler", "wheelScalerActive", "wheelThreeDScaleGeom",
        "wheelTwoDScaleGeom"
    };
    for (const char* name : names) {
        // The checks below do not print the name themselves, so the trace is what tells which
        // entry failed.
        SCOPED_TRACE(name);
        // The lookup goes by the exact name, capitals and digits included, so "bell1Material",
        // "bell2Material" and "bellMaterial" are three separate entries and each needs its own
        // definition.
        SoNode* node = SoNode::getByName(name);
        // The node is used right below, so a name without a definition has to end the test here.
        // Names after it in the list are then not looked at, and several undefined names show up
        // one run at a time.
        ASSERT_NE(node, nullptr);
        const std::string n = name;
        auto endsWith = [&n](const std::string& end) {
            // The length is compared first because the subtraction is unsigned and would wrap
            // round for a name shorter than the ending. For "strutMaterial" it gives 13 - 8 = 5,
            // and the last eight letters are compared from there.
            return n.size() > end.size() && n.compare(n.size() - end.size(), end.size(), end) == 0;
        };
        // isOfType accepts derived classes too, so a Separator passes as a group, and an empty
        // group passes as well. Materials and appearance kits do not derive from SoGroup, so they
        // need branches of their own ahead of the general one. A name such as
        // "bell1LengthTranslatorActive" matches neither ending and falls through to the group
        // check.
        if (endsWith("Material"))
            EXPECT_TRUE(node->isOfType(SoMaterial::getClassTypeId()));
        else if (endsWith("Appearance"))
            EXPECT_TRUE(node->isOfType(SoAppearanceKit::getClassTypeId()));
        else
            EXPECT_TRUE(node->isOfType(SoGroup::getClassTypeId()));
    }
}

} // namespace
