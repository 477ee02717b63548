#pragma once
// A document with the default settings and one window, illustrations made as their tools
// make them, model files written and read, and records of older file versions.
#include "support/byte_difference.h"
#include <gtest/gtest.h>

#include <QtEndian>

#include "common/constants.h"
#include "model/draw_texte.h"
#include "platform/archive.h"
#include "shapes/draw_crayon.h"
#include "shapes/draw_ellipse.h"
#include "shapes/draw_image.h"
#include "shapes/draw_prof.h"
#include "shapes/draw_rectangle.h"
#include "shapes/draw_titre.h"
#include "shapes/new_illustrations.h"
#include "support/element_stream.h"
#include "support/fake_services.h"
#include "support/measuring_view.h"

// A document wired to fakes, with a measuring window attached.
struct IllustrationDocument {
    FakeGenerationLauncher launcher;
    FakeUserPrompt prompt;
    MeasuringView view;
    CZizarirDoc doc;

    IllustrationDocument()
        : doc(Services(this))
    {
        doc.ResetSettings();
        doc.AttachView(&view);
    }
    ~IllustrationDocument() { doc.DetachView(&view); }

    template <typename T>
    T* Add(int kind, CPoint point)
    {
        return dynamic_cast<T*>(AddNewIllustration(doc, &view, kind, point));
    }

    // A new element dragged from `from` to `to` and released, as the tool does it.
    template <typename T>
    T* Drawn(int kind, CPoint from, CPoint to)
    {
        T* e = Add<T>(kind, from);
        DragNewIllustration(e, &view, to);
        EndNewIllustration(e, &view);
        return e;
    }

    // A pencil stroke drawn through `points` and released.
    CDrawCrayon* Stroke(std::initializer_list<CPoint> points)
    {
        auto* stroke = Add<CDrawCrayon>(DrawType::Crayon, *points.begin());
        for (const CPoint& p : points)
            DragNewIllustration(stroke, &view, p);
        EXPECT_TRUE(EndNewIllustration(stroke, &view));
        return stroke;
    }

private:
    static DocumentServices Services(IllustrationDocument* self)
    {
        DocumentServices s;
        s.generation = &self->launcher;
        s.prompt = &self->prompt;
        return s;
    }
};

inline QString TitleOf(const CDrawObj* e)
{
    return e && e->m_pTitre && !e->m_pTitre->lstLignes.isEmpty() ? e->m_pTitre->lstLignes.first() : QString();
}

inline QByteArray LeInts(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (qint32 v : values) {
        char le[4];
        qToLittleEndian(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

inline QByteArray LeWord(quint16 v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); }

// A common element record as files of `version` store it (kind as a word before 7; no UML
// and MLD colours before 23, no second fills before 34, no view mask before 45).
inline QByteArray CommonRecord(int version, int kind, int id)
{
    QByteArray b = version < 7 ? LeWord(quint16(kind)) : LeInts({kind});
    const int flags = version >= 23 ? 6 : 2;
    for (int i = 0; i < flags; ++i)
        b += LeWord(0);
    const int pens = version >= 23 ? 3 : 1;
    for (int i = 0; i < pens; ++i)
        b += LeInts({6, 1, 1, 0}) + LeInts({0, 0xFFFFFF, 0});
    b += LeInts({id, 0, 0, 1, 1});
    if (version >= 2)
        b += LeInts({6});
    if (version >= 34) {
        b += LeWord(0) + LeWord(0) + LeWord(0);
        for (int i = 0; i < 3; ++i)
            b += LeInts({0, 0xFFFFFF, 0});
    }
    if (version >= 45)
        b += LeInts({0});
    return b;
}
