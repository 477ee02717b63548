#pragma once
// The label a person reads beside a field: a screen reader reads it as the field's name when
// the field has none of its own and no label names it as its buddy.
#include <QString>

class QWidget;

// The text of the label that stands for `field`, without its mnemonic and its colon:
// - the label whose buddy it is;
// - in a form, the label of its row;
// - in a grid, the nearest label before it on its row (with its column's, in a table headed
//   by labels on both sides), or else the nearest above it in its column;
// - in a row of controls, the nearest label before it; in a column, the label just above it;
// - else the title of a group box that holds only this field.
// Empty when there is none.
QString FieldLabel(const QWidget* field);
