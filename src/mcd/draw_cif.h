#pragma once
// The functional integrity constraint (CIF) of the conceptual model: a circle of the MCD
// labelled "CIF", joined by CIF links to one n-ary association whose legs all have a
// "many" maximum and to some of its entities; each entity link either leads to the target
// entity or comes from an emitter. The CIF is drawn in the MCD only. It refuses links that
// break its rules, loses its links when its association stops qualifying, and reports the
// defects left as warnings of the textual MLD.
#include <QString>

#include "mcd/draw_cercle.h"

class CDrawRelation;

class CDrawCif : public CDrawCercle {
public:
    // The empty CIF of the class factory, of file loading and of clones.
    CDrawCif();
    // A new CIF of the CIF tool centred on `point` (snapped to the grid when the document
    // snaps).
    CDrawCif(CZizarirDoc* doc, CPoint point);
    ~CDrawCif() override;

    // ---- Members ------------------------------------------------------------------------
    int nReserve1 = 1;
    int nReserve2 = 0;
    CListeCache cacheLiensEntites;       // links (chain heads) whose far end is an entity
    CListeCache cacheLiensAssociations;  // links whose far end is an association
    CListeCache cacheAssociations;       // the association of each such link
    CListeCache cacheLiens;              // every link of this CIF
    int bVerifiee = 0;                   // the validity below is computed
    int bValide = 0;
    QString strMessage;                  // the association is tied to no concerned entity
    int nLiensAssociations = 0;

    // ---- Records ------------------------------------------------------------------------
    // The common record, a reserved word, the centre, the radius, the label box and two
    // reserved ints (read from version 21 files on). A CIF read from a model file advances
    // the document's CIF counter.
    void Serialize(Archive& ar) override;

    // ---- Own operations -----------------------------------------------------------------
    // Computes bValide, strMessage and nLiensAssociations once between two cache drops.
    void CheckAssociation();
    void GetLiens(ObjectList& list);
    void GetLiensEntites(ObjectList& list);
    void GetLiensAssociations(ObjectList& list);
    void GetAssociations(ObjectList& list);
    // Whether an entity that a leg of `association` reaches has a link to this CIF.
    bool HasEntiteConcernee(CDrawRelation* association);
    // The CIF's warnings for the textual MLD; true when it recorded one.
    bool CheckCif(MldTableContent& content);

    // ---- Element interface --------------------------------------------------------------
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    int GetType() const override;
    QString GetName() override;
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;
    bool Validate(CDrawObj* other) override;
    void BuildParameters() override;
    void UpdateFromModel(ObjectList& toRemove) override;
    void InvalidateCaches() override;
    bool IsVisible(ViewContext* view) override;
    bool CheckMldTable(MldTableContent& content) override;

protected:
    int RadiusMargin() const override { return 6; }
    void CollectEnds(ObjectList& ends) override;
};
