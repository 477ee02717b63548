// A small model drawn with its texts in the three presentations, measured with the
// installed fonts as the diagram view measures them: the pictures go to the test output
// folder for review, and a few pixels are checked.
#include "mcd_fixture.h"

#include "common/render_support.h"
#include "common/text_measurer.h"
#include "platform/gdi_qt.h"
#include "support/measuring_view.h"

namespace {

QRgb Rgb(COLORREF c) { return colorFromColorref(c).rgb(); }

// A row the generator hands over for the MLD presentation.
CUnParametre* MldRow(CPtrListParametre& list, const QString& text, const QString& type)
{
    auto* row = new CUnParametre;
    row->strNom = text;
    row->strTexteLigne = type;
    list.append(row);
    return row;
}

} // namespace

class PresentationsTest : public McdTest {
protected:
    void SetUp() override
    {
        McdTest::SetUp();
        doc.m_settings.HauteurTouteRubriqueEntite = 1;
        doc.AttachView(&qview);
        doc.SetActiveView(&qview);

        client = Entity(QStringLiteral("Client"), CRect(40, 40, 200, 160));
        AddAttribute(client, QStringLiteral("id_client"))->bIdentifiant = 1;
        AddAttribute(client, QStringLiteral("nom"));
        AddAttribute(client, QStringLiteral("mail"))->bUnique = 1;
        produit = Entity(QStringLiteral("Produit"), CRect(460, 40, 620, 160));
        AddAttribute(produit, QStringLiteral("référence"))->bIdentifiant = 1;
        AddAttribute(produit, QStringLiteral("libellé"));
        commande = Association(QStringLiteral("Commande"), CPoint(330, 100));
        commande->bTableCorrespondance = 1;
        AddAttribute(commande, QStringLiteral("quantité"));
        MldRow(commande->m_pCorps->lstAvantMld, QStringLiteral("#id_client"), QStringLiteral("INT"));
        MldRow(commande->m_pCorps->lstAvantMld, QStringLiteral("#référence"), QStringLiteral("VARCHAR(50)"));
        uml = AssociationClass(commande, CRect(280, 220, 310, 270));
        AddAttribute(uml, QStringLiteral("quantité"));
    }
    void TearDown() override { doc.DetachView(&qview); }

    // Lays the model out for the window's presentation and paints it as the view does.
    RenderCanvas& Paint(Shown presentation)
    {
        Show(qview, presentation);
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
        doc.RecalcObjects(&qview);
        for (CDrawObj* e : doc.m_objets)
            e->OnDisplayChanged(&qview, 0);
        canvas = std::make_unique<RenderCanvas>(QSize(680, 340));
        for (bool shadow : {true, false})
            for (CDrawObj* e : doc.m_objets)
                e->Draw(&qview, *canvas->dc, shadow);
        canvas->finish();
        return *canvas;
    }

    // Pixels of `area` that are neither of the two colours: the texts' ink.
    int Ink(const RenderCanvas& c, const CRect& area, COLORREF fill, COLORREF other) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (c.at(x, y) != Rgb(fill) && c.at(x, y) != Rgb(other))
                    ++count;
        return count;
    }

    QtMeasuringView qview;
    CDrawEntite* client = nullptr;
    CDrawEntite* produit = nullptr;
    CDrawRelation* commande = nullptr;
    CDrawEntiteUML* uml = nullptr;
    std::unique_ptr<RenderCanvas> canvas;
};

TEST_F(PresentationsTest, Mcd)
{
    const ModelSettings& s = doc.m_settings;
    RenderCanvas& c = Paint(Shown::MCD);
    c.save(QStringLiteral("model_mcd"));
    const CRect box = client->GetDrawnBox(&qview);
    const int band = box.top + s.HauteurTitreEntite;
    // The name in the title band, the attributes below it.
    EXPECT_GT(Ink(c, CRect(box.left + 2, box.top + 2, box.right - 2, band - 2), s.CouleurFondTitreEntite, 0xFFFFFF), 20);
    EXPECT_GT(Ink(c, CRect(box.left + 2, band + 2, box.right - 2, box.bottom - 2), s.CouleurFondCorpsEntite, 0xFFFFFF), 50);
    // The UML class is not drawn in the MCD.
    EXPECT_EQ(c.at(295, 245), 0xFFFFFFFF);
}

TEST_F(PresentationsTest, Uml)
{
    const ModelSettings& s = doc.m_settings;
    RenderCanvas& c = Paint(Shown::UML);
    c.save(QStringLiteral("model_uml"));
    const CRect box = uml->GetDrawnBox(&qview);
    EXPECT_EQ(c.at(box.left + 2, box.bottom - 3), Rgb(s.CouleurClasseUML));
    EXPECT_GT(Ink(c, CRect(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2), s.CouleurClasseUML,
                  s.CouleurOmbreRelation), 20);
    // The association itself draws nothing while its class shows it.
    const CRect diamond = commande->GetDiamondBox();
    EXPECT_GT(box.top, diamond.bottom);
}

TEST_F(PresentationsTest, MldShowsTheGeneratorsRows)
{
    const ModelSettings& s = doc.m_settings;
    RenderCanvas& c = Paint(Shown::MLD);
    c.save(QStringLiteral("model_mld"));
    const CRect table = commande->GetBox(&qview);
    // The association with a table of its own is a table holding the received keys.
    EXPECT_EQ(c.at(table.left + 2, table.bottom - 2), Rgb(s.CouleurTableMLD));
    EXPECT_GT(table.Width(), 2 * commande->nDemiLargeur);
    EXPECT_GT(Ink(c, CRect(table.left + 2, table.top + s.HauteurTitreEntite + 2, table.right - 2, table.bottom - 2),
                  s.CouleurTableMLD, s.CouleurContourEntite), 80);
}
