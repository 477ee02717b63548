#include "retro/generation_mcd.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

#include "common/font_helpers.h"
#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "mcd/draw_cercle.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/new_elements.h"
#include "mld/sql_types.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "shapes/draw_arc.h"
#include "shapes/draw_arc_cif.h"
#include "shapes/draw_titre.h"
#include "shapes/leg_items.h"
#include "shapes/link_breaking.h"
#include "shapes/link_creation.h"
#include "shapes/new_illustrations.h"

// ---- Creation operations ------------------------------------------------------------------
//
// The elements are made as the creation tools make them (constructor, name counter, three
// texts, fonts, layout), but a generation creates thousands of them: what the tools do for
// the whole document after each creation (dropping every cache, the model checks, the
// selection) is done once at the end of the generation instead, and the names are made
// unique against an index kept for the whole batch.

namespace {

void ReplaceTitle(CDrawObj* element, const QString& text)
{
    if (text.isEmpty() || !element || !element->m_pTitre)
        return;
    element->m_pTitre->lstLignes = SplitLines(text);
}

QString TitleOf(const CDrawObj* e) { return JoinLines(e->m_pTitre->lstLignes, false); }

bool IsNamed(const CDrawObj* e)
{
    const int type = e->GetType();
    return (type == DrawType::Entite || type == DrawType::Relation) && e->m_pTitre;
}

} // namespace

void McdBuilder::Complete(CDrawObj* element, const QString& baseName, const QString& text, const QString& bodyText)
{
    if (const int counter = NameCounterOf(element->m_nKind); counter >= 0)
        ++m_doc.m_compteurs[std::size_t(counter)];
    QString name = baseName;
    if (const int counter = NameCounterOf(element->m_nKind); counter >= 0)
        name += QLatin1Char(' ') + IntToText(m_doc.m_compteurs[std::size_t(counter)]);
    element->m_pTitre = new CDrawTexte(&m_doc, name, element, TEXT_TITLE);
    m_doc.AddObject(element->m_pTitre);
    element->m_pCorps = new CDrawTexte(&m_doc, bodyText, element, TEXT_BODY);
    m_doc.AddObject(element->m_pCorps);
    element->m_pCommentaire = new CDrawTexte(&m_doc, bodyText, element, TEXT_COMMENT);
    m_doc.AddObject(element->m_pCommentaire);
    element->ApplyDocumentFonts();
    element->RegisterLinks(true);
    for (CDrawObj* t : {static_cast<CDrawObj*>(element->m_pTitre), static_cast<CDrawObj*>(element->m_pCorps),
                        static_cast<CDrawObj*>(element->m_pCommentaire)})
        t->RegisterLinks(true);
    ReplaceTitle(element, text);
    if (IsNamed(element)) {
        if (!m_bNoms) {
            for (const CDrawObj* e : m_doc.m_objets)
                if (IsNamed(e) && e != element)
                    ++m_noms[ToLowerCase(TitleOf(e))];
            m_bNoms = true;
        }
        // "Client" becomes "Client_1", "Client_1" "Client_2", until no other has it.
        const QString original = TitleOf(element);
        QString unique = original;
        while (m_noms.value(ToLowerCase(unique)) > 0) {
            const qsizetype underscore = unique.lastIndexOf(QLatin1Char('_'));
            const int n = unique.size() > 2 && underscore >= 0 ? TextToInt(unique.mid(underscore + 1)) : 0;
            unique = n > 0 ? unique.left(underscore) + QLatin1Char('_') + IntToText(n + 1) : unique + QStringLiteral("_1");
        }
        if (unique != original)
            element->m_pTitre->lstLignes = SplitLines(unique);
        ++m_noms[ToLowerCase(unique)];
    }
    element->ResetTextLayout(m_view);
    element->OnDisplayChanged(m_view, 0);
    element->ResetTextLayout(m_view);
}

CDrawObj* McdBuilder::CreateTitre(const CRect& r, const QString& text)
{
    auto* block = new CDrawTitre(&m_doc, r);
    m_doc.AddObject(block);
    Complete(block, BASE_NAME_TITRE, text);
    return block;
}

CDrawObj* McdBuilder::CreateEntite(const CRect& r, const QString& name)
{
    auto* entity = new CDrawEntite(&m_doc, r);
    m_doc.AddObject(entity);
    Complete(entity, BASE_NAME_ENTITE, name);
    return entity;
}

CDrawObj* McdBuilder::CreateRelation(CPoint pt, const QString& name)
{
    auto* relation = new CDrawRelation(&m_doc, pt);
    m_doc.AddObject(relation);
    Complete(relation, BASE_NAME_RELATION, name);
    return relation;
}

CDrawObj* McdBuilder::CreateCif(CPoint pt, const QString& name)
{
    auto* cif = new CDrawCif(&m_doc, pt);
    m_doc.AddObject(cif);
    Complete(cif, BASE_NAME_CIF, name);
    return cif;
}

CDrawArc* McdBuilder::Link(CDrawObj* from, CDrawObj* to)
{
    if (!from || !to || from == to || !(LinkEndMask(from->m_nKind, true) & to->m_nKind) || !from->Validate(to)
        || !to->Validate(from))
        return nullptr;
    const LinkClassChoice choice = ChooseLinkClass(from->m_nKind, to->m_nKind);
    CDrawArc* nodes[2] = {};
    CDrawObj* owners[2] = {from, to};
    for (int i = 0; i < 2; ++i) {
        CDrawArc* node = MakeLinkNode(&m_doc, choice.kind);
        m_doc.AddObject(node);
        CDrawObj* owner = owners[i];
        // Each end leaves its element towards the other one's centre.
        const CPoint point = owners[1 - i]->GetCentre(m_view);
        node->rattach.pt = point;
        node->SetOwner(owner);
        node->rattach.nAncre = 1;
        owner->InitLinkAnchor(point, node->rattach);
        nodes[i] = node;
    }
    nodes[0]->SetNext(nodes[1]);
    nodes[1]->SetPrevious(nodes[0]);
    for (CDrawArc* n : nodes)
        n->RegisterLinks(true);
    for (CDrawObj* e : {static_cast<CDrawObj*>(nodes[0]), static_cast<CDrawObj*>(nodes[1]), from, to})
        e->InvalidateCaches();
    Complete(nodes[0], choice.baseName, QString(), choice.text);
    nodes[0]->BuildParameters();
    for (CDrawObj* e : {static_cast<CDrawObj*>(nodes[0]), static_cast<CDrawObj*>(nodes[1]), from, to})
        e->InvalidateCaches();
    return nodes[0];
}

CDrawObj* McdBuilder::CreateLien(CDrawObj* entity, CDrawObj* relation) { return Link(entity, relation); }

CDrawObj* McdBuilder::CreateLienCif(CDrawObj* cif, CDrawObj* target)
{
    if (!cif || !target || !(target->GetType() & (DrawType::Relation | DrawType::Entite)))
        return nullptr;
    return Link(cif, target);
}

// ---- Generation -----------------------------------------------------------------------------

namespace {

constexpr int kCell = 300;

// Elements holding foreign-key records (any record, as the classification counts them).
int ForeignKeyElementCount(const CInstructionLDD& t)
{
    int k = 0;
    for (const auto& e : t.lstElements)
        k += e->lstContraintes.empty() ? 0 : 1;
    return k;
}

bool IsEntity(const CDrawObj* e) { return e && (e->GetType() & DrawType::Entite); }

CPoint ElementCentre(CDrawObj* e)
{
    if (auto* entity = dynamic_cast<CDrawEntite*>(e))
        return entity->m_rcEntite.CenterPoint();
    if (auto* relation = dynamic_cast<CDrawRelation*>(e))
        return relation->ptCentre;
    return e ? e->GetCentre(nullptr) : CPoint();
}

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

void RedoTextLayout(CDrawObj* e, ViewContext* view)
{
    e->ResetTextLayout(view);
    e->OnDisplayChanged(view, 0);
    e->ResetTextLayout(view);
}

// The bounds of the elements already laid out, in square buckets of the drawing, so that
// a new element can be kept clear of them.
class Occupied {
public:
    void Add(const CRect& r)
    {
        const int index = int(m_rects.size());
        m_rects.push_back(r);
        ForBuckets(r, [&](qint64 key) {
            m_buckets[key].append(index);
            return false;
        });
    }

    bool Intersects(const CRect& r) const
    {
        return ForBuckets(r, [&](qint64 key) {
            const auto it = m_buckets.constFind(key);
            if (it == m_buckets.cend())
                return false;
            for (int i : *it) {
                const CRect& o = m_rects[std::size_t(i)];
                if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
                    return true;
            }
            return false;
        });
    }

private:
    static constexpr int kBucket = 256;

    static int BucketOf(int v) { return v >= 0 ? v / kBucket : -((-v + kBucket - 1) / kBucket); }

    // Calls `f` with the key of every bucket `r` touches, until it answers true.
    template <typename F>
    static bool ForBuckets(const CRect& r, F f)
    {
        for (int bx = BucketOf(r.left); bx <= BucketOf(r.right); ++bx)
            for (int by = BucketOf(r.top); by <= BucketOf(r.bottom); ++by)
                if (f((qint64(bx) << 32) ^ qint64(quint32(by))))
                    return true;
        return false;
    }

    std::vector<CRect> m_rects;
    QHash<qint64, QList<int>> m_buckets;
};

CRect BoundsOf(CDrawObj* e, ViewContext* view)
{
    CRect r = e->GetBoundsRect(view);
    r.NormalizeRect();
    return r;
}

// Moves a generated entity, association or CIF, its texts laid out again.
void MoveElement(CDrawObj* e, CSize offset, ViewContext* view)
{
    if (offset == CSize())
        return;
    if (auto* entity = dynamic_cast<CDrawEntite*>(e)) {
        entity->m_rcEntite.OffsetRect(offset.cx, offset.cy);
    } else if (auto* relation = dynamic_cast<CDrawRelation*>(e)) {
        relation->ptCentre.Offset(offset.cx, offset.cy);
    } else if (auto* circle = dynamic_cast<CDrawCercle*>(e)) {
        circle->ptCentre.Offset(offset.cx, offset.cy);
        circle->rcLibelle.OffsetRect(offset.cx, offset.cy);
    } else {
        return;
    }
    RedoTextLayout(e, view);
}

class Generation {
public:
    Generation(CAnalyseurLDD& a, McdBuilder& b, RetroProgress* progress)
        : m_a(a), m_b(b), m_doc(b.Document()), m_view(b.View()), m_progress(progress)
    {
    }

    void Run()
    {
        const int snap = m_doc.m_bMagnetisme;
        m_doc.m_bMagnetisme = 0;
        m_doc.m_bVerifierModele = 0;
        m_doc.m_bResetUML = 0;

        for (const auto& t : m_a.lstInstructions) {
            m_tables.push_back(t.get());
            m_numeros.insert(t.get(), int(m_tables.size()));
        }
        Classify();
        Walk();
        KeepLinksBetweenAssociationsUntreated();
        const int n = int(m_tables.size());
        while (m_width * m_width < n)
            ++m_width;
        UntreatedBlock();
        if (m_progress) {
            m_progress->SetTotal(3, 3 * qint64(n));
            m_progress->SetValue(3, 0);
            m_progress->SetLabel(3, QStringLiteral("Génération du MCD :"));
        }
        PlaceWalked();
        Spread();
        PlaceOthers();
        m_doc.m_bMagnetisme = snap;
        SnapToGrid();
        Align();
        KeepVisible();
        ClearOthers();
        Links();
        Finish();
    }

private:
    void Advance()
    {
        ++m_step;
        if (m_progress && (m_step % 64 == 0 || m_step == 3 * qint64(m_tables.size())))
            m_progress->SetValue(3, m_step);
    }

    // Step 2: which foreign keys identify, which tables are associations.
    void Classify()
    {
        // Tables that reference each name (exact), for the "referenced by another" test.
        QHash<QString, QSet<const CInstructionLDD*>> referencers;
        for (CInstructionLDD* t : m_tables)
            for (const auto& e : t->lstElements)
                for (const auto& f : e->lstContraintes)
                    referencers[f->strTableRef].insert(t);

        for (CInstructionLDD* t : m_tables) {
            bool ownId = false;
            for (const auto& e : t->lstElements)
                if (e->bRubrique == 1 && e->parametre.bIdentifiant)
                    ownId = true;
            const int k = ForeignKeyElementCount(*t);
            bool allInKey = true;
            int identifying = 0;
            int mandatory = 0;
            for (const auto& fe : t->lstElements) {
                for (const auto& f : fe->lstContraintes) {
                    if (f->strTableRef.isEmpty())
                        continue;
                    const int d = int(f->lstColonnes.size());
                    int g = 0, u = 0, nn = 0;
                    bool spansTables = false;
                    for (const QString& c : f->lstColonnes) {
                        bool listedByKey = false;
                        for (const auto& e : t->lstElements) {
                            bool inKey = false;
                            for (const auto& key : e->lstCles)
                                inKey = inKey || key->lstColonnes.contains(c);
                            if (inKey) {
                                ++g;
                                listedByKey = true;
                            }
                            bool inUnique = false;
                            for (const auto& un : e->lstUniques) {
                                if (un->lstColonnes.contains(c)) {
                                    inUnique = true;
                                    if (un->lstTablesRef.size() >= 2)
                                        spansTables = true;
                                }
                            }
                            if (inUnique)
                                ++u;
                            if (e->bRubrique == 0 && e->bNotNull == 1 && e->strNom == c)
                                ++nn;
                        }
                        if (!listedByKey)
                            allInKey = false;
                    }
                    f->nCardinaliteCible = CARD_0_N;
                    if (g == d) {
                        f->nCardinaliteSource = CARD_1_1;
                        f->bIdentifiant = 1;
                        ++identifying;
                    } else {
                        f->bIdentifiant = 0;
                        if (nn == d) {
                            f->nCardinaliteSource = CARD_1_1;
                            ++mandatory;
                        } else {
                            f->nCardinaliteSource = CARD_0_1;
                        }
                    }
                    if (u == d && !spansTables)
                        f->nCardinaliteCible = CARD_0_1;
                    if (g == d && !ownId)
                        f->nCardinaliteCible = CARD_0_1;
                }
            }
            const auto refs = referencers.constFind(t->strTable);
            const bool referenced = refs != referencers.cend()
                && (refs->size() > 1 || (refs->size() == 1 && !refs->contains(t)));

            bool entity = true;
            bool cifTest = false;
            if (!ownId) {
                if (k == 2)
                    entity = referenced;
                else if (k >= 3) {
                    if (!referenced && allInKey)
                        entity = false;
                    else
                        cifTest = true;
                }
            }
            if (cifTest) {
                entity = !(identifying + mandatory == k && mandatory == 1);
                if (!entity)
                    for (const auto& fe : t->lstElements)
                        for (const auto& f : fe->lstContraintes)
                            if (!f->strTableRef.isEmpty() && f->nCardinaliteSource == CARD_1_1 && !f->bIdentifiant)
                                f->bCibleCif = 1;
            }
            t->bEntite = entity ? 1 : 0;
        }
    }

    // Step 3: the order in which the tables are placed.
    void Walk()
    {
        const int n = int(m_tables.size());
        QHash<QString, QList<int>> referencing; // name -> tables referencing it, in list order
        QHash<QString, int> firstEntity;        // name -> first entity table of that name
        std::vector<int> fkElements(std::size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            CInstructionLDD* t = m_tables[std::size_t(i)];
            fkElements[std::size_t(i)] = ForeignKeyElementCount(*t);
            QSet<QString> seen;
            for (const auto& e : t->lstElements)
                for (const auto& f : e->lstContraintes)
                    if (!seen.contains(f->strTableRef)) {
                        seen.insert(f->strTableRef);
                        referencing[f->strTableRef].append(i);
                    }
            if (t->bEntite && !firstEntity.contains(t->strTable))
                firstEntity.insert(t->strTable, i);
        }

        std::vector<char> walked(std::size_t(n), 0);
        std::vector<int> order;
        int current = -1;
        auto append = [&](int i) {
            walked[std::size_t(i)] = 1;
            order.push_back(i);
            current = i;
        };
        for (;;) {
            if (current < 0) {
                int best = -1;
                for (int i = 0; i < n; ++i)
                    if (!walked[std::size_t(i)] && m_tables[std::size_t(i)]->bEntite
                        && (best < 0 || fkElements[std::size_t(i)] < fkElements[std::size_t(best)]))
                        best = i;
                if (best < 0)
                    break;
                append(best);
            }
            for (int sweep = 1; sweep <= 2; ++sweep) {
                for (;;) {
                    int next = -1;
                    const auto it = referencing.constFind(m_tables[std::size_t(current)]->strTable);
                    if (it != referencing.cend())
                        for (int i : *it)
                            if (!walked[std::size_t(i)] && i != current
                                && (sweep == 2 || m_tables[std::size_t(i)]->bEntite)) {
                                next = i;
                                break;
                            }
                    if (next < 0)
                        break;
                    append(next);
                }
                bool moved = false;
                for (const auto& e : m_tables[std::size_t(current)]->lstElements) {
                    for (const auto& f : e->lstContraintes) {
                        const auto it = firstEntity.constFind(f->strTableRef);
                        if (it == firstEntity.cend())
                            continue;
                        if (*it != current && !walked[std::size_t(*it)]) {
                            append(*it);
                            moved = true;
                            break;
                        }
                    }
                    if (moved)
                        break;
                }
                if (!moved && sweep == 2)
                    current = -1;
            }
        }

        // The walked tables go to the end of the list, in walk order.
        std::vector<CInstructionLDD*> reordered;
        for (int i = 0; i < n; ++i)
            if (!walked[std::size_t(i)])
                reordered.push_back(m_tables[std::size_t(i)]);
        for (int i : order) {
            m_tables[std::size_t(i)]->bPlace = 1;
            reordered.push_back(m_tables[std::size_t(i)]);
        }
        m_tables = reordered;
        std::vector<std::unique_ptr<CInstructionLDD>> owned;
        QHash<const CInstructionLDD*, std::size_t> at;
        for (std::size_t i = 0; i < m_a.lstInstructions.size(); ++i)
            at.insert(m_a.lstInstructions[i].get(), i);
        for (CInstructionLDD* t : m_tables)
            owned.push_back(std::move(m_a.lstInstructions[at.value(t)]));
        m_a.lstInstructions = std::move(owned);

        for (std::size_t i = 0; i < m_tables.size(); ++i)
            m_byLowerName[ToLowerCase(m_tables[i]->strTable)].append(int(i));
    }

    // A foreign key between two tables that both become associations cannot become a leg:
    // its text joins the untreated statements instead of being lost.
    void KeepLinksBetweenAssociationsUntreated()
    {
        for (CInstructionLDD* t : m_tables) {
            if (t->bEntite)
                continue;
            for (const auto& e : t->lstElements) {
                if (e->bRubrique != 1)
                    continue;
                bool untreated = false;
                for (const auto& f : e->lstContraintes) {
                    if (f->strTableRef.isEmpty())
                        continue;
                    for (int p : m_byLowerName.value(ToLowerCase(f->strTableRef)))
                        if (!m_tables[std::size_t(p)]->bEntite)
                            untreated = true;
                }
                if (untreated && !e->strTexte.trimmed().isEmpty()) {
                    if (!m_a.strNonTraite.isEmpty())
                        m_a.strNonTraite += QStringLiteral("\r\n");
                    m_a.strNonTraite += e->strTexte;
                }
            }
        }
    }

    // Step 5.
    void UntreatedBlock()
    {
        QString text = m_a.strNonTraite;
        text.remove(QStringLiteral("\r\n"));
        if (TrimSpaces(text).isEmpty())
            return;
        auto* block = dynamic_cast<CDrawTitre*>(
            m_b.CreateTitre(CRect(10, 10, 300, 200), RETRO_UNTREATED_HEADER + m_a.strNonTraite));
        if (!block)
            return;
        m_block = block;
        block->nAlignement = TA_LEFT;
        block->nAlignVertical = 0;
        block->m_bTraitDoc = 1;
        block->bEpaisseurDefaut = 1;
        block->bArrondiDefaut = 1;
        block->bOmbreDefaut = 1;
        block->bCouleurOmbreDefaut = 1;
        block->m_bFondDoc = 1;
        block->m_bCouleurDoc.fill(1);
        if (CDrawTexte* title = block->m_pTitre) {
            title->fbPolice.bDefaut = 0;
            AssignLogFont(title->fbPolice.lf, title->fbPolice.crTexte, m_doc.m_settings.PoliceRetro,
                          m_doc.m_settings.CouleurPoliceRetro);
        }
        RedoTextLayout(block, m_view);
    }

    CRect CellRect(int column, int row) const
    {
        const CPoint topLeft(column * kCell + 40, row * kCell + 20);
        return CRect(topLeft.x, topLeft.y, topLeft.x + m_doc.m_settings.LargeurMiniEntite,
                     topLeft.y + m_doc.m_settings.HauteurMiniEntite);
    }

    // Step 7, pass 1: the walked tables on the serpentine grid.
    void PlaceWalked()
    {
        int column = 0, row = 0;
        bool right = true;
        for (CInstructionLDD* t : m_tables) {
            if (!t->bPlace)
                continue;
            t->nColonne = column;
            t->nLigne = row;
            m_rows = std::max(m_rows, row);
            const CRect r = CellRect(column, row);
            if (t->bEntite)
                t->pObjet = m_b.CreateEntite(r, t->strTable);
            else
                t->pObjet = m_b.CreateRelation(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), t->strTable);
            FillAttributes(*t);
            if (right) {
                if (column + 1 >= m_width) {
                    ++row;
                    right = false;
                } else {
                    ++column;
                }
            } else {
                if (column - 1 < 0) {
                    ++row;
                    right = true;
                } else {
                    --column;
                }
            }
            Advance();
        }
    }

    // The grid's cells are 300 units apart, wider or higher where the elements of a column
    // or a row need it to leave room for an association between two neighbours, and the
    // grid starts to the right of the block of untreated statements. Each element is
    // centred in its cell's column and row.
    void Spread()
    {
        constexpr int kGapX = 160;
        constexpr int kGapY = 140;
        std::vector<int> widths(std::size_t(std::max(m_width, 1)), 0);
        std::vector<int> heights(std::size_t(m_rows + 1), 0);
        for (CInstructionLDD* t : m_tables) {
            if (!t->bPlace || !t->pObjet)
                continue;
            const CRect r = BoundsOf(t->pObjet, m_view);
            int& w = widths[std::size_t(t->nColonne)];
            int& h = heights[std::size_t(t->nLigne)];
            w = std::max(w, r.Width());
            h = std::max(h, r.Height());
        }
        int left = 40;
        if (m_block)
            left = std::max(left, BoundsOf(m_block, m_view).right + 40);
        std::vector<int> xs(widths.size()), ys(heights.size());
        for (std::size_t c = 0; c < widths.size(); ++c)
            xs[c] = (c == 0 ? left : xs[c - 1] + std::max(kCell, widths[c - 1] + kGapX));
        for (std::size_t r = 0; r < heights.size(); ++r)
            ys[r] = (r == 0 ? 20 : ys[r - 1] + std::max(kCell, heights[r - 1] + kGapY));
        for (CInstructionLDD* t : m_tables) {
            if (!t->bPlace || !t->pObjet)
                continue;
            const CRect r = BoundsOf(t->pObjet, m_view);
            // Where the element's bounds stand in its cell: left and top, or centred in a
            // column or row that a larger element widens.
            const int x = xs[std::size_t(t->nColonne)] + (widths[std::size_t(t->nColonne)] - r.Width()) / 2;
            const int y = ys[std::size_t(t->nLigne)] + (heights[std::size_t(t->nLigne)] - r.Height()) / 2;
            MoveElement(t->pObjet, CSize(x - r.left, y - r.top), m_view);
        }
    }

    // Keeps a new association or CIF clear of the elements laid out so far: when its
    // bounds (with a margin) meet one of them, it moves to the nearest free place around,
    // looked for on square rings of growing size, never left of or above the drawing's
    // corner. It then counts among the elements laid out.
    void Clear(CDrawObj* e)
    {
        if (!e)
            return;
        constexpr int kMargin = 10;
        constexpr int kStep = 20;
        constexpr int kRings = 40;
        CRect r = BoundsOf(e, m_view);
        auto freeAt = [&](CSize d) {
            CRect probe = r;
            probe.OffsetRect(d.cx, d.cy);
            if (probe.left < 5 || probe.top < 5)
                return false;
            probe.InflateRect(kMargin, kMargin);
            return !m_occupied.Intersects(probe);
        };
        if (!freeAt(CSize())) {
            bool found = false;
            for (int ring = 1; ring <= kRings && !found; ++ring) {
                std::vector<CSize> ringPoints;
                for (int i = -ring; i <= ring; ++i)
                    for (int j = -ring; j <= ring; ++j)
                        if (std::max(std::abs(i), std::abs(j)) == ring)
                            ringPoints.emplace_back(i * kStep, j * kStep);
                std::stable_sort(ringPoints.begin(), ringPoints.end(), [](CSize a, CSize b) {
                    return a.cx * a.cx + a.cy * a.cy < b.cx * b.cx + b.cy * b.cy;
                });
                for (CSize d : ringPoints) {
                    if (freeAt(d)) {
                        MoveElement(e, d, m_view);
                        r = BoundsOf(e, m_view);
                        found = true;
                        break;
                    }
                }
            }
        }
        m_occupied.Add(r);
    }

    // Before the links: what the grid holds, then the associations placed between their
    // tables kept clear of it.
    void ClearOthers()
    {
        if (m_block)
            m_occupied.Add(BoundsOf(m_block, m_view));
        for (CInstructionLDD* t : m_tables)
            if (t->bPlace && t->pObjet)
                m_occupied.Add(BoundsOf(t->pObjet, m_view));
        for (CInstructionLDD* t : m_tables)
            if (!t->bPlace && t->pObjet)
                Clear(t->pObjet);
    }

    // Step 7, pass 2: the associations the walk did not reach, between their tables.
    void PlaceOthers()
    {
        for (CInstructionLDD* t : m_tables) {
            if (t->bPlace)
                continue;
            QString a, b;
            for (const auto& e : t->lstElements)
                for (const auto& f : e->lstContraintes) {
                    if (f->strTableRef.isEmpty())
                        continue;
                    if (a.isNull())
                        a = f->strTableRef;
                    else
                        b = f->strTableRef;
                }
            CPoint pa(20, 20), pb(20, 20);
            for (CInstructionLDD* other : m_tables) {
                if (other == t || !other->pObjet)
                    continue;
                if (other->strTable == a)
                    pa = ElementCentre(other->pObjet);
                else if (!b.isNull() && other->strTable == b)
                    pb = ElementCentre(other->pObjet);
            }
            t->pObjet = m_b.CreateRelation(CPoint((pa.x + pb.x) / 2, (pa.y + pb.y) / 2), t->strTable);
            FillAttributes(*t);
            Advance();
        }
    }

    // A column unique on its own that also belongs to unique keys of several columns: its
    // index label names those keys, and a column in named groups is unique only within
    // them, so its own key gets a group name too ("Index_" + table + "_" + the number of its
    // element among the table's unique ones, a name the keys of several columns never take).
    // The same for the one column of a foreign key, whose leg carries the label.
    QString WithOwnUniqueGroup(const QString& label, const CElementLDD& column, const CInstructionLDD& t) const
    {
        return WithOwnUniqueGroup(label, column.strNom, column.lstIndex, t);
    }

    QString WithOwnUniqueGroup(const QString& label, const CContrainteLDD& key, const CInstructionLDD& t) const
    {
        return key.lstColonnes.size() == 1 ? WithOwnUniqueGroup(label, key.lstColonnes.first(), key.lstIndex, t) : label;
    }

    QString WithOwnUniqueGroup(const QString& label, const QString& name, const std::vector<CRefIndexLDD>& refs,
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

    void FillAttributes(CInstructionLDD& t)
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

    // Step 8.
    void SnapToGrid()
    {
        if (!m_doc.m_bMagnetisme)
            return;
        const int step = std::max(1, m_doc.GetGridStep());
        auto snap = [step](int v) {
            const int r = ((v % step) + step) % step;
            return r <= step / 2 ? v - r : v - r + step;
        };
        for (CInstructionLDD* t : m_tables) {
            if (auto* entity = dynamic_cast<CDrawEntite*>(t->pObjet)) {
                CRect& r = entity->m_rcEntite;
                r = CRect(snap(r.left), snap(r.top), snap(r.right), snap(r.bottom));
                RedoTextLayout(entity, m_view);
                // Rounding down may have made the box smaller than its minimum size, which
                // it has just grown back to: its far edges then go up to the next line.
                auto up = [step](int v) { return v + (step - ((v % step) + step) % step) % step; };
                r.right = up(r.right);
                r.bottom = up(r.bottom);
                RedoTextLayout(entity, m_view);
            } else if (auto* relation = dynamic_cast<CDrawRelation*>(t->pObjet)) {
                relation->ptCentre = CPoint(snap(relation->ptCentre.x), snap(relation->ptCentre.y));
                RedoTextLayout(relation, m_view);
            }
        }
    }

    // Step 9: each column on its first element's horizontal centre, each row on its first
    // element's vertical centre.
    void Align()
    {
        auto alignOn = [&](bool columns, int index) {
            bool first = true;
            int reference = 0;
            QSet<CDrawObj*> done;
            for (CInstructionLDD* t : m_tables) {
                if (!t->pObjet || (columns ? t->nColonne : t->nLigne) != index || done.contains(t->pObjet))
                    continue;
                done.insert(t->pObjet);
                const CPoint c = ElementCentre(t->pObjet);
                const int v = columns ? c.x : c.y;
                if (first) {
                    reference = v;
                    first = false;
                    continue;
                }
                if (v != reference)
                    t->pObjet->MoveBy(columns ? CSize(reference - v, 0) : CSize(0, reference - v), m_view);
            }
        };
        for (int c = 0; c < m_width; ++c)
            alignOn(true, c);
        for (int r = 0; r <= m_rows; ++r)
            alignOn(false, r);
        if (m_view)
            m_view->ClearSelectionLists();
    }

    // Step 10.
    void KeepVisible()
    {
        int top = 0, left = 0;
        for (CInstructionLDD* t : m_tables)
            if (t->pObjet) {
                const CRect r = t->pObjet->GetBoundsRect(m_view);
                top = std::min(top, r.top);
                left = std::min(left, r.left);
            }
        auto shift = [&](CSize offset) {
            for (CInstructionLDD* t : m_tables) {
                if (auto* entity = dynamic_cast<CDrawEntite*>(t->pObjet))
                    entity->m_rcEntite.OffsetRect(offset.cx, offset.cy);
                else if (auto* relation = dynamic_cast<CDrawRelation*>(t->pObjet))
                    relation->ptCentre.Offset(offset.cx, offset.cy);
                else
                    continue;
                RedoTextLayout(t->pObjet, m_view);
            }
        };
        if (top < 0)
            shift(CSize(0, 5 - top));
        if (left < 0)
            shift(CSize(5 - left, 0));
    }

    void SetRole(CDrawObj* head, const CContrainteLDD& f)
    {
        int derived = 0, own = 0;
        const QString role = f.GetRole(&derived, &own);
        if (!role.isEmpty())
            if (auto* arc = dynamic_cast<CDrawArc*>(head))
                arc->SetRole(role, 1, derived, own);
    }

    // Step 11.
    void Links()
    {
        int associations = 0;
        for (CInstructionLDD* t : m_tables) {
            if (!t->pObjet) {
                Advance();
                continue;
            }
            int cifs = 0;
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
                        if (IsEntity(t->pObjet) && IsEntity(p->pObjet)) {
                            ++associations;
                            const CPoint a = ElementCentre(t->pObjet);
                            const CPoint b = ElementCentre(p->pObjet);
                            CDrawObj* relation = m_b.CreateRelation(CPoint((a.x + b.x) / 2, (a.y + b.y) / 2),
                                                                    QStringLiteral("Asso_%1").arg(associations));
                            if (!relation)
                                continue;
                            // Between its two entities unless something stands there (a
                            // table's reference to itself would put it on its entity).
                            Clear(relation);
                            CDrawObj* own = m_b.CreateLien(t->pObjet, relation);
                            if (own)
                                SetCardinalite(own, f.nCardinaliteSource, f.bIdentifiant);
                            CDrawObj* referenced = m_b.CreateLien(p->pObjet, relation);
                            if (referenced) {
                                SetCardinalite(referenced, f.nCardinaliteCible, 0);
                                SetRole(referenced, f);
                                if (f.nCardinaliteCible == CARD_0_N)
                                    KeyDetails(referenced, f, *t, true);
                                else
                                    TakeClauses(referenced, f);
                            }
                            // A nullable unique foreign key gives two (0,1) legs: the key
                            // must come back to the table that held it, not to the one it
                            // refers to.
                            if (f.nCardinaliteSource == CARD_0_1 && f.nCardinaliteCible == CARD_0_1)
                                KeepKeyOn(own, referenced);
                        } else if (IsEntity(t->pObjet)) {
                            if (CDrawObj* leg = m_b.CreateLien(t->pObjet, p->pObjet))
                                SetCardinalite(leg, CARD_0_N, 0);
                        } else if (IsEntity(p->pObjet)) {
                            CDrawObj* leg = m_b.CreateLien(p->pObjet, t->pObjet);
                            if (leg) {
                                SetCardinalite(leg, CARD_0_N, 0);
                                SetRole(leg, f);
                                KeyDetails(leg, f, *t, !f.bCibleCifUnique);
                            }
                            if (f.bCibleCif || f.bCibleCifUnique) {
                                ++cifs;
                                auto* relation = static_cast<CDrawRelation*>(t->pObjet);
                                CDrawObj* cif = m_b.CreateCif(
                                    CPoint(relation->ptCentre.x + relation->nDemiLargeur + 30 * cifs,
                                           relation->ptCentre.y),
                                    QString());
                                if (cif) {
                                    Clear(cif);
                                    m_b.CreateLienCif(cif, t->pObjet);
                                    if (auto* link = dynamic_cast<CDrawArcCif*>(m_b.CreateLienCif(cif, p->pObjet)))
                                        link->SetCible(1);
                                }
                            }
                        }
                        // Two associations: no leg can join them; the key went to the
                        // untreated statements.
                    }
                }
            }
            RedoTextLayout(t->pObjet, m_view);
            Advance();
        }
    }

    static void KeepKeyOn(CDrawObj* own, CDrawObj* referenced)
    {
        if (auto* arc = dynamic_cast<CDrawArc*>(referenced))
            arc->SetRecupCle(0);
        if (auto* arc = dynamic_cast<CDrawArc*>(own))
            arc->SetRecupCle(1);
    }

    // The key's ON DELETE / ON UPDATE clauses go with the leg of the table it refers to,
    // whose key the referring table receives; whatever its cardinality, so that none is lost.
    void TakeClauses(CDrawObj* leg, const CContrainteLDD& f)
    {
        auto* arc = dynamic_cast<CDrawArc*>(leg);
        if (!arc)
            return;
        arc->complement = f.complement;
        if (f.complement.bOnDeleteCascade || f.complement.bOnUpdateCascade || f.complement.bAutre)
            m_bClauses = true;
    }

    void KeyDetails(CDrawObj* leg, const CContrainteLDD& f, const CInstructionLDD& t, bool indexName)
    {
        auto* arc = dynamic_cast<CDrawArc*>(leg);
        if (!arc)
            return;
        TakeClauses(leg, f);
        if (indexName)
            arc->SetIndexName(WithOwnUniqueGroup(f.BuildIndexLabel(t), f, t));
        arc->SetPlaceCle(f.nPlaceCle);
    }

    // Step 12.
    void Finish()
    {
        // The clauses read from the script are written back only while the document
        // proposes cascades: a script that had some turns the proposal on (without ticking
        // them on the legs drawn later).
        if (m_bClauses && m_doc.m_settings.AfficherCascade == 0)
            m_doc.m_settings.AfficherCascade = 1;
        m_doc.m_bVerifierModele = 1;
        m_doc.m_bResetUML = 1;
        m_doc.ArrangeObjects();
        m_doc.CheckModel();
        for (CDrawObj* e : m_doc.m_objets)
            e->InvalidateCaches();
        for (CDrawObj* e : m_doc.m_objets)
            if (e->GetType() & (DrawType::EntiteUML | DrawType::ArcHeritageUML))
                e->UpdateViewMembership();
        for (CDrawObj* e : m_doc.m_objets) {
            e->ResetLayoutCache(true);
            e->OnDisplayChanged(m_view, 0);
        }
        m_doc.Checkpoint(true, false);
        m_doc.UpdateAllViews();
        for (ViewContext* v : m_doc.Views())
            v->UpdateScrollSizes();
        for (ViewContext* v : m_doc.Views()) {
            if (v->m_bUML && v->m_bMLD)
                continue;
            for (CDrawObj* e : m_doc.m_objets)
                e->ResetLayoutCache(true);
            m_doc.SetModifiedFlag();
        }
        m_doc.UpdateAllViews();
        if (m_view)
            m_view->ClearSelectionLists();
    }

    CAnalyseurLDD& m_a;
    McdBuilder& m_b;
    CZizarirDoc& m_doc;
    ViewContext* m_view;
    RetroProgress* m_progress;
    std::vector<CInstructionLDD*> m_tables;
    QHash<QString, QList<int>> m_byLowerName;
    QHash<const CInstructionLDD*, int> m_numeros; // numbers of the tables in the analysis
    bool m_bClauses = false;                      // a foreign key came with its clauses
    CUnParametre m_vierge;
    CDrawObj* m_block = nullptr; // the block of untreated statements
    Occupied m_occupied;          // what the links pass keeps new elements clear of
    int m_width = 0;
    int m_rows = 0;
    qint64 m_step = 0;
};

} // namespace

void GenerateMcd(CAnalyseurLDD& analyser, McdBuilder& builder, RetroProgress* progress)
{
    Generation(analyser, builder, progress).Run();
}
