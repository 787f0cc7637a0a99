/*
 * Searches the logo's scene graphs for nodes of given types and compares their fields with
 * expected values. The overlay is checked for its callback, camera, text and line set, and the
 * plain scene for its colour. Both scenes are held by a reference while they are searched.
 */
#include "Logo.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>

#include <gtest/gtest.h>

namespace {

template <class T>
T* find(SoNode* root)
{
    // With its default settings the search stops at the first match in traversal order. getPath()
    // is null if nothing matches, and otherwise its tail is the matched node.
    SoSearchAction search;
    search.setType(T::getClassTypeId());
    search.apply(root);
    return search.getPath() ? (T*)search.getPath()->getTail() : nullptr;
}

TEST(Logo, OverlaySceneHasCornerCallbackCameraTextAndDrawing)
{
    SoDB::init();
    SoSeparator* logo = Logo::makeOverlay(SbColor(1, 1, 1));
    ASSERT_NE(logo, nullptr);
    // A search's path references its nodes and drops them when the action ends, so without this
    // reference the first find() could delete the scene.
    logo->ref();
    ASSERT_GT(logo->getNumChildren(), 1);
    EXPECT_TRUE(logo->getChild(0)->isOfType(SoCallback::getClassTypeId()));

    SoOrthographicCamera* camera = find<SoOrthographicCamera>(logo);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->viewportMapping.getValue(), SoCamera::LEAVE_ALONE);
    EXPECT_FLOAT_EQ(camera->height.getValue(), 4);
    EXPECT_FLOAT_EQ(camera->nearDistance.getValue(), 0.5);
    EXPECT_FLOAT_EQ(camera->farDistance.getValue(), 1.5);

    SoText2* text = find<SoText2>(logo);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string[0], SbString("Open Inventor"));
    EXPECT_NE(find<SoLineSet>(logo), nullptr);
    logo->unref();

    SoSeparator* black = Logo::readScene(SbColor(0, 0, 0));
    black->ref();
    EXPECT_EQ(find<SoBaseColor>(black)->rgb[0], SbColor(0, 0, 0));
    black->unref();
}

} // namespace
