#ifndef ZEMBREL_BUTTON_STRIP_H
#define ZEMBREL_BUTTON_STRIP_H

// ButtonStrip: a row of 3D buttons in a render area of its own; the piece
// palette of the main window.
//
//   root                SoSeparator
//   +-- camera          SoOrthographicCamera, height 2, looking down -z at
//   |                   the middle of the row
//   +-- lightModel      SoLightModel BASE_COLOR, override: drawn unlit
//   +-- button 1        at x 0
//   +-- SoTranslation (2, 0, 0)
//   +-- button 2        at x 2
//   ...
//
// A button made from two looks gets a light (the toolkit draws a dragger's
// parts lit even under the strip's light model) and the strip's backing 2
// units behind each look ("buttonStripBacking", "buttonStripBackingActive"): the part
// of the button that takes the mouse when the look itself cannot be
// picked, as the palette's piece icons cannot.

#include <Inventor/draggers/SoDragger.h>

class Button;
class QWidget;
class SoBaseList;
class SoDirectionalLight;
class SoGroup;
class SoLightModel;
class SoNode;
class SoOrthographicCamera;
class SoQtRenderArea;
class SoSeparator;

class ButtonStrip {
  public:
    ButtonStrip(QWidget* parent, const char* name, SbBool buildInsideParent);
    ~ButtonStrip();

    ButtonStrip(const ButtonStrip&) = delete;
    ButtonStrip& operator=(const ButtonStrip&) = delete;

    // A Button showing `normalLook` while released and `pressedLook` while
    // pressed (either may be null); `callback` (may be null) runs with
    // `userData` when the button is pressed, after it has taken its
    // pressed look.
    void addButton(SoNode* normalLook, SoNode* pressedLook, SoDraggerCB* callback,
                   void* userData);
    // Adds a button made elsewhere (null is ignored).  A button whose
    // geometry has no extent is not added.
    void addButton(Button* button);

    SoQtRenderArea* getRenderArea() const { return renderArea; }
    SoSeparator* getSceneGraph() const { return root; }
    SoOrthographicCamera* getCamera() const { return camera; }
    int getNumButtons() const;
    Button* getButton(int i) const;

    // The strip's spacing: button i sits at x = i * spacing.
    static constexpr float spacing = 2.0f;
    // How far behind each look the backing lies.
    static constexpr float backingDepth = 2.0f;

  private:
    SoGroup* makeBacking(const char* resourceName);

    SoSeparator* root;               // referenced
    SoOrthographicCamera* camera;
    SoLightModel* lightModel;
    SoBaseList* buttons;             // references its entries
    SoGroup* backing;                // referenced, or null
    SoGroup* activeBacking;          // referenced, or null
    SoDirectionalLight* lookLight;   // referenced; first in every look
    SoQtRenderArea* renderArea;
};

#endif
