/*
 * The caller builds an EditWalk, may add edits and hooks, calls Begin once, then repeats Step
 * until it has enough or gets false. Edit runs a command and compares the ids of the document's
 * undo entries before and after, to tell a new step from a rewritten state. UndoRedo first moves
 * bytes between the two reference stacks, then has the document do the same and compares. Between
 * steps, the last entry of m_undo is what the model must save to. Commits are settled before these
 * comparisons, since one still waiting would make them disagree.
 */
#pragma once
// A walk of a person's edits on a model, undone and redone singly and in bursts, with
// pauses: each choice comes from a seeded generator or from a fuzzer's bytes. A reference
// history is kept beside the document's, the model's elements as the file saves them
// (numbers included) at every point; after every undo and redo the model must save to the
// bytes of the point it went back to, and an edit that records no step must leave the
// model its newest undo state.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "common/constants.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/link_breaking.h"
#include "mcd/link_creation.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "shapes/draw_rectangle.h"

// The model's elements as a file saves them.
inline QByteArray SavedElements(CZizarirDoc& doc)
{
    // The numbering mode is forced to 0 while writing and put back afterwards, so the bytes
    // compared don't depend on the mode the document is in.
    const int mode = std::exchange(doc.m_bIdAlternatif, 0);
    Archive ar;
    ar.SetDocument(&doc);
    ar.SetFileVersion(MODEL_FILE_VERSION);
    doc.WriteElementStream(ar, doc.m_objets);
    doc.m_bIdAlternatif = mode;
    return ar.TakeData();
}

// The walk keeps a reference to the document and a plain pointer to the view, so both must outlive
// it. Its own edits capture this, so the object must not be copied or moved once built.
class EditWalk {
public:
    // A number in [0, count): the walk's every choice.
    using Choose = std::function<quint32(quint32 count)>;
    // A burst is one step but many undos and redos. Those two count attempts, including ones made
    // with nothing left to undo or redo.
    struct Counts {
        int steps = 0, edits = 0, recorded = 0, undos = 0, redos = 0, pauses = 0;
    };

    EditWalk(CZizarirDoc& doc, ViewContext* view, Choose choose)
        : m_doc(doc), m_view(view), m_choose(std::move(choose))
    {
        // The built-in edits take indexes 0 to 7 and added ones follow. The same choices therefore
        // replay the same walk only when the same edits are added in the same order.
        AddCoreEdits();
    }

    // An edit the walk may choose besides those of the model (a window's command).
    void AddEdit(QString name, std::function<void()> run) { m_edits.push_back({std::move(name), std::move(run)}); }
    // What a pause past the idle delay runs; what lets the commits asked for run.
    void SetPause(std::function<void()> pause) { m_pause = std::move(pause); }
    void SetSettle(std::function<void()> settle) { m_settle = std::move(settle); }

    // The model as it stands is the first point: its newest undo state, alone in the stacks.
    void Begin()
    {
        // A commit still waiting would otherwise land after the stacks are cut down. The document
        // must have at least one undo state by now, because last() needs an entry.
        Settle();
        m_doc.m_undoStack = {m_doc.m_undoStack.last()};
        m_doc.m_redoStack.clear();
        m_undo = {SavedElements(m_doc)};
        m_redo.clear();
    }

    // One step: an edit, an undo, a redo, a burst of them, or a pause. False at the first
    // difference, which Failure() tells.
    bool Step()
    {
        ++m_counts.steps;
        // Of the twelve values, two undo, one redoes, one makes a burst, one pauses and the other
        // seven edit.
        switch (m_choose(12)) {
        case 0:
        case 1:
            return UndoRedo(true);
        case 2:
            return UndoRedo(false);
        case 3: {
            // A burst, past the history's 20 steps at times, then some of it back.
            const int back = int(m_choose(26)) + 1;
            for (int k = 0; k < back; ++k)
                if (!UndoRedo(true))
                    return false;
            // Anything from no redo to as many as there were undos: after 5 undos, 0 to 5.
            const int forward = int(m_choose(quint32(back + 1)));
            for (int k = 0; k < forward; ++k)
                if (!UndoRedo(false))
                    return false;
            return true;
        }
        case 4:
            // Nothing is compared after a pause; a change it causes is left for later steps to
            // notice.
            ++m_counts.pauses;
            if (m_pause)
                m_pause();
            return true;
        default:
            return Edit();
        }
    }

    const QString& Failure() const { return m_failure; }
    const Counts& counts() const { return m_counts; }

private:
    struct NamedEdit {
        QString name;
        std::function<void()> run;
    };

    // The hook runs first, then FlushCommit takes in whatever is still waiting.
    void Settle()
    {
        if (m_settle)
            m_settle();
        m_doc.FlushCommit();
    }

    // Returns false so that callers can return its result directly. Log runs only after a step has
    // passed, so the failing operation is named by m_last and the log holds what came before it.
    bool Fail(const QString& what)
    {
        m_failure = QStringLiteral("step %1 (%2): %3; before: %4").arg(m_counts.steps).arg(m_last, what, m_log.join(u", "));
        return false;
    }

    // What the walk did last, with the sizes of the stacks after it.
    void Log()
    {
        // "undo 3/2" means that three undo and two redo states were left after an undo. The last
        // twelve entries are kept.
        m_log.append(QStringLiteral("%1 %2/%3").arg(m_last).arg(m_undo.size()).arg(m_redo.size()));
        if (m_log.size() > 12)
            m_log.removeFirst();
    }

    // Gives null when nothing fits, without asking for a choice, so the choice function never sees
    // a count of 0. An empty accept takes each element of class T.
    template <typename T>
    T* Pick(const std::function<bool(CDrawObj*)>& accept = {}) const
    {
        QList<T*> found;
        for (CDrawObj* e : m_doc.m_objets)
            if (auto* t = dynamic_cast<T*>(e); t && (!accept || accept(e)))
                found.append(t);
        return found.isEmpty() ? nullptr : found[qsizetype(m_choose(quint32(found.size())))];
    }

    CDrawObj* PickBox() const
    {
        return Pick<CDrawObj>([](CDrawObj* e) {
            return e->m_nKind == DrawKind::Entite || e->m_nKind == DrawKind::Relation || e->m_nKind == DrawKind::Rectangle;
        });
    }

    // Takes the head of a link that has a next vertex: the head carries the items, and the bend
    // edit reads m_pSuivant without a test.
    CDrawArc* PickLeg() const
    {
        return Pick<CDrawArc>([](CDrawObj* e) { return e->m_nKind == DrawKind::Arc && !e->m_pPrecedent && e->m_pSuivant; });
    }

    // Each text is both hung on its element and added to the document's own list, which is what
    // gets saved.
    void AddTexts(CDrawObj* e, const QString& title)
    {
        e->m_pTitre = new CDrawTexte(&m_doc, title, e, TEXT_TITLE);
        e->m_pCorps = new CDrawTexte(&m_doc, QString(), e, TEXT_BODY);
        e->m_pCommentaire = new CDrawTexte(&m_doc, QString(), e, TEXT_COMMENT);
        for (CDrawTexte* text : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire})
            m_doc.AddObject(text);
    }

    CPoint SomePlace() const { return CPoint(int(m_choose(60)) * 40 + 20, int(m_choose(40)) * 40 + 20); }

    // The edits a window offers, made as its tools and dialogs make them.
    void AddCoreEdits()
    {
        AddEdit(QStringLiteral("move"), [this] {
            CDrawObj* e = PickBox();
            if (!e)
                return;
            const CRect r = e->GetRect(m_view);
            const CSize offset(int(m_choose(9)) * 10 - 40, int(m_choose(9)) * 10 - 40);
            // A move that would touch or cross the edge of the sheet is dropped: with left at 30,
            // an offset of -30 gives 0 and nothing happens.
            if (r.left + offset.cx <= 0 || r.top + offset.cy <= 0 || r.right + offset.cx >= m_doc.m_nLargeur
                || r.bottom + offset.cy >= m_doc.m_nHauteur)
                return;
            e->MoveBy(offset, m_view);
            // Taken after the move, so it is worked out from the new position. The same list is
            // laid out again and handed to the commit.
            const ObjectList moved = LayoutNeighbourhood(m_doc, {e});
            for (CDrawObj* m : moved)
                m->ResetLayoutCache(false);
            m_doc.SetModifiedFlag();
            m_doc.RequestCommit(CZizarirDoc::Commit::Snapshot, moved);
        });
        AddEdit(QStringLiteral("new entity"), [this] {
            const CPoint at = SomePlace();
            auto* e = new CDrawEntite(&m_doc, CRect(at.x, at.y, at.x + 120, at.y + 90));
            m_doc.AddObject(e);
            // The counter never goes back, even when the creation is undone, so names don't
            // repeat. The identifier shares the number: "Nouvelle 3" gets id_3.
            AddTexts(e, QStringLiteral("Nouvelle %1").arg(++m_made));
            auto* id = new CUnParametre;
            id->strNom = QStringLiteral("id_%1").arg(m_made);
            id->bIdentifiant = 1;
            e->m_pCorps->lstParametres.append(id);
            m_doc.MeasureAgain(LayoutNeighbourhood(m_doc, {e}), m_view);
            m_doc.SetModifiedFlag();
            m_doc.RequestCommit(CZizarirDoc::Commit::Regenerate);
        });
        AddEdit(QStringLiteral("new association"), [this] {
            CDrawEntite* a = Pick<CDrawEntite>();
            CDrawEntite* b = Pick<CDrawEntite>();
            if (!a || !b)
                return;
            // Both picks may give the same entity, which makes an association with two links to
            // it. Centres (100, 100) and (300, 200) put it at (200, 190).
            const CPoint ca = a->GetCentre(m_view), cb = b->GetCentre(m_view);
            auto* r = new CDrawRelation(&m_doc, CPoint((ca.x + cb.x) / 2, (ca.y + cb.y) / 2 + 40));
            m_doc.AddObject(r);
            AddTexts(r, QStringLiteral("Asso %1").arg(++m_made));
            for (CDrawEntite* end : {a, b})
                CreateLink(m_doc, m_view, end, r->GetCentre(m_view), r, end->GetCentre(m_view), {});
            // As the link tool leaves the list.
            m_doc.ArrangeObjects();
            m_doc.MeasureAgain(m_doc.m_objets, m_view);
            m_doc.SetModifiedFlag();
            m_doc.RequestCommit(CZizarirDoc::Commit::Regenerate);
        });
        AddEdit(QStringLiteral("delete"), [this] {
            CDrawObj* e = PickBox();
            // A choice of 1 drops the deletion, so only 0 lets it through.
            if (!e || m_choose(2))
                return;
            // The selection lists hold pointers to elements, so they are emptied before one is
            // removed.
            if (m_view)
                m_view->ClearSelectionLists();
            m_doc.RemoveObject(m_view, e, false);
            m_doc.ArrangeObjects();
            m_doc.RegisterAllLinks();
            for (CDrawObj* left : m_doc.m_objets)
                left->InvalidateCaches();
            m_doc.RequestCommit(CZizarirDoc::Commit::Regenerate);
        });
        AddEdit(QStringLiteral("attribute"), [this] {
            CDrawObj* e = Pick<CDrawObj>([](CDrawObj* o) {
                return (o->m_nKind == DrawKind::Entite || o->m_nKind == DrawKind::Relation) && o->m_pCorps;
            });
            if (!e)
                return;
            // Earlier commits go in before the attribute does, which leaves CommitIfChanged just
            // this change to judge.
            Settle();
            auto* a = new CUnParametre;
            a->strNom = QStringLiteral("rubrique_%1").arg(++m_made);
            e->m_pCorps->lstParametres.append(a);
            const ObjectList edited = LayoutNeighbourhood(m_doc, {e});
            for (CDrawObj* n : edited)
                n->ResetLayoutCache(true);
            m_doc.MeasureAgain(edited, m_view);
            m_doc.CommitIfChanged(CZizarirDoc::Commit::Regenerate, &edited);
        });
        AddEdit(QStringLiteral("cardinality"), [this] {
            CDrawArc* leg = PickLeg();
            CUnParametre* item = leg && leg->m_pCorps && !leg->m_pCorps->lstParametres.isEmpty()
                ? leg->m_pCorps->lstParametres.first()
                : nullptr;
            if (!item)
                return;
            Settle();
            // The value drawn may be the one already there. The model then stays as it was, and
            // Edit accepts that no step is recorded.
            item->nCardinalite = int(m_choose(4));
            for (CDrawObj* e : m_doc.m_objets)
                e->InvalidateCaches();
            const ObjectList edited = LayoutNeighbourhood(m_doc, {leg});
            for (CDrawObj* n : edited)
                n->ResetLayoutCache(true);
            m_doc.MeasureAgain(edited, m_view);
            m_doc.CommitIfChanged(CZizarirDoc::Commit::Regenerate, &edited);
        });
        AddEdit(QStringLiteral("bend"), [this] {
            CDrawArc* leg = PickLeg();
            if (!leg)
                return;
            const CPoint a = leg->GetLinkPoint(m_view), b = leg->m_pSuivant->GetLinkPoint(m_view);
            // The point is the middle of the link's first piece. A commit is requested only if a
            // vertex was really inserted.
            if (BreakLinkAtPoint(m_doc, m_view, CPoint((a.x + b.x) / 2, (a.y + b.y) / 2), leg)) {
                // As the break tool leaves the list.
                m_doc.ArrangeObjects();
                m_doc.RequestCommit(CZizarirDoc::Commit::Snapshot);
            }
        });
        AddEdit(QStringLiteral("copy and paste"), [this] {
            CDrawObj* e = PickBox();
            if (!e || !m_view)
                return;
            m_view->ClearSelectionLists();
            m_view->m_lstSelection.append(e);
            const QByteArray clip = m_doc.Copy(m_view);
            m_view->ClearSelectionLists();
            // No commit is requested here, so Paste has to record its own step; otherwise Edit
            // reports a change behind the history.
            m_doc.Paste(m_view, clip);
            m_view->ClearSelectionLists();
        });
    }

    bool Edit()
    {
        ++m_counts.edits;
        const NamedEdit& edit = m_edits[m_choose(quint32(m_edits.size()))];
        m_last = edit.name;
        Settle();
        const std::vector<quint64> before = StateIds();
        edit.run();
        Settle();
        const std::vector<quint64> after = StateIds();
        const QByteArray now = SavedElements(m_doc);
        // Ids are compared, not sizes, because a full stack keeps its size when it drops its
        // oldest entry. Going from 4, 5, 6 to 4, 5, 6, 7 leaves 6 just below the top, which marks
        // one new step.
        if (after.size() >= 2 && after[after.size() - 2] == before.back()) {
            // One step recorded.
            ++m_counts.recorded;
            // m_redo is left alone, so the size check in UndoRedo expects the document to keep its
            // redo states across an edit.
            Push(m_undo, now);
        } else if (after.back() != before.back()) {
            // The newest state written again, no step: what a command measured again.
            if (after.size() != before.size())
                return Fail(QStringLiteral("the undo stack changed without a step"));
            // Here 4, 5, 6 has become 4, 5, 8: the top state was replaced, so its reference bytes
            // are replaced too.
            m_undo.back() = now;
        } else if (now != m_undo.back()) {
            return Fail(QStringLiteral("the model changed behind the history"));
        }
        if (!m_doc.AtNewestUndoState())
            return Fail(QStringLiteral("the model is not said to be its newest undo state"));
        Log();
        return true;
    }

    bool UndoRedo(bool undo)
    {
        m_last = undo ? QStringLiteral("undo") : QStringLiteral("redo");
        Settle();
        if (undo) {
            ++m_counts.undos;
            // At the oldest state an undo still adds that state to the redo stack while keeping it
            // in the undo stack. With A alone, two undos leave A in m_undo and two more copies of
            // A in m_redo.
            if (m_undo.size() < 2) {
                Push(m_redo, m_undo.back());
            } else {
                Push(m_redo, m_undo.back());
                m_undo.pop_back();
            }
        } else {
            ++m_counts.redos;
            // With nothing to redo, the reference stays as it is and the document must do the
            // same.
            if (!m_redo.empty()) {
                Push(m_undo, m_redo.back());
                m_redo.pop_back();
            }
        }
        m_doc.UndoRedo(undo);
        Settle();
        if (qsizetype(m_undo.size()) != m_doc.m_undoStack.size() || qsizetype(m_redo.size()) != m_doc.m_redoStack.size())
            return Fail(QStringLiteral("the stacks hold %1 and %2 states, %3 and %4 expected")
                            .arg(m_doc.m_undoStack.size())
                            .arg(m_doc.m_redoStack.size())
                            .arg(m_undo.size())
                            .arg(m_redo.size()));
        const QByteArray now = SavedElements(m_doc);
        if (now != m_undo.back()) {
            // Finds the first differing byte for the message, which shows up to 80 bytes of each
            // side starting 60 before it.
            qsizetype at = 0;
            while (at < now.size() && at < m_undo.back().size() && now[at] == m_undo.back()[at])
                ++at;
            return Fail(QStringLiteral("saved bytes differ from byte %1 (%2 and %3 bytes) [%4 | %5]")
                            .arg(at)
                            .arg(now.size())
                            .arg(m_undo.back().size())
                            .arg(QString::fromLatin1(now.mid(std::max<qsizetype>(0, at - 60), 80).toHex(' ')),
                                 QString::fromLatin1(m_undo.back().mid(std::max<qsizetype>(0, at - 60), 80).toHex(' '))));
        }
        Log();
        return true;
    }

    // The limit of 20 has to match the document's own, or the stack sizes part once a history is
    // full. The oldest state, at the front, is dropped.
    static void Push(std::vector<QByteArray>& stack, QByteArray bytes)
    {
        stack.push_back(std::move(bytes));
        if (stack.size() > 20)
            stack.erase(stack.begin());
    }

    std::vector<quint64> StateIds() const
    {
        std::vector<quint64> ids;
        for (const CZizarirDoc::UndoEntry& entry : m_doc.m_undoStack)
            ids.push_back(entry.id);
        return ids;
    }

    CZizarirDoc& m_doc;
    ViewContext* m_view;
    Choose m_choose;
    std::function<void()> m_pause, m_settle;
    std::vector<NamedEdit> m_edits;
    // The newest state is at the back of each stack; the back of m_redo is the next one a redo
    // brings back.
    std::vector<QByteArray> m_undo, m_redo;
    Counts m_counts;
    QString m_last, m_failure;
    QStringList m_log;
    // One counter serves new entities, associations and attributes.
    int m_made = 0;
};
