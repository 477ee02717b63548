#pragma once
// The conceptual model built from the tables of a successful analysis: each table becomes
// an entity or an association, each foreign key a leg (or an association with two legs)
// whose cardinalities come from NOT NULL, UNIQUE and primary-key membership, some keys a
// CIF; the elements are laid out on a grid, and what the analysis could not use goes into
// a text block. Everything is added to the document beside what it already holds, then
// the document checks, arranges and regenerates the model once.
#include <QHash>
#include <QString>

#include "platform/geometry.h"

class CAnalyseurLDD;
class CDrawArc;
class CDrawObj;
class CZizarirDoc;
class RetroProgress;
class ViewContext;

// The creation operations the generation builds with. Points and rectangles are in model
// units. Each element is made as its creation tool makes it (named from the document's
// counters, with its three texts), its name made unique among the entities and
// associations; the refresh of the whole document is left to the end of the batch.
class McdBuilder {
public:
    McdBuilder(CZizarirDoc& doc, ViewContext* view) : m_doc(doc), m_view(view) {}
    virtual ~McdBuilder() = default;

    CZizarirDoc& Document() const { return m_doc; }
    ViewContext* View() const { return m_view; }

    // A text block over `r` whose title holds `text` (when not empty).
    virtual CDrawObj* CreateTitre(const CRect& r, const QString& text);
    // An entity over `r` named `name` (when not empty), the name made unique.
    virtual CDrawObj* CreateEntite(const CRect& r, const QString& name);
    // An association centred on `pt` named `name` (when not empty), the name made unique.
    virtual CDrawObj* CreateRelation(CPoint pt, const QString& name);
    // A CIF centred on `pt`, titled `name` when not empty.
    virtual CDrawObj* CreateCif(CPoint pt, const QString& name);
    // A leg from the entity `entity` to the association `relation`: the head node.
    virtual CDrawObj* CreateLien(CDrawObj* entity, CDrawObj* relation);
    // A CIF link from `cif` to an association or an entity; null for any other target.
    virtual CDrawObj* CreateLienCif(CDrawObj* cif, CDrawObj* target);

private:
    // Names the new element from its base name and the document's counter, gives it its
    // three texts (the title `text` when not empty, body and comment `bodyText`) and lays
    // it out.
    void Complete(CDrawObj* element, const QString& baseName, const QString& text, const QString& bodyText = {});
    CDrawArc* Link(CDrawObj* from, CDrawObj* to);

    CZizarirDoc& m_doc;
    ViewContext* m_view;
    // How many entities and associations bear each lower-cased name.
    QHash<QString, int> m_noms;
    bool m_bNoms = false;
};

// The header of the text block that keeps the untreated statements.
inline const QString RETRO_UNTREATED_HEADER =
    QStringLiteral("INSTRUCTIONS NON TRAITEES\r\n==========================\r\n");

// Builds the model of the tables `analyser` kept after Run returned 1. The analyser's
// records are classified and placed on the way; the document ends with one checkpoint
// that regenerates without taking an undo snapshot (the caller posts the snapshot).
void GenerateMcd(CAnalyseurLDD& analyser, McdBuilder& builder, RetroProgress* progress = nullptr);
