#pragma once
// Where an archive stands in its stream (see Archive::Position), apart so that the users of
// marks need not see the whole archive.
#include <QtGlobal>

struct ArchiveMark {
    qsizetype offset = 0;
    quint32 nextIndex = 0;
    quint64 classes = 0; // a digest of the classes named so far, in their order
};
