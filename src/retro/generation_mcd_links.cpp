// The attributes of the generated entities and associations, and the legs, CIFs and keys
// their foreign keys become.
#include "retro/generation_mcd.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/link_breaking.h"
#include "sql_rules/sql_types.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd_steps.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"

namespace mcd_generation {

namespace {

bool IsEntity(const CDrawObj* e) { return e && (e->GetType() & DrawType::Entite); }

void SetCardinalite(CDrawObj* head, int code, int relatif)
{
    CDrawTexte* body = head ? head->GetBodyText() : nullptr;
    if (!body)
        return;
    for (CUnParametre* p : body->lstParametres) {
        if (p && p->nGenre == PARAM_CARDINALITE) {
            p->nCardinalite = code;
            p->bIdentifiantRelatif = code == CARD_1_1 ? relatif : 0;
        }
    }
}

// SQLite declares a counter INTEGER PRIMARY KEY AUTOINCREMENT: INTEGER names every integer
// there, so the word AUTOINCREMENT is what makes the counter. Left in the complement, it
// would be written apart from the key, where SQLite refuses it.
void TakeAutoIncrementCounter(CUnParametre& p, const SqlQuotes& quotes)
{
    if (p.nFamille != TYPE_NUMERIQUE || p.nGenreNumerique != NUMERIQUE_ENTIER || p.strComplement.isEmpty())
        return;
    int count = 0;
    const QString rest = ReplaceSqlKeyword(p.strComplement, QStringLiteral("AUTOINCREMENT"), QStringLiteral(" "),
                                           quotes, SPAN_TOUS, &count);
    if (count == 0)
        return;
    p.nGenreNumerique = NUMERIQUE_COMPTEUR;
    p.strComplement = CollapseSqlBlanks(rest, quotes);
}

// The type that the columns referring to a column take, from the free text of its type: a
// counter's words go and a serial type gives its integer, so that a foreign key is not a
// second counter. The text itself when it names no counter.
QString PlainReferenceType(const QString& type)
{
    static const std::pair<QRegularExpression, QString> rules[] = {
        {QRegularExpression(QStringLiteral(R"(\b(?:BIGSERIAL|SERIAL8)\b)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("BIGINT")},
        {QRegularExpression(QStringLiteral(R"(\b(?:SMALLSERIAL|SERIAL2)\b)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("SMALLINT")},
        {QRegularExpression(QStringLiteral(R"(\bSERIAL4?\b)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("INTEGER")},
        {QRegularExpression(QStringLiteral(R"(\bCOUNTER\b(?:\s*\([^)]*\))?)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("INT")},
        {QRegularExpression(QStringLiteral(R"(\bGENERATED\b.*\bIDENTITY\b(?:\s*\([^)]*\))?)"),
                            QRegularExpression::CaseInsensitiveOption),
         QString()},
        {QRegularExpression(QStringLiteral(R"(\b(?:IDENTITY|AUTO_INCREMENT|AUTOINCREMENT)\b(?:\s*\([^)]*\))?)"),
                            QRegularExpression::CaseInsensitiveOption),
         QString()},
    };
    QString plain = type;
    for (const auto& [pattern, replacement] : rules)
        plain.replace(pattern, replacement);
    plain = plain.simplified();
    if (plain == type.simplified())
        return type;
    // A counter written as the whole type (Access): its references are integers.
    return plain.isEmpty() ? QStringLiteral("INT") : plain;
}

// Gives the columns that will refer to `p` the plain type of its own: a free type naming a
// counter gets the plain type after a "#" (the form that foreign keys take), and a number
// followed by UNSIGNED or ZEROFILL (which belong to its type, and which the referring
// columns must share) becomes a free type holding them.
void PlainReferenceTypeOf(CUnParametre& p, int sgbd, const SgbdPerso& profile)
{
    if (p.nFamille == TYPE_LIBRE) {
        if (p.strTypeLibre.contains(QLatin1Char('#')))
            return;
        const QString plain = PlainReferenceType(p.strTypeLibre);
        if (plain != p.strTypeLibre)
            p.strTypeLibre = p.strTypeLibre.trimmed() + QLatin1Char('#') + plain;
        return;
    }
    if (p.nFamille != TYPE_NUMERIQUE)
        return;
    static const QRegularExpression attributes(QStringLiteral(R"(^\s*((?:(?:UNSIGNED|SIGNED|ZEROFILL)\b\s*)+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = attributes.match(p.strComplement);
    if (!m.hasMatch() || !m.captured(1).contains(QStringLiteral("UNSIGNED"), Qt::CaseInsensitive))
        return;
    const QString words = m.captured(1).simplified().toUpper();
    const QString own = PlainReferenceType(GetSqlType(p, 0, sgbd, profile, QString(), QString()));
    const QString referring = GetSqlType(p, 1, sgbd, profile, QString(), QString());
    if (own.isEmpty() || referring.isEmpty())
        return;
    // A counter keeps its counting word in the complement, after the type.
    QString rest = p.strComplement.mid(m.capturedEnd(1)).trimmed();
    if (p.nGenreNumerique == NUMERIQUE_COMPTEUR) {
        const QString counter = GetSqlType(p, 0, sgbd, profile, QString(), QString());
        const QString word = counter.mid(counter.indexOf(own) + own.size()).trimmed();
        if (!word.isEmpty())
            rest = rest.isEmpty() ? word : word + QLatin1Char(' ') + rest;
    }
    p.nFamille = TYPE_LIBRE;
    p.strTypeLibre = own + QLatin1Char(' ') + words + QLatin1Char('#') + referring + QLatin1Char(' ') + words;
    p.strComplement = rest;
}

} // namespace

// A column unique on its own that also belongs to unique keys of several columns: its
// index label names those keys, and a column in named groups is unique only within
// them, so its own key gets a group name too ("Index_" + table + "_" + the number of its
// element among the table's unique ones, a name the keys of several columns never take).
// The same for the one column of a foreign key, whose leg carries the label.
QString Generation::WithOwnUniqueGroup(const QString& label, const CElementLDD& column, const CInstructionLDD& t) const
{
    return WithOwnUniqueGroup(label, column.strNom, column.lstIndex, t);
}

QString Generation::WithOwnUniqueGroup(const QString& label, const CContrainteLDD& key, const CInstructionLDD& t) const
{
    return key.lstColonnes.size() == 1 ? WithOwnUniqueGroup(label, key.lstColonnes.first(), key.lstIndex, t) : label;
}

QString Generation::WithOwnUniqueGroup(const QString& label, const QString& name, const std::vector<CRefIndexLDD>& refs,
                                       const CInstructionLDD& t) const
{
    if (label.isEmpty())
        return label;
    int u = 0;
    for (const auto& e : t.lstElements) {
        if (e->lstUniques.empty())
            continue;
        ++u;
        for (const auto& q : e->lstUniques) {
            if (q->lstColonnes.size() != 1 || q->lstColonnes.first() != name)
                continue;
            const QString own = QStringLiteral("Index_%1_%2").arg(m_numeros.value(&t)).arg(u);
            // Kept in the order of the keys: before the first key of several columns
            // that comes after it.
            int first = std::numeric_limits<int>::max();
            for (const CRefIndexLDD& ref : refs)
                first = std::min(first, TextToInt(ref.strIndex.section(QLatin1Char('_'), -1)));
            return u < first ? own + QStringLiteral(" | ") + label : label + QStringLiteral(" | ") + own;
        }
    }
    return label;
}

void Generation::FillAttributes(CInstructionLDD& t)
{
    CDrawObj* element = t.pObjet;
    if (!element)
        return;
    if (CDrawTexte* body = element->GetBodyText()) {
        DeleteParametreList(body->lstParametres);
        for (const auto& e : t.lstElements) {
            if (e->bRubrique != 1 || !e->IsColumn())
                continue;
            const CTypeLDD& c = e->parametre;
            auto* p = new CUnParametre(m_vierge);
            p->strNom = e->strNom;
            p->bIdentifiant = c.bIdentifiant;
            p->bNotNull = e->bNotNull;
            p->bUnique = (c.bUnique || e->bUnique) ? 1 : 0;
            p->strCommentaire = e->strCommentaire;
            p->strAutreIndex = WithOwnUniqueGroup(BuildIndexLabel(*e, t), *e, t);
            p->nPlaceCle = e->nPlaceCle;
            // The whole type, its time zone included: without it a script generated back
            // would lose it. A script gives no collation.
            CopyDataType(*p, c);
            p->strCollation = {};
            p->strComplement = c.strComplement;
            TakeAutoIncrementCounter(*p, m_a.guillemets);
            PlainReferenceTypeOf(*p, m_doc.m_settings.FormatSGBD, m_doc.m_sgbdPerso);
            body->lstParametres.append(p);
        }
    }
    if (CDrawTexte* comment = element->GetCommentText())
        comment->lstLignes = SplitLines(t.strCommentaire);
    RedoTextLayout(element, m_view);
}

void Generation::SetRole(CDrawObj* head, const CContrainteLDD& f)
{
    int derived = 0, own = 0;
    const QString role = f.GetRole(&derived, &own);
    if (!role.isEmpty())
        if (auto* arc = dynamic_cast<CDrawArc*>(head))
            arc->SetRole(role, 1, derived, own);
}

// Before the layout, what the legs pass will need beside the tables' elements: an
// association for each key between two entities (numbered over the whole generation), a
// CIF for each key whose leg a CIF targets.
void Generation::PlanKeys()
{
    int associations = 0;
    for (CInstructionLDD* t : m_tables) {
        if (!t->pObjet)
            continue;
        for (const auto& e : t->lstElements) {
            if (e->bRubrique != 1 || e->lstContraintes.empty())
                continue;
            for (const auto& fp : e->lstContraintes) {
                CContrainteLDD& f = *fp;
                if (f.strTableRef.isEmpty())
                    continue;
                for (int pi : m_byLowerName.value(ToLowerCase(f.strTableRef))) {
                    CInstructionLDD* p = m_tables[std::size_t(pi)];
                    if (!p->pObjet)
                        continue;
                    PlannedKey key{t, &f, p};
                    if (IsEntity(t->pObjet) && IsEntity(p->pObjet)) {
                        ++associations;
                        key.relation = m_b.CreateRelation(ElementCentre(t->pObjet),
                                                          QStringLiteral("Asso_%1").arg(associations));
                        if (!key.relation)
                            continue;
                        m_beside[t->pObjet].push_back(key.relation);
                        m_ownerOf.insert(key.relation, t->pObjet);
                    } else if (IsEntity(t->pObjet)) {
                    } else if (IsEntity(p->pObjet)) {
                        if (f.bCibleCif || f.bCibleCifUnique) {
                            key.cif = m_b.CreateCif(ElementCentre(t->pObjet), QString());
                            if (key.cif) {
                                m_below[t->pObjet].push_back(key.cif);
                                m_ownerOf.insert(key.cif, t->pObjet);
                            }
                        }
                    } else {
                        // Two associations: no leg can join them; the key went to the
                        // untreated statements.
                        continue;
                    }
                    m_keys.push_back(key);
                }
            }
        }
    }
}

// Step 11, before the layout: the legs are routed once everything stands where it stays.
void Generation::Links()
{
    std::size_t k = 0;
    for (CInstructionLDD* t : m_tables) {
        if (!t->pObjet) {
            Advance();
            continue;
        }
        for (; k < m_keys.size() && m_keys[k].t == t; ++k) {
            PlannedKey& key = m_keys[k];
            const CContrainteLDD& f = *key.f;
            CDrawObj* p = key.p->pObjet;
            if (key.relation) {
                CDrawObj* own = m_b.CreateLien(t->pObjet, key.relation);
                if (own)
                    SetCardinalite(own, f.nCardinaliteSource, f.bIdentifiant);
                CDrawObj* referenced = m_b.CreateLien(p, key.relation);
                if (referenced) {
                    SetCardinalite(referenced, f.nCardinaliteCible, 0);
                    SetRole(referenced, f);
                    if (f.nCardinaliteCible == CARD_0_N)
                        KeyDetails(referenced, f, *t, true);
                    else
                        TakeClauses(referenced, f);
                }
                key.own = own;
                key.referenced = referenced;
                // A nullable unique foreign key gives two (0,1) legs: the key must come
                // back to the table that held it, not to the one it refers to.
                if (f.nCardinaliteSource == CARD_0_1 && f.nCardinaliteCible == CARD_0_1)
                    KeepKeyOn(own, referenced);
            } else if (IsEntity(t->pObjet)) {
                if (CDrawObj* leg = m_b.CreateLien(t->pObjet, p)) {
                    SetCardinalite(leg, CARD_0_N, 0);
                    key.own = leg;
                }
            } else {
                CDrawObj* leg = m_b.CreateLien(p, t->pObjet);
                if (leg) {
                    SetCardinalite(leg, CARD_0_N, 0);
                    SetRole(leg, f);
                    KeyDetails(leg, f, *t, !f.bCibleCifUnique);
                    key.referenced = leg;
                }
                if (key.cif) {
                    m_b.CreateLienCif(key.cif, t->pObjet);
                    if (auto* link = dynamic_cast<CDrawArcCif*>(m_b.CreateLienCif(key.cif, p))) {
                        link->SetCible(1);
                        key.cifTarget = link;
                    }
                }
            }
        }
        RedoTextLayout(t->pObjet, m_view);
        Advance();
    }
}

// The bends of a leg from `entity` to `relation`; its label stands in the middle of its
// first segment outside the entity. To an association beside the entity, the leg runs
// straight across from the entity's side, whose height holds every association beside it
// (`offset` above or below the middle for the two legs of a reference to its own table).
// Any other leg drops from its own place along the entity's bottom, where its label has
// room apart from its neighbours' legs and labels, to the channel under the entity's row,
// follows it to the channel right of the column where the association stands, and that
// channel to the association's height: channels hold no element and no label, and each leg
// takes a lane of its own across them.
void Generation::Route(CDrawObj* leg, CDrawObj* entity, CDrawObj* relation, int offset)
{
    CInstructionLDD* own = m_tableOf.value(entity);
    CInstructionLDD* cell = m_tableOf.value(m_ownerOf.value(relation, relation));
    if (!own || !cell || own->nColonne < 0 || cell->nColonne < 0)
        return;
    const CPoint target = ElementCentre(relation);
    CRect box = BoundsOf(entity, m_view);
    if (auto* e = dynamic_cast<CDrawEntite*>(entity))
        box = e->m_rcEntite;
    box.NormalizeRect();
    // The first bend inside the entity: the leg shows from the entity's edge on.
    constexpr int kInside = 4;
    if (m_ownerOf.value(relation) == entity) {
        const int y = target.y + offset;
        if (y > box.top + kInside && y < box.bottom - kInside) {
            std::vector<CPoint> bends{CPoint(box.right - kInside, y)};
            if (offset != 0)
                bends.push_back(CPoint(BoundsOf(relation, m_view).left - kSelfLegsApart, y));
            AddBends(leg, bends);
            return;
        }
        const auto& beside = m_beside.value(entity);
        const int k = int(std::find(beside.begin(), beside.end(), relation) - beside.begin());
        AddBends(leg, {CPoint(m_besideLeft[std::size_t(own->nColonne)] - 70 - (k % 3) * 10, y)});
        return;
    }
    const int exit = m_exitsUsed[entity]++;
    const int x0 = ExitX(entity, box, exit);
    const int y = LaneY(own->nLigne);
    const int x = LaneX(cell->nColonne);
    // Alternate legs end their first segment at two depths: their labels stand in two rows.
    const auto& labels = m_exitLabels.value(entity);
    int tallest = 0;
    for (const CSize& size : labels)
        tallest = std::max(tallest, int(size.cy));
    const int depth = exit % 2 == 0 ? tallest / 2 + kLabelClearance : tallest * 3 / 2 + 2 * kLabelClearance;
    const int arrival = (m_arrivals[relation]++ % 5 - 2) * 6;
    std::vector<CPoint> bends{CPoint(x0, box.bottom + 2 * depth), CPoint(x0, y), CPoint(x, y), CPoint(x, target.y + arrival)};
    // From the entity's centre the leg drops straight without a first bend.
    if (x0 != ElementCentre(entity).x)
        bends.insert(bends.begin(), CPoint(x0, box.bottom - kInside));
    AddBends(leg, bends);
}

// The link from a CIF under its association to the entity it targets: down from the CIF,
// its label just under it, to the channel under the row, along it to the channel right of
// the entity's column, along that one to the channel under the entity's row, and up into
// the entity at a place of its own along its bottom.
void Generation::RouteToCifTarget(CDrawObj* link, CDrawObj* cif, CDrawObj* entity)
{
    CInstructionLDD* own = m_tableOf.value(entity);
    CInstructionLDD* cell = m_tableOf.value(m_ownerOf.value(cif));
    auto* target = dynamic_cast<CDrawEntite*>(entity);
    if (!own || !cell || !target || own->nColonne < 0 || cell->nColonne < 0)
        return;
    const CRect circle = BoundsOf(cif, m_view);
    CRect box = target->m_rcEntite;
    box.NormalizeRect();
    const int xc = circle.CenterPoint().x;
    const int x0 = ExitX(entity, box, m_exitsUsed[entity]++);
    const int yCif = LaneY(cell->nLigne);
    const int x = LaneX(own->nColonne);
    const int y = LaneY(own->nLigne);
    // Longer than the shortest segment a label takes.
    const int drop = std::max(int(LabelSize(link, m_view).cy) + 2 * kLabelClearance, 40);
    AddBends(link, {CPoint(xc, circle.bottom + drop), CPoint(xc, yCif), CPoint(x, yCif), CPoint(x, y), CPoint(x0, y),
                    CPoint(x0, box.bottom - 4)});
}

// Bend nodes chained after the head of a new leg, in order towards its tail.
void Generation::AddBends(CDrawObj* head, const std::vector<CPoint>& points)
{
    auto* a = dynamic_cast<CDrawArc*>(head);
    if (!a || !a->m_pSuivant)
        return;
    CDrawObj* tail = a->m_pSuivant;
    for (const CPoint& point : points) {
        CDrawArc* node = MakeLinkNode(&m_doc, a->m_nKind);
        m_doc.AddObject(node);
        node->rattach.nAncre = 0;
        node->rattach.pt = point;
        a->SetNext(node);
        node->SetPrevious(a);
        node->SetNext(tail);
        tail->SetPrevious(node);
        a = node;
    }
    for (CDrawObj* n = head; n; n = n->m_pSuivant)
        n->InvalidateCaches();
}

void Generation::KeepKeyOn(CDrawObj* own, CDrawObj* referenced)
{
    if (auto* arc = dynamic_cast<CDrawArc*>(referenced))
        arc->SetRecupCle(0);
    if (auto* arc = dynamic_cast<CDrawArc*>(own))
        arc->SetRecupCle(1);
}

// The key's ON DELETE / ON UPDATE clauses go with the leg of the table it refers to,
// whose key the referring table receives; whatever its cardinality, so that none is lost.
void Generation::TakeClauses(CDrawObj* leg, const CContrainteLDD& f)
{
    auto* arc = dynamic_cast<CDrawArc*>(leg);
    if (!arc)
        return;
    arc->complement = f.complement;
    if (f.complement.bOnDeleteCascade || f.complement.bOnUpdateCascade || f.complement.bAutre)
        m_bClauses = true;
}

void Generation::KeyDetails(CDrawObj* leg, const CContrainteLDD& f, const CInstructionLDD& t, bool indexName)
{
    auto* arc = dynamic_cast<CDrawArc*>(leg);
    if (!arc)
        return;
    TakeClauses(leg, f);
    if (indexName)
        arc->SetIndexName(WithOwnUniqueGroup(f.BuildIndexLabel(t), f, t));
    arc->SetPlaceCle(f.nPlaceCle);
}

} // namespace mcd_generation
