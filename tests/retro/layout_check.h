#pragma once
// What a person sees wrong in the drawing of a generated model: a leg that runs through an
// entity, an association, a CIF or the block of untreated statements it does not join; a
// label of a leg (its cardinality, its role) under such a shape, over another label, or
// under another leg. Measured from the boxes, the segments and the labels' rectangles the
// program computes for `view`.
#include <QStringList>

class CZizarirDoc;
class ViewContext;

namespace retrotest {

struct LayoutFaults {
    int legs = 0;
    int crossings = 0;      // legs through a shape they do not join
    int hiddenLabels = 0;   // labels under a shape
    int labelOverlaps = 0;  // a label over another label
    int labelsUnderLegs = 0; // a label crossed by another leg
    bool outOfBounds = false; // a coordinate beyond what a model file holds
    QStringList examples;   // the first few, to read
    int Total() const { return crossings + hiddenLabels + labelOverlaps + labelsUnderLegs; }
    QString Text() const;
};

LayoutFaults CheckLayout(CZizarirDoc& doc, ViewContext& view);

// A picture of the model as `view` shows it, in the test output folder, for a person to
// look at.
void SaveLayoutPicture(CZizarirDoc& doc, ViewContext& view, const QString& name);

} // namespace retrotest
