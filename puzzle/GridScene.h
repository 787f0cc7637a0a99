#ifndef PUZZLE_GRID_SCENE_H
#define PUZZLE_GRID_SCENE_H

// A grid shown in a render area: flat coloured squares seen through an
// orthographic camera, the clues beside the rows and above the columns in
// puzzle mode, and the mouse strokes that paint squares.
//
// Scene units: square (r, c) covers x from c to c + 1 and y from -(r + 1)
// to -r, so row 0 is at the top; the clue margin lies left of x = 0 and
// above y = 0.  The scene, top to bottom:
//
//   root                        SoSeparator
//   ├── eventCallback           SoEventCallback: buttons; motion during a stroke
//   ├── camera                  SoOrthographicCamera over grid and clue margin
//   ├── SoLightModel            BASE_COLOR
//   ├── SoSeparator
//   │   ├── SoPickStyle         UNPICKABLE
//   │   ├── squares             SoSeparator: per-face colours, four corners each
//   │   │   ├── SoMaterialBinding  PER_FACE
//   │   │   ├── squareColors       SoBaseColor, one colour per square
//   │   │   ├── squareCoords       SoCoordinate3, four points per square
//   │   │   └── SoFaceSet
//   │   ├── clues               SoSeparator (puzzle mode): a font, one
//   │   │                       SoText2 per run number
//   │   └── marks               SoSwitch: the squares marked for the author
//   ├── backdrop                SoSeparator: an invisible face behind it all,
//   │                           the only pickable shape
//   └── feedbackSwitch          SoSwitch: the stroke in progress, drawn over
//       └── SoSeparator             the squares in the stroke's colour
//           ├── feedbackColor       SoBaseColor
//           ├── squareCoords        (shared)
//           └── feedbackFaces       SoIndexedFaceSet
//
// Strokes: a press on a square starts one, dragging extends it (a straight
// row or column segment in puzzle mode, free hand in drawing mode) and the
// release applies it to the grid as one history group.

#include "Grid.h"
#include "SqState.h"

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>

#include <functional>
#include <vector>

class QWidget;
class SoCoordinate3;
class SoBaseColor;
class SoEventCallback;
class SoFaceSet;
class SoIndexedFaceSet;
class SoOrthographicCamera;
class SoPickedPoint;
class SoQtRenderArea;
class SoSeparator;
class SoSwitch;

class GridScene : public Grid::Display {
  public:
    // Square colours by state.
    static const SbColor colors[3];
    // The clues' colour and font.
    static const SbColor clueColor;
    static const char* const clueFont;
    static const float clueFontSize;
    // The colour of the squares marked for the author.
    static const SbColor markColor;
    // Pixels per square, and the extra room beside a clue margin.
    static constexpr int squarePixels = 20;
    static constexpr int marginPixels = 10;

    // Follows the grid from now on; the scene is built on first use.
    explicit GridScene(Grid* grid);
    ~GridScene() override;

    GridScene(const GridScene&) = delete;
    GridScene& operator=(const GridScene&) = delete;

    // The render area inside parent, created, sized and shown on the first
    // call; the widget that holds it on every call.
    QWidget* buildWidget(QWidget* parent);
    SoQtRenderArea* getRenderArea() const { return renderArea; }

    // The root of the scene (built on the first call).
    SoSeparator* getSceneGraph();

    // The render area's size in pixels: 20 per square and per clue number,
    // and 10 more beside a clue margin.
    SbVec2s getSize() const;
    int getMaxRowSpecs() const { return maxRowSpecs; }
    int getMaxColSpecs() const { return maxColSpecs; }

    // The square index under a picked point, or -1.
    int pickSquare(const SoPickedPoint* point) const;

    // The stroke: started on a square with the state it paints, extended
    // over squares (a negative square is passed over), ended by applying
    // it to the grid.
    void beginInteraction(int square, SqState state);
    void continueInteraction(int square);
    void endInteraction();
    bool isInteracting() const { return interacting; }

    // The squares a stroke in progress would paint, in the order it would.
    std::vector<int> getStrokeSquares() const;

    // What the scene shows: a square's colour, the squares the stroke
    // feedback covers (in order), whether the feedback shows, and the
    // squares the marks cover.
    SbColor getSquareColor(int square) const;
    std::vector<int> getFeedbackSquares() const;
    bool isFeedbackShown() const;
    std::vector<int> getShownMarks() const;

    // Squares marked for the author (row-major indices); they stay until
    // the next stroke or any other change of the grid.
    void setMarks(const std::vector<int>& squares);
    const std::vector<int>& getMarks() const { return marks; }
    void clearMarks();

    // Called after every stroke has been applied.
    void setStrokeCallback(std::function<void()> callback) { strokeEnded = std::move(callback); }

    // Grid::Display
    void squareChanged(int index, SqState state, bool grouped) override;
    void changesEnded() override;

  private:
    static void processButtonCB(void* data, SoEventCallback* node);
    static void processMotionCB(void* data, SoEventCallback* node);
    void processButton(SoEventCallback* node);
    void processMotion(SoEventCallback* node);

    void setSizes();
    void buildGraph();
    SoSeparator* buildGridGraph();
    SoSeparator* buildSpecGraph();
    SoSeparator* buildBackdrop();
    void initFeedback();
    void changeFeedback();
    void finishFeedback();
    void getChangeRange(int& r1, int& c1, int& r2, int& c2) const;
    void showMarks();

    Grid* grid;
    int maxRowSpecs, maxColSpecs;

    // Free-hand stroke bookkeeping: flags by square, and the squares in
    // the order they were touched.
    std::vector<char> touched;
    std::vector<int> touchedList;
    int numTouched;

    bool interacting;
    int interactionStart, interactionCurrent;
    SqState interactionState;

    std::vector<int> marks;
    std::function<void()> strokeEnded;

    QWidget* holder;
    SoQtRenderArea* renderArea;
    SoSeparator* root;
    SoOrthographicCamera* camera;
    SoEventCallback* eventCallback;
    SoBaseColor* squareColors;
    SoCoordinate3* squareCoords;
    SoSwitch* feedbackSwitch;
    SoBaseColor* feedbackColor;
    SoIndexedFaceSet* feedbackFaces;
    SoSwitch* marksSwitch;
    SoCoordinate3* markCoords;
    SoFaceSet* markFaces;

    // While a history group is applied: the square colours, written
    // directly and handed back once when the group ends.
    SbColor* colorValues;
};

#endif
