#pragma once
// A document of two entities and an association shown in a diagram view on the offscreen
// platform, with the view's pictures kept for review.
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <memory>

#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/gdi_qt.h"
#include "support/shared_dir.h"
#include "view/zizarir_view.h"

inline QRgb Rgb(COLORREF c) { return colorFromColorref(c).rgb(); }

// `v` shown at `size` as the active window of `doc`, and first displayed.
inline void ShowWindow(CZizarirDoc& doc, CZizarirView& v, QSize size = QSize(640, 420))
{
    v.resize(size);
    v.show();
    doc.AttachView(&v);
    doc.SetActiveView(&v);
    v.OnInitialUpdate();
}

// The first element of `doc` whose title reads `title` (elements do not outlive an undo: find
// them again after one).
inline CDrawObj* FindTitled(const CZizarirDoc& doc, const QString& title)
{
    for (CDrawObj* e : doc.m_objets)
        if (e->m_pTitre && e->m_pTitre->lstLignes.join(QLatin1Char('\n')) == title)
            return e;
    return nullptr;
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.ResetSettings();
        client = AddEntity(CRect(40, 40, 200, 160), QStringLiteral("Client"), QStringLiteral("id_client"));
        order = AddEntity(CRect(400, 40, 560, 160), QStringLiteral("Commande"), QStringLiteral("id_commande"));
        passes = new CDrawRelation(&doc, CPoint(300, 250));
        doc.AddObject(passes);
        AddTexts(passes, QStringLiteral("Passer"));
        view = OpenView();
    }
    void TearDown() override
    {
        for (auto& v : views)
            doc.DetachView(v.get());
        views.clear();
    }

    // A further window on the document, shown and first displayed.
    CZizarirView* OpenView(QSize size = QSize(640, 420))
    {
        auto v = std::make_unique<CZizarirView>(&doc);
        ShowWindow(doc, *v, size);
        QCoreApplication::processEvents();
        views.push_back(std::move(v));
        return views.back().get();
    }

    void AddTexts(CDrawObj* e, const QString& title)
    {
        e->m_pTitre = new CDrawTexte(&doc, title, e, TEXT_TITLE);
        e->m_pCorps = new CDrawTexte(&doc, QString(), e, TEXT_BODY);
        e->m_pCommentaire = new CDrawTexte(&doc, QString(), e, TEXT_COMMENT);
        for (CDrawTexte* t : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire})
            doc.AddObject(t);
    }

    CDrawEntite* AddEntity(const CRect& r, const QString& name, const QString& id)
    {
        auto* e = new CDrawEntite(&doc, r);
        doc.AddObject(e);
        AddTexts(e, name);
        auto* a = new CUnParametre;
        a->strNom = id;
        a->bIdentifiant = 1;
        e->m_pCorps->lstParametres.append(a);
        return e;
    }

    // What the window shows now; kept in the test output folder under `name`.
    QImage Grab(CZizarirView* v, const QString& name = QString())
    {
        const QImage image = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!name.isEmpty()) {
            QDir().mkpath(testsupport::outputDir());
            image.save(QDir(testsupport::outputDir()).filePath(name + QStringLiteral(".png")));
        }
        return image;
    }

    // The pixel of the window at a model point.
    static QRgb At(const QImage& image, CZizarirView* v, CPoint logical)
    {
        const CPoint p = v->LPtoDP(logical);
        return image.pixel(p.x, p.y) | 0xFF000000;
    }

    CZizarirDoc doc;
    std::vector<std::unique_ptr<CZizarirView>> views;
    CZizarirView* view = nullptr;
    CDrawEntite* client = nullptr;
    CDrawEntite* order = nullptr;
    CDrawRelation* passes = nullptr;
};
