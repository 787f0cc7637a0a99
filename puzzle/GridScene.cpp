/*
 * Shows a grid as an Open Inventor scene and turns mouse strokes into square changes. In scene
 * units column c starts at x = c and row r at y = -r, with the clues left of and above the origin.
 * A button press starts a stroke, motion extends a preview of it, and the release writes it to the
 * grid as one history group. The grid reports the changed squares back through squareChanged() and
 * changesEnded(), which recolour the scene. The graph is built when first needed; later changes
 * update its nodes in place.
 */
#include "GridScene.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

// Indexed by SqState, so the order must follow that enum.
const SbColor GridScene::colors[3] = {
    SbColor(0.5f, 0.5f, 0.5f),  // UNKNOWN
    SbColor(0.9f, 0.9f, 0.2f),  // FILLED
    SbColor(0.1f, 0.1f, 0.4f),  // EMPTY
};
const SbColor GridScene::clueColor(0.6f, 0.6f, 0.4f);
// The bold face of Helvetica, as the font library names it (a name ending
// in "-Bold" finds only the regular face here).
const char* const GridScene::clueFont = "Helvetica:Bold";
const float GridScene::clueFontSize = 15.0f;
const SbColor GridScene::markColor(0.95f, 0.15f, 0.1f);

namespace {

// The three mouse buttons, counted left, middle, right.  The render area
// reports the middle one as BUTTON3 and the right one as BUTTON2.
int
buttonNumber(SoMouseButtonEvent::Button b)
{
    switch (b) {
    case SoMouseButtonEvent::BUTTON1:
        return 1;
    case SoMouseButtonEvent::BUTTON3:
        return 2;
    case SoMouseButtonEvent::BUTTON2:
        return 3;
    default:
        return 0;
    }
}

// Depths of the layers: squares and the stroke on them at 0, the marks
// just in front, the clues further, the backdrop behind everything.
constexpr float markDepth = 0.2f;
constexpr float clueDepth = 0.5f;
constexpr float backdropDepth = -1.0f;

// The render area of a grid.  The first frame a new GL window draws comes
// out at the size its drawable had before the window was laid out (the
// drawable takes its new size at the first buffer swap), and nothing else
// asks for a frame until something changes.  So the area draws once more
// right after its first frame in an exposed window.
class GridRenderArea : public SoQtRenderArea {
    typedef SoQtRenderArea inherited;

  public:
    explicit GridRenderArea(QWidget* parent) : inherited(parent, "gridArea", TRUE, TRUE, TRUE) {}

  protected:
    void actualRedraw() override
    {
        inherited::actualRedraw();
        // Frames drawn before the window is exposed do not use up the extra frame. The flag is
        // needed because each scheduled redraw comes through here again and would otherwise ask
        // for the next.
        if (!redrawnAfterFirstFrame && windowExposed()) {
            redrawnAfterFirstFrame = true;
            scheduleRedraw();
        }
    }

  private:
    bool windowExposed()
    {
        QWidget* gl = getGLWidget();
        QWindow* window = gl ? gl->window()->windowHandle() : nullptr;
        // The window handle is null until a native window exists; the widget's visibility decides
        // in that case.
        return window ? window->isExposed() : gl && gl->isVisible();
    }

    bool redrawnAfterFirstFrame = false;
};

}  // namespace

// Registers with the grid, which the destructor calls again, so the grid must outlive the scene.
// Node pointers stay null until the graph is built, and several methods below test them for that.
GridScene::GridScene(Grid* g)
    : grid(g), maxRowSpecs(0), maxColSpecs(0), numTouched(0), interacting(false),
      interactionStart(-1), interactionCurrent(-1), interactionState(UNKNOWN), holder(nullptr),
      renderArea(nullptr), root(nullptr), camera(nullptr), eventCallback(nullptr),
      squareColors(nullptr), squareCoords(nullptr), feedbackSwitch(nullptr), feedbackColor(nullptr),
      feedbackFaces(nullptr), marksSwitch(nullptr), markCoords(nullptr), markFaces(nullptr),
      colorValues(nullptr)
{
    setSizes();
    grid->setDisplay(this);
}

GridScene::~GridScene()
{
    // Detached first, so the grid cannot report changes to nodes that are going away. A colour
    // edit still open is then closed while root keeps the node alive.
    grid->setDisplay(nullptr);
    if (colorValues)
        squareColors->rgb.finishEditing();
    delete renderArea;
    if (root)
        root->unref();
}

// ---------------------------------------------------------------- sizes

void
GridScene::setSizes()
{
    // The clue margin is as many squares wide as the longest row clue has runs, and as high as the
    // longest column clue has. A drawing has no margin. Clues set on the grid later do not count
    // until this runs again.
    maxRowSpecs = maxColSpecs = 0;
    if (grid->getMode() != Grid::PUZZLE)
        return;
    for (int r = 0; r < grid->getNumRows(); r++)
        if (const Spec* s = grid->getRow(r)->getSpec())
            maxRowSpecs = std::max(maxRowSpecs, s->numRuns);
    for (int c = 0; c < grid->getNumCols(); c++)
        if (const Spec* s = grid->getCol(c)->getSpec())
            maxColSpecs = std::max(maxColSpecs, s->numRuns);
}

SbVec2s
GridScene::getSize() const
{
    // With 15 columns and row clues of up to 3 runs, the width is 18 squares plus the margin
    // pixels.
    int w =
        (grid->getNumCols() + maxRowSpecs) * squarePixels + (maxRowSpecs > 0 ? marginPixels : 0);
    int h =
        (grid->getNumRows() + maxColSpecs) * squarePixels + (maxColSpecs > 0 ? marginPixels : 0);
    return SbVec2s(static_cast<short>(w), static_cast<short>(h));
}

// ---------------------------------------------------------------- widget

// The render area sits in a holder of its exact size: the holder keeps
// the layout around it from giving the drawing surface any other.
QWidget*
GridScene::buildWidget(QWidget* parent)
{
    // Built once: later calls return the same holder and ignore their parent argument.
    if (!renderArea) {
        SbVec2s size = getSize();
        holder = new QWidget(parent);
        holder->setObjectName("gridHolder");
        holder->setFixedSize(size[0], size[1]);
        renderArea = new GridRenderArea(holder);
        renderArea->setSize(size);
        renderArea->setSceneGraph(getSceneGraph());
        renderArea->show();
    }
    return holder;
}

// ---------------------------------------------------------------- scene

SoSeparator*
GridScene::getSceneGraph()
{
    if (!root)
        buildGraph();
    return root;
}

void
GridScene::buildGraph()
{
    const float rows = static_cast<float>(grid->getNumRows());
    const float cols = static_cast<float>(grid->getNumCols());
    const float left = static_cast<float>(maxRowSpecs), top = static_cast<float>(maxColSpecs);

    root = new SoSeparator;
    // This reference keeps the graph alive for the node pointers held as members; the destructor
    // gives it back.
    root->ref();

    eventCallback = new SoEventCallback;
    // Only buttons are followed here; processButton() adds the motion callback for the length of a
    // stroke.
    eventCallback->addEventCallback(SoMouseButtonEvent::getClassTypeId(), processButtonCB, this);
    root->addChild(eventCallback);

    camera = new SoOrthographicCamera;
    // The view covers squares and clue margin exactly. For 10 rows, 15 columns, left = 3 and top =
    // 4, x runs from -3 to 15 and y from -10 to 4, so the centre is (6, -3), the height 14 and the
    // aspect ratio 18 / 14.
    camera->position.setValue((cols - left) / 2, (top - rows) / 2, 3);
    camera->height = rows + top;
    camera->aspectRatio = (cols + left) / (rows + top);
    camera->viewportMapping = SoCamera::LEAVE_ALONE;
    // From z = 3 these distances show depths from 2 down to -2; the depth of a new layer must lie
    // between them.
    camera->nearDistance = 1;
    camera->farDistance = 5;
    root->addChild(camera);

    SoLightModel* light = new SoLightModel;
    // Colours are drawn as given, without shading, so the scene needs no light.
    light->model = SoLightModel::BASE_COLOR;
    root->addChild(light);

    SoSeparator* shown = new SoSeparator;
    // The pick style ends with this separator: squares, clues and marks are passed over, while the
    // backdrop, added to root itself, can still be hit.
    SoPickStyle* unpickable = new SoPickStyle;
    unpickable->style = SoPickStyle::UNPICKABLE;
    shown->addChild(unpickable);
    shown->addChild(buildGridGraph());
    if (grid->getMode() == Grid::PUZZLE)
        shown->addChild(buildSpecGraph());
    marksSwitch = new SoSwitch;
    marksSwitch->whichChild = SO_SWITCH_NONE;
    SoSeparator* markGroup = new SoSeparator;
    SoBaseColor* markBase = new SoBaseColor;
    markBase->rgb = markColor;
    markCoords = new SoCoordinate3;
    markCoords->point.setNum(0);
    markFaces = new SoFaceSet;
    markFaces->numVertices.setNum(0);
    markGroup->addChild(markBase);
    markGroup->addChild(markCoords);
    markGroup->addChild(markFaces);
    marksSwitch->addChild(markGroup);
    shown->addChild(marksSwitch);
    root->addChild(shown);

    root->addChild(buildBackdrop());

    feedbackSwitch = new SoSwitch;
    feedbackSwitch->whichChild = SO_SWITCH_NONE;
    SoSeparator* feedback = new SoSeparator;
    // The faces change while a stroke goes on, so a render cache would be rebuilt again and again.
    feedback->renderCaching = SoSeparator::OFF;
    feedbackColor = new SoBaseColor;
    feedbackFaces = new SoIndexedFaceSet;
    feedbackFaces->coordIndex.setNum(0);
    feedback->addChild(feedbackColor);
    // The preview indexes the corners of the real squares, so buildGridGraph() must have created
    // squareCoords before this point.
    feedback->addChild(squareCoords);
    feedback->addChild(feedbackFaces);
    feedbackSwitch->addChild(feedback);
    root->addChild(feedbackSwitch);
}

// Four corners per square, with thin gaps between squares and wider ones
// after every fifth row and column.
SoSeparator*
GridScene::buildGridGraph()
{
    const int rows = grid->getNumRows(), cols = grid->getNumCols();
    SoSeparator* squares = new SoSeparator;
    SoMaterialBinding* binding = new SoMaterialBinding;
    // Colour i belongs to face i, and both are numbered r * cols + c. squareChanged() and
    // getSquareColor() rely on that numbering.
    binding->value = SoMaterialBinding::PER_FACE;
    squares->addChild(binding);

    squareColors = new SoBaseColor;
    squareColors->rgb.setNum(rows * cols);
    SbColor* rgb = squareColors->rgb.startEditing();
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++)
            rgb[r * cols + c] = colors[grid->getState(r, c)];
    squareColors->rgb.finishEditing();
    squares->addChild(squareColors);

    squareCoords = new SoCoordinate3;
    squareCoords->point.setNum(4 * rows * cols);
    SbVec3f* p = squareCoords->point.startEditing();
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            // A square ends short of the next one's start: column 3 spans 3 to 3.95, column 4
            // spans 4 to 4.9, and column 5 starts at 5. The first row and column are also set in
            // by 0.05 from the outer edge.
            float x0 = c == 0 ? 0.05f : static_cast<float>(c);
            float y0 = r == 0 ? -0.05f : static_cast<float>(-r);
            float x1 = c + 1 - (c % 5 == 4 ? 0.1f : 0.05f);
            float y1 = -(r + 1) + (r % 5 == 4 ? 0.1f : 0.05f);
            // Corners run top left, bottom left, bottom right, top right, which is
            // counter-clockwise for the camera. Corner k of a square is point 4 * square + k, as
            // changeFeedback() expects.
            SbVec3f* q = p + 4 * (r * cols + c);
            q[0].setValue(x0, y0, 0);
            q[1].setValue(x0, y1, 0);
            q[2].setValue(x1, y1, 0);
            q[3].setValue(x1, y0, 0);
        }
    squareCoords->point.finishEditing();
    squares->addChild(squareCoords);

    SoFaceSet* faces = new SoFaceSet;
    faces->numVertices.setNum(rows * cols);
    int32_t* n = faces->numVertices.startEditing();
    std::fill(n, n + rows * cols, 4);
    faces->numVertices.finishEditing();
    squares->addChild(faces);
    return squares;
}

// The run numbers: above each column, the last run nearest the grid, and
// left of each row, the last run nearest the grid.
SoSeparator*
GridScene::buildSpecGraph()
{
    SoSeparator* clues = new SoSeparator;
    clues->renderCaching = SoSeparator::ON;
    SoBaseColor* color = new SoBaseColor;
    color->rgb = clueColor;
    clues->addChild(color);
    SoFont* font = new SoFont;
    font->name = clueFont;
    font->size = clueFontSize;
    clues->addChild(font);

    // Each number gets a separator of its own, because translations would otherwise add up from
    // one number to the next.
    auto number = [](SoSeparator* group, int value, float x, float y) {
        SoSeparator* sep = new SoSeparator;
        SoTranslation* at = new SoTranslation;
        at->translation.setValue(x, y, clueDepth);
        SoText2* text = new SoText2;
        text->string = std::to_string(value).c_str();
        text->justification = SoText2::CENTER;
        sep->addChild(at);
        sep->addChild(text);
        group->addChild(sep);
    };

    // A column clue of 3 runs is placed at y = 2.3, 1.3 and 0.3. Lines without a clue or without
    // runs add nothing.
    SoSeparator* colClues = new SoSeparator;
    for (int c = 0; c < grid->getNumCols(); c++)
        if (const Spec* s = grid->getCol(c)->getSpec())
            for (int k = 0; k < s->numRuns; k++)
                number(colClues, s->runs[k], c + 0.5f, s->numRuns - k - 1 + 0.3f);
    clues->addChild(colClues);

    // A row clue of 3 runs is placed at x = -2.5, -1.5 and -0.5, with y at 0.3 above the lower
    // edge of its row.
    SoSeparator* rowClues = new SoSeparator;
    for (int r = 0; r < grid->getNumRows(); r++)
        if (const Spec* s = grid->getRow(r)->getSpec())
            for (int l = 0; l < s->numRuns; l++)
                number(rowClues, s->runs[l], l - s->numRuns + 0.5f, -r - 0.7f);
    clues->addChild(rowClues);
    return clues;
}

// An invisible face over the grid and its clue margin: presses between
// squares pick it, and so the square up and to the left of the gap.
SoSeparator*
GridScene::buildBackdrop()
{
    const float rows = static_cast<float>(grid->getNumRows());
    const float cols = static_cast<float>(grid->getNumCols());
    const float left = static_cast<float>(maxRowSpecs), top = static_cast<float>(maxColSpecs);
    SoSeparator* backdrop = new SoSeparator;
    SoDrawStyle* invisible = new SoDrawStyle;
    // The invisible style stops drawing only; the face can still be picked.
    invisible->style = SoDrawStyle::INVISIBLE;
    backdrop->addChild(invisible);
    // The face takes in the clue margin too, but points there have a negative column or row, which
    // pickSquare() turns down.
    SoCoordinate3* corners = new SoCoordinate3;
    corners->point.set1Value(0, SbVec3f(-left, top, backdropDepth));
    corners->point.set1Value(1, SbVec3f(-left, -rows, backdropDepth));
    corners->point.set1Value(2, SbVec3f(cols, -rows, backdropDepth));
    corners->point.set1Value(3, SbVec3f(cols, top, backdropDepth));
    backdrop->addChild(corners);
    SoFaceSet* face = new SoFaceSet;
    face->numVertices.setValue(4);
    backdrop->addChild(face);
    return backdrop;
}

// ---------------------------------------------------------------- picking

int
GridScene::pickSquare(const SoPickedPoint* point) const
{
    // Depth plays no part: the camera is orthographic and looks along z, so whatever is hit has
    // the x and y under the pointer. A point in a gap at (3.97, -2.5) gives column 3, row 2.
    if (!point)
        return -1;
    SbVec3f p = point->getPoint();
    // A plain cast would round -0.4 to 0 and take a press in the clue margin for the first column;
    // floor() gives -1.
    int c = static_cast<int>(std::floor(p[0]));
    int r = static_cast<int>(std::floor(-p[1]));
    if (c < 0 || c >= grid->getNumCols() || r < 0 || r >= grid->getNumRows())
        return -1;
    return r * grid->getNumCols() + c;
}

void
GridScene::processButtonCB(void* data, SoEventCallback* node)
{
    static_cast<GridScene*>(data)->processButton(node);
}

void
GridScene::processMotionCB(void* data, SoEventCallback* node)
{
    static_cast<GridScene*>(data)->processMotion(node);
}

void
GridScene::processButton(SoEventCallback* node)
{
    // The cast holds because this callback is registered for SoMouseButtonEvent alone.
    const SoMouseButtonEvent* event = static_cast<const SoMouseButtonEvent*>(node->getEvent());
    int button = buttonNumber(event->getButton());
    if (event->getState() == SoButtonEvent::DOWN) {
        // A second button pressed during a stroke leaves the stroke as it is.
        int square = interacting || button == 0 ? -1 : pickSquare(node->getPickedPoint());
        if (square >= 0) {
            SqState state = FILLED;
            if (button == 2)
                state = EMPTY;
            else if (button == 3)
                state = grid->getMode() == Grid::PUZZLE ? UNKNOWN : EMPTY;
            beginInteraction(square, state);
            // Until releaseEvents() the following events go to this node, so it gets both the
            // motion and the release that ends the stroke.
            node->grabEvents();
            node->addEventCallback(SoLocation2Event::getClassTypeId(), processMotionCB, this);
        }
    } else if (event->getState() == SoButtonEvent::UP && interacting) {
        endInteraction();
        node->releaseEvents();
        node->removeEventCallback(SoLocation2Event::getClassTypeId(), processMotionCB, this);
    }
    node->setHandled();
}

void
GridScene::processMotion(SoEventCallback* node)
{
    // Off the grid the square is -1, which continueInteraction() ignores, so the stroke keeps its
    // last valid end.
    continueInteraction(pickSquare(node->getPickedPoint()));
    node->setHandled();
}

// ---------------------------------------------------------------- stroke

void
GridScene::beginInteraction(int square, SqState state)
{
    // The order matters: changeFeedback() needs interacting set, or getStrokeSquares() returns
    // nothing, and it needs the squares set and the faces and flags reset by initFeedback().
    clearMarks();
    interacting = true;
    interactionState = state;
    interactionStart = interactionCurrent = square;
    initFeedback();
    changeFeedback();
}

void
GridScene::continueInteraction(int square)
{
    if (!interacting || square < 0 || square == interactionCurrent)
        return;
    interactionCurrent = square;
    changeFeedback();
}

void
GridScene::endInteraction()
{
    if (!interacting)
        return;
    // This must run while interacting is still true, since getStrokeSquares() is empty afterwards.
    // strokeEnded comes last, so it finds the grid changed and no stroke in progress.
    finishFeedback();
    interacting = false;
    if (strokeEnded)
        strokeEnded();
}

void
GridScene::initFeedback()
{
    // A stroke may be the first thing to need the graph; the feedback nodes are null before this
    // call.
    getSceneGraph();
    feedbackSwitch->whichChild = 0;
    feedbackColor->rgb = colors[interactionState];
    feedbackFaces->coordIndex.setNum(0);
    if (grid->getMode() == Grid::DRAWING) {
        // One flag per square lets changeFeedback() see at once whether the stroke has already
        // been there, without searching touchedList.
        touched.assign(grid->getNumSquares(), 0);
        touchedList.clear();
        numTouched = 0;
    }
}

// Narrows the stroke to a straight segment from its start, along the direction in which the
// pointer went further; a tie goes along the row. With 10 columns, start 23 and current 47 are (2,
// 3) and (4, 7): 2 rows against 4 columns, so the result is row 2, columns 3 to 7. The ends are
// swapped where needed so that r1 <= r2 and c1 <= c2.
void
GridScene::getChangeRange(int& r1, int& c1, int& r2, int& c2) const
{
    const int cols = grid->getNumCols();
    r1 = interactionStart / cols;
    c1 = interactionStart % cols;
    r2 = interactionCurrent / cols;
    c2 = interactionCurrent % cols;
    if (std::abs(r2 - r1) > std::abs(c2 - c1))
        c2 = c1;
    else
        r2 = r1;
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
}

// In a drawing these are the squares in the order the stroke met them. In a puzzle they are the
// straight segment, from top or left whichever way it was drawn. Outside a stroke the list is
// empty.
std::vector<int>
GridScene::getStrokeSquares() const
{
    if (!interacting)
        return {};
    if (grid->getMode() == Grid::DRAWING)
        return touchedList;
    std::vector<int> segment;
    int r1, c1, r2, c2;
    getChangeRange(r1, c1, r2, c2);
    for (int r = r1; r <= r2; r++)
        for (int c = c1; c <= c2; c++)
            segment.push_back(r * grid->getNumCols() + c);
    return segment;
}

void
GridScene::changeFeedback()
{
    auto addFace = [this](int square) {
        // A face takes five entries, four corners and an end mark: square 7 gives 28, 29, 30, 31
        // and SO_END_FACE_INDEX. setNum() precedes startEditing() because growing the field may
        // move its array.
        int n = feedbackFaces->coordIndex.getNum();
        feedbackFaces->coordIndex.setNum(n + 5);
        int32_t* index = feedbackFaces->coordIndex.startEditing();
        for (int k = 0; k < 4; k++)
            index[n + k] = 4 * square + k;
        index[n + 4] = SO_END_FACE_INDEX;
        feedbackFaces->coordIndex.finishEditing();
    };
    if (grid->getMode() == Grid::DRAWING) {
        int square = interactionCurrent;
        // A drawing stroke only grows, so a square crossed again adds no second face.
        if (touched[square])
            return;
        touched[square] = 1;
        touchedList.push_back(square);
        numTouched++;
        addFace(square);
    } else {
        // A puzzle segment can shrink, or swing between row and column, as the pointer moves, so
        // its faces are all replaced.
        feedbackFaces->coordIndex.setNum(0);
        for (int square : getStrokeSquares())
            addFace(square);
    }
}

void
GridScene::finishFeedback()
{
    const int cols = grid->getNumCols();
    std::vector<int> squares = getStrokeSquares();
    // One group holds the whole stroke, so a single undo() takes it back. endChange() leads to
    // changesEnded(), so the squares have their new colours before the preview is hidden.
    grid->beginChange();
    for (int square : squares)
        grid->change(square / cols, square % cols, interactionState);
    grid->endChange();
    feedbackFaces->coordIndex.setNum(0);
    feedbackSwitch->whichChild = SO_SWITCH_NONE;
}

SbColor
GridScene::getSquareColor(int square) const
{
    const int cols = grid->getNumCols();
    // Reads the colour in the scene if there is one; before the graph is built, the colour the
    // square's state would get.
    return squareColors ? squareColors->rgb[square]
                        : colors[grid->getState(square / cols, square % cols)];
}

std::vector<int>
GridScene::getFeedbackSquares() const
{
    std::vector<int> shown;
    if (!feedbackFaces)
        return shown;
    // Reverses changeFeedback(): the first of a face's five entries is 4 * square, so 28 gives
    // square 7.
    for (int i = 0; i + 4 < feedbackFaces->coordIndex.getNum(); i += 5)
        shown.push_back(feedbackFaces->coordIndex[i] / 4);
    return shown;
}

bool
GridScene::isFeedbackShown() const
{
    return feedbackSwitch && feedbackSwitch->whichChild.getValue() == 0;
}

std::vector<int>
GridScene::getShownMarks() const
{
    std::vector<int> shown;
    if (!marksSwitch || marksSwitch->whichChild.getValue() != 0)
        return shown;
    const int cols = grid->getNumCols();
    // Recovers each square from its mark's first corner: (3.28, -2.28) lies in column 3, row 2.
    // This works as long as showMarks() keeps that corner inside the square.
    for (int k = 0; k + 3 < markCoords->point.getNum(); k += 4) {
        SbVec3f p = markCoords->point[k];
        shown.push_back(static_cast<int>(std::floor(-p[1])) * cols +
                        static_cast<int>(std::floor(p[0])));
    }
    return shown;
}

// ---------------------------------------------------------------- marks

void
GridScene::setMarks(const std::vector<int>& squares)
{
    // Replaces the earlier marks. Squares outside the grid are dropped without notice; one listed
    // twice is drawn twice.
    marks.clear();
    for (int square : squares)
        if (square >= 0 && square < grid->getNumSquares())
            marks.push_back(square);
    showMarks();
}

void
GridScene::clearMarks()
{
    // changesEnded() comes here after each group, so with no marks this returns before showMarks()
    // could build the graph.
    if (marks.empty())
        return;
    marks.clear();
    showMarks();
}

// A small square in the middle of each marked square.
void
GridScene::showMarks()
{
    getSceneGraph();
    const int cols = grid->getNumCols();
    const int n = static_cast<int>(marks.size());
    markCoords->point.setNum(4 * n);
    SbVec3f* p = markCoords->point.startEditing();
    for (int k = 0; k < n; k++) {
        // A mark spans 0.28 to 0.67 of its square, centred on 0.475, the middle of a square that
        // is 0.95 wide. For square 23 with 10 columns, x is 3 and y is -2.
        float x = static_cast<float>(marks[k] % cols), y = static_cast<float>(-(marks[k] / cols));
        p[4 * k + 0].setValue(x + 0.28f, y - 0.28f, markDepth);
        p[4 * k + 1].setValue(x + 0.28f, y - 0.67f, markDepth);
        p[4 * k + 2].setValue(x + 0.67f, y - 0.67f, markDepth);
        p[4 * k + 3].setValue(x + 0.67f, y - 0.28f, markDepth);
    }
    markCoords->point.finishEditing();
    markFaces->numVertices.setNum(n);
    int32_t* v = markFaces->numVertices.startEditing();
    std::fill(v, v + n, 4);
    markFaces->numVertices.finishEditing();
    // Without marks the switch hides the group, so the empty face set is not drawn.
    marksSwitch->whichChild = n > 0 ? 0 : SO_SWITCH_NONE;
}

// ---------------------------------------------------------------- colours

void
GridScene::squareChanged(int index, SqState state, bool grouped)
{
    // Before the graph exists nothing needs recolouring: buildGridGraph() reads the current states
    // when it runs.
    if (!squareColors)
        return;
    // The first grouped change opens the colour array and leaves it open until changesEnded(), so
    // the scene is notified once per group instead of once per square.
    if (grouped) {
        if (!colorValues)
            colorValues = squareColors->rgb.startEditing();
        colorValues[index] = colors[state];
    } else {
        squareColors->rgb.set1Value(index, colors[state]);
    }
}

void
GridScene::changesEnded()
{
    // colorValues is null if the group changed no square. It must be reset after the edit is
    // finished, so that the next group opens a new one.
    if (colorValues) {
        squareColors->rgb.finishEditing();
        colorValues = nullptr;
    }
    // A finished group, an undo or a redo takes the marks away; ungrouped changes leave them.
    clearMarks();
}
