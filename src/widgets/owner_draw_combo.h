#pragma once
// A drop-down list whose items are drawings rather than words: the list rows and the
// closed field both call DrawItem with the item's data (its number).
#include <QComboBox>

class COwnerDrawCombo : public QComboBox {
    Q_OBJECT
public:
    explicit COwnerDrawCombo(QWidget* parent = nullptr);

    // Fills the list with `count` empty items whose data is 0 to count - 1.
    void FillItems(int count);

    // Draws the item of data `itemData` into `rect`; `selected` paints the highlight.
    void PaintItem(QPainter& painter, const QRect& rect, int itemData, bool selected) const;
    // The height of a list row.
    virtual int MeasureItem() const = 0;

protected:
    virtual void DrawItem(QPainter& painter, const QRect& rect, int itemData) const = 0;
    void paintEvent(QPaintEvent* event) override;
};
