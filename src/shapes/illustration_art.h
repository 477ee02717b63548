#pragma once
// The program's own pictures for the illustrations, drawn once on first use: the presenter
// at a lectern (100 × 100, pointing up to the left, or mirrored to the right) and the
// document page a sub-model thumbnail shows until it has a picture (196 × 223).
#include <QImage>

const QImage& PresenterPicture(bool pointingRight);
const QImage& ThumbnailPlaceholderPicture();
