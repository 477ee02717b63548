#pragma once
// A document with one window that measures with fixed metrics, and fonts whose fixed
// metrics are easy to follow. At zoom 100 a font of height h is drawn (and measured) at
// h x 96 / 72 x 0.78 x 100 / 96, so:
//   titles  PoliceTitreEntite    -20 -> 21: 10 per character, 26 high;
//   rows    PoliceRubriqueEntite -16 -> 17: 8 per character (bold 9), 21 high;
//   types   PoliceTypeEntite     -10 -> 10: 5 per character (bold 6), 12 high;
//   script  PoliceScriptLDD      -14 -> 15: 7 per character, 18 high.
// Entities are sized to show every attribute unless a test says otherwise.
#include <gtest/gtest.h>

#include "platform/gdi_qt.h"
#include "support/text_owner_element.h"

inline void SetTestFont(LOGFONTW& font, int height)
{
    font = LOGFONTW();
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    setFaceName(font, u"Calibri");
}

class TextFixture : public ::testing::Test {
protected:
    TextFixture()
    {
        doc.AttachView(&view);
        ModelSettings& s = doc.m_settings;
        s.Reset();
        SetTestFont(s.PoliceTitreEntite, -20);
        SetTestFont(s.PoliceRubriqueEntite, -16);
        SetTestFont(s.PoliceTypeEntite, -10);
        SetTestFont(s.PoliceScriptLDD, -14);
        s.UtilisationGras = 0;
        s.HauteurTouteRubriqueEntite = 1;
        view.m_bAfficherType = 1;
    }
    ~TextFixture() override { doc.DetachView(&view); }

    // An entity whose body is clipped to a box of `height` x `width` and holds one row per
    // name (8 x 21 each for one-letter names), placed at (0, 0) from its top left.
    TextOwnerElement* ClippedEntity(const QStringList& names, int height, int width)
    {
        doc.m_settings.HauteurTouteRubriqueEntite = 0;
        TextOwnerElement* e = AddTextOwner(doc, DrawKind::Entite, QStringLiteral("E"));
        for (const QString& name : names)
            AddRecord(e->m_pCorps->lstParametres, name);
        e->PlaceText(TEXT_BODY, CPoint(0, 0), 0, 0);
        e->bodyHeight = height;
        e->bodyWidth = width;
        return e;
    }

    MeasuringView view;
    CZizarirDoc doc;
};
