#pragma once
// A picture in a dialog: paints its picture at its natural size from the control's top
// left corner, and nothing when it holds none.
#include <QWidget>

#include "common/gdi_image.h"

class CStaticPng : public QWidget {
    Q_OBJECT
public:
    explicit CStaticPng(QWidget* parent = nullptr);

    // The "PNG" resource `id`; its size, 0 by 0 (and a blank control) when there is none.
    QSize LoadPng(unsigned id);
    // A picture drawn by the program itself.
    QSize SetPicture(const QImage& image);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CGdiImage m_image;
};
