#pragma once
// New elements as the creation tools (and the association's rebuild, and programmatic
// creation) make them: added to the document, numbered from the document's name counter
// of their kind, given their three texts, and sized to them.
#include <QString>

#include "model/new_object.h"
#include "platform/geometry.h"

class CDrawCif;
class CDrawContrainte;
class CDrawEntite;
class CDrawHeritage;
class CDrawRegle;
class CDrawObj;
class CDrawRelation;
class CZizarirDoc;
class ViewContext;

// Base names the tools pass.
inline const QString BASE_NAME_ENTITE = QStringLiteral("Entité");
inline const QString BASE_NAME_RELATION = QStringLiteral("Asso");
inline const QString BASE_NAME_HERITAGE = QStringLiteral("Heritage");
inline const QString BASE_NAME_REGLE = QStringLiteral("Règle");
inline const QString BASE_NAME_CIF = QStringLiteral("Cif");
inline const QString BASE_NAME_CONTRAINTE = QStringLiteral("Contrainte");

// A new entity at `r` and a new association centred on `point`, added and completed as the
// entity and association tools do ("Entité N", "Asso N").
CDrawEntite* AddNewEntite(CZizarirDoc& doc, ViewContext* view, const CRect& r);
CDrawRelation* AddNewRelation(CZizarirDoc& doc, ViewContext* view, CPoint point);
// A new inheritance node and a new rule at `point`, added and completed as their tools do
// ("Heritage N", "Règle N").
CDrawHeritage* AddNewHeritage(CZizarirDoc& doc, ViewContext* view, CPoint point);
CDrawRegle* AddNewRegle(CZizarirDoc& doc, ViewContext* view, CPoint point);

// A new CIF and a new constraint centred on `point`, added and completed as their tools do
// ("Cif N", "Contrainte N").
CDrawCif* AddNewCif(CZizarirDoc& doc, ViewContext* view, CPoint point);
CDrawContrainte* AddNewContrainte(CZizarirDoc& doc, ViewContext* view, CPoint point);
