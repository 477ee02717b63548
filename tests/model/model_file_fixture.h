#pragma once
// Shared by the model-file and lifecycle tests: a model holding something of everything the
// file stores, a readable summary of a document, and a writer of hand-made file bytes.
#include "support/byte_difference.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include "common/constants.h"
#include "model/draw_texte.h"
#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/class_registry.h"
#include "support/test_elements.h"

// A link segment: alone (no previous, no next) it goes when a model is read, unless its
// value is 1 (then it refuses to go).
class TestSegment : public TestElement {
public:
    TestSegment() = default;
    TestSegment(CZizarirDoc* doc) : TestElement(doc, DrawKind::Arc) {}

    bool IsSingleSegment() override { return !m_pPrecedent && !m_pSuivant; }
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override
    {
        if (!other)
            return value != 1 && IsSingleSegment();
        return TestElement::MustBeRemovedWith(view, origin, other);
    }
};

inline void RegisterModelFileTestClasses()
{
    RegisterTestElements();
    RegisterSerialClass<TestSegment>("CTestSegment");
}

inline QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

inline CUnParametre* AddAttribute(CDrawTexte* body, const QString& name, int family)
{
    auto* p = new CUnParametre;
    p->strNom = name;
    p->strNomLogique = name.toUpper();
    p->nFamille = family;
    p->strCommentaire = QStringLiteral("commentaire de ") + name;
    body->lstParametres.append(p);
    return p;
}

// A link segment with its three texts, as the link tools make them.
inline TestSegment* AddSegment(CZizarirDoc& doc)
{
    auto* s = new TestSegment(&doc);
    doc.AddObject(s);
    s->m_pTitre = new CDrawTexte(&doc, QString(), s, TEXT_TITLE);
    s->m_pCorps = new CDrawTexte(&doc, QString(), s, TEXT_BODY);
    s->m_pCommentaire = new CDrawTexte(&doc, QString(), s, TEXT_COMMENT);
    doc.AddObject(s->m_pTitre);
    doc.AddObject(s->m_pCorps);
    doc.AddObject(s->m_pCommentaire);
    return s;
}

// Two entities with attributes, an association, a link of two segments between them, three
// urbanisation views, the custom profile, free types, script complements and settings that
// differ from the defaults.
inline void FillRichModel(CZizarirDoc& doc)
{
    doc.ResetSettings();
    doc.m_nLargeur = 12000;
    doc.m_nHauteur = 9000;
    doc.m_nGrille = 20;
    doc.m_bAfficherGrille = 1;
    doc.m_bDemiGrille = 1;
    doc.m_crGrille = 0x123456;
    doc.m_crFondDocument = 0xEEEEEE;
    doc.m_strScriptRetro = QStringLiteral("CREATE TABLE client (id INT);");
    doc.m_settings.FormatSGBD = 3;
    doc.m_settings.NbCopiesSauvegarde = 2;
    ModelSettings::WriteFixedText(doc.m_settings.IdentifiantPersonnalise, QStringLiteral("Code_[Classe]"));

    TestElement* client = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"), CRect(10, 10, 110, 80));
    client->value = 7;
    AddAttribute(client->m_pCorps, QStringLiteral("numéro"), TYPE_NUMERIQUE)->bIdentifiant = 1;
    AddAttribute(client->m_pCorps, QStringLiteral("nom"), TYPE_TEXTE);
    client->m_pCommentaire->lstLignes = QStringList{QStringLiteral("Les clients"), QStringLiteral("« actifs »")};
    client->m_nMasqueVues = (1 << 1) | (1 << 4);
    TestElement* commande = AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Commande"), CRect(300, 10, 400, 80));
    AddAttribute(commande->m_pCorps, QStringLiteral("date"), TYPE_DATE);
    TestElement* passe = AddNamedElement(doc, DrawKind::Relation, QStringLiteral("passe"), CRect(150, 20, 250, 60));
    passe->m_pCorps->lstScript = QStringList{QStringLiteral("-- script")};
    passe->m_pCorps->nPositionScript = 3;

    TestSegment* first = AddSegment(doc);
    TestSegment* second = AddSegment(doc);
    first->SetOwner(client);
    second->SetOwner(passe);
    first->SetNext(second);
    second->SetPrevious(first);
    for (CDrawObj* e : doc.m_objets)
        e->m_liens.clear();
    for (CDrawObj* e : doc.m_objets)
        e->RegisterLinks(true);

    const struct { int number; const char16_t* name; } views[] = {{1, u"Ventes"}, {4, u""}, {7, u"Achats « bis »"}};
    for (const auto& v : views) {
        auto* view = new CUneVueUrbanisme;
        view->nNumero = v.number;
        view->strNom = QString::fromUtf16(v.name);
        doc.m_vuesUrbanisme.append(view);
    }
    doc.m_nVueMax = 7;
    doc.m_sgbdPerso.SetSlot(0, QStringLiteral("Mon SGBD"));
    doc.m_sgbdPerso.SetSlot(13, QStringLiteral("BIGINT"));
    doc.m_sgbdPerso.SetSlot(32, QStringLiteral("dernier"));
    doc.m_typesLibres.SetLeadingText(QStringLiteral("tête"));
    doc.m_typesLibres.SetEntry(1, QStringLiteral("UUID"));
    doc.m_typesLibres.SetEntry(50, QStringLiteral("fin"));
    for (int i = 0; i < ComplementsScript::kCount; ++i)
        doc.m_complementsScript.SetText(i, QStringLiteral("complément %1").arg(i));
}

inline int IdOf(const CDrawObj* e) { return e ? e->m_nId : 0; }

// One line per element (identifier, class, links, own data, texts and attributes), then
// the document's items.
inline QStringList Describe(const CZizarirDoc& doc)
{
    QStringList lines;
    for (const CDrawObj* e : doc.m_objets) {
        QString line = QStringLiteral("%1 kind=%2 owner=%3 prev=%4 next=%5 texts=%6,%7,%8 views=%9")
                           .arg(e->m_nId).arg(e->m_nKind).arg(IdOf(e->m_pProprietaire)).arg(IdOf(e->m_pPrecedent))
                           .arg(IdOf(e->m_pSuivant)).arg(IdOf(e->m_pTitre)).arg(IdOf(e->m_pCorps))
                           .arg(IdOf(e->m_pCommentaire)).arg(e->m_nMasqueVues);
        if (const auto* t = dynamic_cast<const TestElement*>(e))
            line += QStringLiteral(" value=%1 rect=%2,%3,%4,%5").arg(t->value).arg(t->rect.left).arg(t->rect.top).arg(t->rect.right).arg(t->rect.bottom);
        if (const auto* t = dynamic_cast<const CDrawTexte*>(e)) {
            line += QStringLiteral(" nature=%1 lines=%2 script=%3@%4").arg(t->nNature).arg(t->lstLignes.join(QLatin1Char('|')))
                        .arg(t->lstScript.join(QLatin1Char('|'))).arg(t->nPositionScript);
            for (const CUnParametre* p : t->lstParametres)
                line += QStringLiteral(" [%1/%2 f%3 id%4 %5]").arg(p->strNom, p->strNomLogique).arg(p->nFamille).arg(p->bIdentifiant).arg(p->strCommentaire);
        }
        lines.append(line);
    }
    for (const CUneVueUrbanisme* v : doc.m_vuesUrbanisme)
        lines.append(QStringLiteral("vue %1 %2").arg(v->nNumero).arg(v->strNom));
    lines.append(QStringLiteral("size=%1x%2 fond=%3 grille=%4/%5/%6/%7/%8 max=%9")
                     .arg(doc.m_nLargeur).arg(doc.m_nHauteur).arg(doc.m_crFondDocument, 0, 16).arg(doc.m_nGrille)
                     .arg(doc.m_bAfficherGrille).arg(doc.m_bMagnetisme).arg(doc.m_bDemiGrille).arg(doc.m_crGrille, 0, 16)
                     .arg(doc.m_nVueMax));
    lines.append(QStringLiteral("retro=") + doc.m_strScriptRetro);
    lines.append(QStringLiteral("perso=") + doc.m_sgbdPerso.StoredTexts().join(QLatin1Char('|')));
    lines.append(QStringLiteral("libres=") + doc.m_typesLibres.StoredTexts().join(QLatin1Char('|')));
    lines.append(QStringLiteral("complements=") + doc.m_complementsScript.StoredTexts().join(QLatin1Char('|')));
    return lines;
}

// Little-endian bytes of a hand-made file.
class FileBytes {
public:
    FileBytes& Int(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
        return *this;
    }
    FileBytes& Word(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_bytes.append(b, 2);
        return *this;
    }
    FileBytes& Byte(quint8 v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    FileBytes& Raw(const QByteArray& raw)
    {
        m_bytes.append(raw);
        return *this;
    }
    // A text in UTF-16 with the 0xFF 0xFFFE marker and a one-byte length.
    FileBytes& Text(const QString& text)
    {
        Byte(0xFF).Word(0xFFFE).Byte(quint8(text.size()));
        for (QChar c : text)
            Word(c.unicode());
        return *this;
    }
    // A first object of a class: new-class tag, schema 0, the class name.
    FileBytes& NewClass(const QByteArray& name)
    {
        Word(0xFFFF).Word(0).Word(quint16(name.size()));
        return Raw(name);
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

