#pragma once
// The column header of the program's lists: bold, left-aligned captions on a light grey
// band, each section framed by light grey lines, whatever the columns' own alignment.
#include <QHeaderView>

class CCtrlHeaderZizarir : public QHeaderView {
    Q_OBJECT
public:
    explicit CCtrlHeaderZizarir(QWidget* parent = nullptr);

    static constexpr QRgb kBand = qRgb(224, 224, 224);
    static constexpr QRgb kLines = qRgb(192, 192, 192);

    // Where a section's caption is written: inset from its left line, clipped just before its
    // right one. A caption wider than that is cut.
    static QRect CaptionRect(const QRect& section) { return section.adjusted(3, 1, -1, -2); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
