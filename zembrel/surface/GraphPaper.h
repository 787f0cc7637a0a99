#ifndef ZEMBREL_GRAPH_PAPER_H
#define ZEMBREL_GRAPH_PAPER_H

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class SoFieldSensor;
class SoSensor;

// The ruled sheet on the table's floor: one flat quadrilateral between the
// four edges and a line at every whole unit of x and z, within the edges
// truncated towards zero.  The geometry is regenerated in place whenever a
// field changes.
//
// Catalog (public parts marked *):
//
//   this
//   |-- paperSeparator            SoSeparator
//   |   |-- paperHeightPlacer     SoTranslation
//   |   |-- paperAppearance *     SoAppearanceKit
//   |   |-- paperCoordinate3      SoCoordinate3
//   |   `-- paperFaceSet          SoFaceSet
//   `-- lineSeparator             SoSeparator
//       |-- lineHeightPlacer      SoTranslation
//       |-- lineAppearance *      SoAppearanceKit
//       |-- lineNormalBinding     SoNormalBinding
//       |-- lineNormal            SoNormal
//       |-- lineCoordinate3       SoCoordinate3
//       `-- lineLineSet           SoLineSet
class GraphPaper : public SoBaseKit {
    typedef SoBaseKit inherited;

    SO_KIT_HEADER(GraphPaper);

    SO_KIT_CATALOG_ENTRY_HEADER(paperSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(paperHeightPlacer);
    SO_KIT_CATALOG_ENTRY_HEADER(paperAppearance);
    SO_KIT_CATALOG_ENTRY_HEADER(paperCoordinate3);
    SO_KIT_CATALOG_ENTRY_HEADER(paperFaceSet);
    SO_KIT_CATALOG_ENTRY_HEADER(lineSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(lineHeightPlacer);
    SO_KIT_CATALOG_ENTRY_HEADER(lineAppearance);
    SO_KIT_CATALOG_ENTRY_HEADER(lineNormalBinding);
    SO_KIT_CATALOG_ENTRY_HEADER(lineNormal);
    SO_KIT_CATALOG_ENTRY_HEADER(lineCoordinate3);
    SO_KIT_CATALOG_ENTRY_HEADER(lineLineSet);

  public:
    SoSFFloat left;
    SoSFFloat right;
    SoSFFloat near;
    SoSFFloat far;
    SoSFFloat paperHeight;
    SoSFFloat lineHeight;

    // More lines than this in one direction are not drawn: a sheet that
    // wide is not something anyone reads, and the point list stays bounded.
    static const int maxLinesPerDirection = 4001;

    GraphPaper();

    static void initClass();

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;

    static void fieldSensorCB(void *paper, SoSensor *sensor);

  protected:
    virtual ~GraphPaper();
    virtual SbBool readInstance(SoInput *in, unsigned short flags) override;

    // The geometry follows from the six fields and the appearances come
    // from the resources, so a written paper holds its fields only.
    virtual void setDefaultOnNonWritingFields() override;

  private:
    void regenerate();

    SoFieldSensor *leftSensor;
    SoFieldSensor *rightSensor;
    SoFieldSensor *nearSensor;
    SoFieldSensor *farSensor;
    SoFieldSensor *paperHeightSensor;
    SoFieldSensor *lineHeightSensor;
};

#endif
