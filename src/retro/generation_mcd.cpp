/*
 * Turns the table records of an analysed script into entities, associations, links and a text
 * block in the document. The builder half makes one element at a time: the object joins the
 * document first, then Complete names it, gives it its texts and lays it out. The generation half
 * runs the steps listed in Run over m_tables: Classify decides what each table becomes, Walk
 * reorders the records and indexes them by name, and the later steps rely on both. Run switches
 * grid snapping, model checks and the UML reset off before the first element is made; Finish
 * switches the last two back on and refreshes the views.
 */
#include "retro/generation_mcd.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include "common/font_helpers.h"
#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/new_elements.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd_steps.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "shapes/draw_titre.h"
#include "mcd/link_breaking.h"
#include "mcd/link_creation.h"
#include "shapes/new_illustrations.h"

// ---- Creation operations ------------------------------------------------------------------
//
// The elements are made as the creation tools make them (constructor, name counter, three
// texts, fonts, layout), but a generation creates thousands of them: what the tools do for
// the whole document after each creation (dropping every cache, the model checks, the
// selection) is done once at the end of the generation instead, and the names are made
// unique against an index kept for the whole batch.

namespace {

// An empty text leaves the title as it is, so an element created without a name keeps the one made
// from its counter.
void ReplaceTitle(CDrawObj* element, const QString& text)
{
    if (text.isEmpty() || !element || !element->m_pTitre)
        return;
    element->m_pTitre->lstLignes = SplitLines(text);
}

// Reads m_pTitre without testing it: call it after IsNamed has accepted the element.
QString TitleOf(const CDrawObj* e) { return JoinLines(e->m_pTitre->lstLignes, false); }

// Entities and associations share one set of names. Text blocks, CIFs and links stay outside it,
// so their titles may repeat.
bool IsNamed(const CDrawObj* e)
{
    const int type = e->GetType();
    return (type == DrawType::Entite || type == DrawType::Relation) && e->m_pTitre;
}

} // namespace

// The element must already be in the document. The order matters: the texts exist before the fonts
// are applied, and the title is final before the layout measures it.
void McdBuilder::Complete(CDrawObj* element, const QString& baseName, const QString& text, const QString& bodyText)
{
    // A negative index means that this kind has no counter, and the base name then stands without
    // a number. The counter advances even when `text` replaces the numbered name below.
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
        // The index is filled from the document at the first named element, then kept up to date
        // by the increment below. The new element is already in m_objets, hence its exclusion:
        // counted here, it would clash with itself.
        if (!m_bNoms) {
            for (const CDrawObj* e : m_doc.m_objets)
                if (IsNamed(e) && e != element)
                    ++m_noms[ToLowerCase(TitleOf(e))];
            m_bNoms = true;
        }
        // "Client" becomes "Client_1", "Client_1" "Client_2", until no other has it.
        const QString original = TitleOf(element);
        QString unique = original;
        // Names are compared in lower case: "CLIENT" clashes with "client", and the newcomer
        // becomes "CLIENT_1".
        while (m_noms.value(ToLowerCase(unique)) > 0) {
            const qsizetype underscore = unique.lastIndexOf(QLatin1Char('_'));
            // A positive number after the last underscore is raised by one: "Order_7" gives
            // "Order_8". Otherwise "_1" is added. Names of one or two characters are not split, so
            // "_3" gives "_3_1" and not "_4", which would leave nothing but a suffix.
            const int n = unique.size() > 2 && underscore >= 0 ? TextToInt(unique.mid(underscore + 1)) : 0;
            unique = n > 0 ? unique.left(underscore) + QLatin1Char('_') + IntToText(n + 1) : unique + QStringLiteral("_1");
        }
        if (unique != original)
            element->m_pTitre->lstLignes = SplitLines(unique);
        // Counts the name finally kept, so that the next element of the batch sees it without
        // another pass over the document.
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

// Builds a link as a chain of two nodes, the head owned by `from` and the tail by `to`, and
// returns the head, which alone carries the texts. The result is null when the two ends cannot be
// joined, so callers must test it.
CDrawArc* McdBuilder::Link(CDrawObj* from, CDrawObj* to)
{
    // The tests run from left to right: the null tests protect the kind test, and both elements
    // must then accept each other. Nothing has been added to the document when this returns null.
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
        // Marks a node attached to an element; the bends that AddBends inserts later carry 0 here.
        node->rattach.nAncre = 1;
        owner->InitLinkAnchor(point, node->rattach);
        nodes[i] = node;
    }
    // The chain must be joined in both directions. AddBends later inserts its nodes between these
    // two.
    nodes[0]->SetNext(nodes[1]);
    nodes[1]->SetPrevious(nodes[0]);
    for (CDrawArc* n : nodes)
        n->RegisterLinks(true);
    for (CDrawObj* e : {static_cast<CDrawObj*>(nodes[0]), static_cast<CDrawObj*>(nodes[1]), from, to})
        e->InvalidateCaches();
    // The empty text keeps the base name as the title, while choice.text fills both the body and
    // the comment.
    Complete(nodes[0], choice.baseName, QString(), choice.text);
    nodes[0]->BuildParameters();
    // Done a second time because the texts and parameters added since may have changed what the
    // nodes and their two elements cached.
    for (CDrawObj* e : {static_cast<CDrawObj*>(nodes[0]), static_cast<CDrawObj*>(nodes[1]), from, to})
        e->InvalidateCaches();
    return nodes[0];
}

CDrawObj* McdBuilder::CreateLien(CDrawObj* entity, CDrawObj* relation) { return Link(entity, relation); }

CDrawObj* McdBuilder::CreateLienCif(CDrawObj* cif, CDrawObj* target)
{
    // The target's type is read here, before Link makes its own null tests, so both pointers have
    // to be tested first.
    if (!cif || !target || !(target->GetType() & (DrawType::Relation | DrawType::Entite)))
        return nullptr;
    return Link(cif, target);
}

// ---- Generation -----------------------------------------------------------------------------

namespace mcd_generation {

namespace {

// A block of untreated statements shows their first lines only, each up to a length: the
// rows of a dump would make it millions of units high (one INSERT a line) or wide (lines of
// rows, as mysqldump writes them), and lay out and draw every line each time. The whole
// script stays in the document, in the reverse-engineering window.
constexpr qsizetype kUntreatedLines = 2000;
constexpr qsizetype kUntreatedLineLength = 1000;

// Copies the text line by line up to both limits, and puts a note in place of what is left out. A
// text within the limits comes back unchanged.
QString ShownUntreated(const QString& text)
{
    QString shown;
    qsizetype start = 0;
    for (qsizetype lines = 0; lines < kUntreatedLines && start < text.size(); ++lines) {
        qsizetype end = text.indexOf(u'\n', start);
        // `end` lies just past the line feed, so the next line starts there and an empty line
        // counts as one. A last line without a line feed ends with the text.
        end = end < 0 ? text.size() : end + 1;
        // `content` stops before the line's CR and LF, which count neither towards the length
        // limit nor in the note. A line of 1500 characters shows 1000 of them, a note for the
        // other 500, then its own line ending.
        qsizetype content = end;
        while (content > start && (text.at(content - 1) == u'\n' || text.at(content - 1) == u'\r'))
            --content;
        if (content - start > kUntreatedLineLength) {
            shown += QStringView(text).sliced(start, kUntreatedLineLength);
            shown += QStringLiteral("[… %1 caractères de plus]").arg(content - start - kUntreatedLineLength);
            shown += QStringView(text).sliced(content, end - content);
        } else {
            shown += QStringView(text).sliced(start, end - start);
        }
        start = end;
    }
    if (start >= text.size())
        return shown;
    const QStringView rest = QStringView(text).sliced(start);
    // A last line without a line feed still counts: "a\nb" and "a\nb\n" both give 2.
    const qsizetype more = rest.count(u'\n') + (rest.endsWith(u'\n') ? 0 : 1);
    return shown + QStringLiteral("[… %1 lignes de plus : le script entier reste dans la fenêtre Rétroconception]").arg(more);
}

// Elements holding foreign-key records (any record, as the classification counts them).
int ForeignKeyElementCount(const CInstructionLDD& t)
{
    int k = 0;
    // An element with several records counts once, so this can be lower than the number of foreign
    // keys.
    for (const auto& e : t.lstElements)
        k += e->lstContraintes.empty() ? 0 : 1;
    return k;
}

} // namespace

// Repeats the three calls that end Complete. Needed whenever the texts, parameters or font of a
// finished element change, as its layout was computed from the earlier ones.
void RedoTextLayout(CDrawObj* e, ViewContext* view)
{
    e->ResetTextLayout(view);
    e->OnDisplayChanged(view, 0);
    e->ResetTextLayout(view);
}
// Entities and associations give the centre of their own shape, without a view. A null element
// gives a default point.
CPoint ElementCentre(CDrawObj* e)
{
    if (auto* entity = dynamic_cast<CDrawEntite*>(e))
        return entity->m_rcEntite.CenterPoint();
    if (auto* relation = dynamic_cast<CDrawRelation*>(e))
        return relation->ptCentre;
    return e ? e->GetCentre(nullptr) : CPoint();
}
void Generation::Run()
{
    const int snap = m_doc.m_bMagnetisme;
    m_doc.m_bMagnetisme = 0;
    m_doc.m_bVerifierModele = 0;
    m_doc.m_bResetUML = 0;

    // Numbers the tables from 1 in the order of the script, before Walk changes it.
    // WithOwnUniqueGroup builds its "Index_" names from these numbers, so they must not follow the
    // new order.
    for (const auto& t : m_a.lstInstructions) {
        m_tables.push_back(t.get());
        m_numeros.insert(t.get(), int(m_tables.size()));
    }
    Classify();
    Walk();
    KeepLinksBetweenAssociationsUntreated();
    const int n = int(m_tables.size());
    // Raises the width until its square holds all the tables: with 10 tables, 3 is too small (9)
    // and 4 is enough (16).
    while (m_width * m_width < n)
        ++m_width;
    UntreatedBlock();
    if (m_progress) {
        m_progress->SetTotal(3, 3 * qint64(n));
        m_progress->SetValue(3, 0);
        m_progress->SetLabel(3, QStringLiteral("Génération du MCD :"));
    }
    PlaceWalked();
    PlaceOthers();
    // PlanKeys skips tables without an element, so it comes after both placing steps. Links then
    // goes through the planned keys with a single advancing index that expects them in table
    // order: m_tables must not be reordered between the two.
    PlanKeys();
    Links();
    FitEntitiesToTheirLegs();
    CountChannelLegs();
    Spread();
    // The user's setting comes back just before SnapToGrid; until then the elements are placed
    // without the magnet.
    m_doc.m_bMagnetisme = snap;
    SnapToGrid();
    Align();
    KeepVisible();
    PlaceBesideOwners();
    MeasureChannels();
    RouteLegs();
    Finish();
}

void Generation::Advance()
{
    ++m_step;
    // Reports one step in 64, and the last one so that the bar ends full: 50 tables make 150
    // steps, reported at 64, 128 and 150.
    if (m_progress && (m_step % 64 == 0 || m_step == 3 * qint64(m_tables.size())))
        m_progress->SetValue(3, m_step);
}

// Step 2: which foreign keys identify, which tables are associations.
void Generation::Classify()
{
    // Tables that reference each name (exact), for the "referenced by another" test.
    QHash<QString, QSet<const CInstructionLDD*>> referencers;
    // A set for each name: a table with two keys to the same table counts as one referencer.
    for (CInstructionLDD* t : m_tables)
        for (const auto& e : t->lstElements)
            for (const auto& f : e->lstContraintes)
                referencers[f->strTableRef].insert(t);

    for (CInstructionLDD* t : m_tables) {
        // A table with an identifying column of its own stays an entity, whatever its foreign
        // keys.
        bool ownId = false;
        for (const auto& e : t->lstElements)
            if (e->bRubrique == 1 && e->parametre.bIdentifiant)
                ownId = true;
        int keyColumns = 0;
        for (const auto& e : t->lstElements)
            for (const auto& key : e->lstCles)
                keyColumns += int(std::count_if(key->lstColonnes.cbegin(), key->lstColonnes.cend(),
                                                [](const QString& c) { return !c.isEmpty(); }));
        const int k = ForeignKeyElementCount(*t);
        bool allInKey = true;
        int identifying = 0;
        int mandatory = 0;
        for (const auto& fe : t->lstElements) {
            for (const auto& f : fe->lstContraintes) {
                if (f->strTableRef.isEmpty())
                    continue;
                const int d = int(f->lstColonnes.size());
                // Of the key's d columns, g counts those found in a primary key, u those found in
                // a unique key and nn those declared NOT NULL. A count equal to d means that the
                // property holds for the whole foreign key.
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
                                // A unique key over columns that refer to several tables makes
                                // their combination unique, not each reference. With UNIQUE (a,
                                // b), where a and b refer to two tables, a alone may repeat, so
                                // its target must keep (0,N).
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
                // A foreign key wholly inside the primary key identifies the row. With PRIMARY KEY
                // (a, b, c) and a foreign key (a, b), g = d = 2 gives (1,1) and an identifying
                // leg; keyColumns is 3, so the target side stays (0,N) unless a unique key says
                // otherwise.
                if (g == d) {
                    f->nCardinaliteSource = CARD_1_1;
                    f->bIdentifiant = 1;
                    ++identifying;
                } else {
                    f->bIdentifiant = 0;
                    // Outside the primary key, NOT NULL on every column gives (1,1); a single
                    // nullable column makes the reference optional, (0,1).
                    if (nn == d) {
                        f->nCardinaliteSource = CARD_1_1;
                        ++mandatory;
                    } else {
                        f->nCardinaliteSource = CARD_0_1;
                    }
                }
                if (u == d && !spansTables)
                    f->nCardinaliteCible = CARD_0_1;
                // Only a key that is the whole primary key identifies one row of its
                // table for each row it refers to; one of several in the key does not.
                if (g == d && !ownId && d == keyColumns)
                    f->nCardinaliteCible = CARD_0_1;
            }
        }
        const auto refs = referencers.constFind(t->strTable);
        // A table that refers to itself alone does not count as referenced: another table has to
        // refer to it.
        const bool referenced = refs != referencers.cend()
            && (refs->size() > 1 || (refs->size() == 1 && !refs->contains(t)));

        bool entity = true;
        bool cifTest = false;
        if (!ownId) {
            // Without an identifier of its own, a table with two foreign-key elements becomes an
            // association unless another table refers to it, since a leg cannot end on a foreign
            // key between associations. With three or more, it becomes one at once when it is
            // unreferenced and all its foreign keys lie in the primary key; otherwise the CIF test
            // decides.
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
            // The table is an association when every foreign key is identifying or mandatory and
            // exactly one is mandatory. Two keys in the primary key and a third that is NOT NULL
            // give 2 + 1 = 3: an association whose third key is the CIF's target. If the third is
            // nullable, 2 + 0 differs from 3 and the table stays an entity.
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
void Generation::Walk()
{
    // Chains related tables so that neighbours in the order refer to each other. With Client,
    // Product, Orders (refers to Client) and the association Line (refers to Orders and Product),
    // the walk gives Client, Orders, Line, Product.
    const int n = int(m_tables.size());
    QHash<QString, QList<int>> referencing; // name -> tables referencing it, in list order
    QHash<QString, int> firstEntity;        // name -> first entity table of that name
    std::vector<int> fkElements(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        CInstructionLDD* t = m_tables[std::size_t(i)];
        fkElements[std::size_t(i)] = ForeignKeyElementCount(*t);
        // Lists a table once under each name, however many of its keys refer to it.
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
            // A chain starts from the unwalked entity with the fewest foreign-key elements, the
            // earliest one on a tie. The walk ends when no entity is left.
            for (int i = 0; i < n; ++i)
                if (!walked[std::size_t(i)] && m_tables[std::size_t(i)]->bEntite
                    && (best < 0 || fkElements[std::size_t(i)] < fkElements[std::size_t(best)]))
                    best = i;
            if (best < 0)
                break;
            append(best);
        }
        // The first sweep follows referencing entities, the second accepts associations too. Each
        // goes on until nothing unwalked refers to the current table, then steps to an entity that
        // this table refers to.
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
            // After a step in the second sweep the outer loop starts again from the table reached;
            // without one, the chain is finished and a new start is sought.
            if (!moved && sweep == 2)
                current = -1;
        }
    }

    // The walked tables go to the end of the list, in walk order.
    std::vector<CInstructionLDD*> reordered;
    // The walk takes every entity, so the tables left here are associations that no chain reached.
    // They keep their order at the head of the list.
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
    // Positions are noted before any pointer is moved out. The owning list then takes the same
    // order as m_tables; the records keep their addresses, so the raw pointers and the keys of
    // m_numeros remain valid.
    for (std::size_t i = 0; i < m_a.lstInstructions.size(); ++i)
        at.insert(m_a.lstInstructions[i].get(), i);
    for (CInstructionLDD* t : m_tables)
        owned.push_back(std::move(m_a.lstInstructions[at.value(t)]));
    m_a.lstInstructions = std::move(owned);

    // Holds positions in the new order, so it is built last. Its lookups ignore case, unlike the
    // exact names used above and in Classify, and one name can give several tables.
    for (std::size_t i = 0; i < m_tables.size(); ++i)
        m_byLowerName[ToLowerCase(m_tables[i]->strTable)].append(int(i));
}

// A foreign key between two tables that both become associations cannot become a leg:
// its text joins the untreated statements instead of being lost.
void Generation::KeepLinksBetweenAssociationsUntreated()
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
            // The flag covers the whole element, so its text is added once even when several of
            // its keys lead to associations. This has to happen before UntreatedBlock reads the
            // text.
            if (untreated && !e->strTexte.trimmed().isEmpty()) {
                if (!m_a.strNonTraite.isEmpty())
                    m_a.strNonTraite += QStringLiteral("\r\n");
                m_a.strNonTraite += e->strTexte;
            }
        }
    }
}

// Step 5.
void Generation::UntreatedBlock()
{
    const QString& text = m_a.strNonTraite;
    // Also true for an empty text, so no block is made when there is nothing to show.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; }))
        return;
    auto* block = dynamic_cast<CDrawTitre*>(
        m_b.CreateTitre(CRect(10, 10, 300, 200), RETRO_UNTREATED_HEADER + ShownUntreated(text)));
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
    // Complete laid the block out with its earlier font and alignment, so it must be measured
    // again.
    RedoTextLayout(block, m_view);
}

// Step 12.
void Generation::Finish()
{
    // The clauses read from the script are written back only while the document
    // proposes cascades: a script that had some turns the proposal on (without ticking
    // them on the legs drawn later).
    if (m_bClauses && m_doc.m_settings.AfficherCascade == 0)
        m_doc.m_settings.AfficherCascade = 1;
    // The types that columns name (PostgreSQL's enumerations) are created ahead of the
    // tables: the model holds no type definitions, the script's start does.
    QString head = m_doc.m_complementsScript.Text(ComplementsScript::DebutScript);
    for (const QString& type : m_a.lstTypes) {
        // A type already present in the opening script is not added again, whether it comes from
        // an earlier generation or appears twice in the list.
        if (head.contains(type))
            continue;
        if (!head.isEmpty() && !head.endsWith(u'\n'))
            head += QStringLiteral("\r\n");
        head += type + QStringLiteral("\r\n");
    }
    m_doc.m_complementsScript.SetText(ComplementsScript::DebutScript, head);
    // The checks come back on before CheckModel, which makes the single check of the whole batch.
    m_doc.m_bVerifierModele = 1;
    m_doc.m_bResetUML = 1;
    m_doc.ArrangeObjects();
    m_doc.CheckModel();
    for (CDrawObj* e : m_doc.m_objets)
        e->InvalidateCaches();
    for (CDrawObj* e : m_doc.m_objets)
        if (e->GetType() & (DrawType::EntiteUML | DrawType::ArcHeritageUML))
            e->UpdateViewMembership();
    m_doc.MeasureAgain(m_doc.m_objets, m_view);
    m_doc.Regenerate();
    m_doc.UpdateAllViews();
    for (ViewContext* v : m_doc.Views())
        v->UpdateScrollSizes();
    for (ViewContext* v : m_doc.Views()) {
        // Views showing both UML and MLD are left out of this reset, and for them the document is
        // not marked as modified here.
        if (v->m_bUML && v->m_bMLD)
            continue;
        for (CDrawObj* e : m_doc.m_objets)
            e->ResetLayoutCache(true);
        m_doc.SetModifiedFlag();
    }
    m_doc.UpdateAllViews();
    // The generation may run without a view, hence the test.
    if (m_view)
        m_view->ClearSelectionLists();
}

} // namespace mcd_generation

void GenerateMcd(CAnalyseurLDD& analyser, McdBuilder& builder, RetroProgress* progress)
{
    // The Generation object lasts for this call alone, while the analyser keeps its records
    // reordered and classified.
    mcd_generation::Generation(analyser, builder, progress).Run();
}
