// What an element says: its texts, its labels, its comments and notes, and unique names.
#include "model/draw_obj.h"

#include <QHash>

#include <vector>

#include "common/hashed_text.h"
#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

// ---- Identity and texts -----------------------------------------------------------------

int CDrawObj::GetType() const { return DrawTypeFromKind(m_nKind); }
// This and the two getters below return null for an element that has no such text, as on the later
// nodes of a chain, so callers test the result.
CDrawTexte* CDrawObj::GetTitleText() const { return m_pTitre; }
CDrawTexte* CDrawObj::GetBodyText() const { return m_pCorps; }
CDrawTexte* CDrawObj::GetCommentText() const { return m_pCommentaire; }
QString CDrawObj::GetName() { return QString(); }
void CDrawObj::TransformName() {}
QString CDrawObj::GetShortLabel(CUnParametre*) { return QString(); }
QString CDrawObj::GetAttributeSqlType(CUnParametre*) { return QString(); }
QString CDrawObj::GetAttributeDisplayName(CUnParametre*) { return QString(); }
QString CDrawObj::GetAttributeTypeText(CUnParametre*) { return QString(); }
QString CDrawObj::FormatAttribute(CUnParametre*) { return QString(); }
QString CDrawObj::GetLogicalName(int) { return QString(); }
QString CDrawObj::GetLogicalTitle(int) { return QString(); }
QString CDrawObj::GetSqlCommentBlock() { return QString(); }
QString CDrawObj::GetSqlCommentLine(CUnParametre*) { return QString(); }

// `flag` is set before the label is asked for, so the caller gets a defined value even when the
// label is empty.
QString CDrawObj::GetLabel(CUnParametre* item, int& flag)
{
    flag = 0;
    return GetShortLabel(item);
}

QString CDrawObj::GetAltLabel(CUnParametre* item, int& flag)
{
    flag = 0;
    return GetShortLabel(item);
}

bool CDrawObj::TextHasHandles() { return false; }
void CDrawObj::ApplyDocumentFonts() {}
int CDrawObj::GetBodyHeight() { return -1; }
int CDrawObj::GetBodyWidth() { return -1; }
bool CDrawObj::IsLinkable() { return true; }
bool CDrawObj::IsShownWithIllustrations(ViewContext*) { return true; }

// A full reset drops the measured rows, and asking for the rectangle straight away measures and
// places them again with this view's fonts. The comment text is not touched.
void CDrawObj::ResetTextLayout(ViewContext* view)
{
    for (CDrawTexte* text : {m_pTitre, m_pCorps}) {
        if (!text)
            continue;
        text->ResetLayoutCache(true);
        text->GetRect(view);
    }
}
bool CDrawObj::Validate(CDrawObj*) { return true; }
void CDrawObj::OnContextCommand(ViewContext*, int) {}
bool CDrawObj::OnDoubleClick(ViewContext*, const CPoint&) { return false; }
void CDrawObj::OnMenuCommand(ViewContext*, int) {}
int CDrawObj::GetShadowSize(bool) { return -1; }
void CDrawObj::BuildParameters() {}
void CDrawObj::UpdateDerived(ViewContext*) {}
void CDrawObj::UpdateAssociationClass(ViewContext*, bool, bool) {}

QString CDrawObj::GetCommentString()
{
    return m_pCommentaire ? JoinLines(m_pCommentaire->lstLignes, false) : QString();
}

void CDrawObj::UpdateTitleHeight(ViewContext*) {}

// Can be called on any node: it goes back to the first one, then writes `value` on every node from
// there, so the whole chain carries the same mark.
void CDrawObj::MarkChain(int value)
{
    CDrawObj* head = this;
    for (int guard = 0; head->m_pPrecedent && guard < 1000000; ++guard)
        head = head->m_pPrecedent;
    for (CDrawObj* e = head; e; e = e->m_pSuivant)
        e->m_bChaine = value;
}

void CDrawObj::GetTextLayout(ViewContext*) {}

// There is one set of saved widths, so a second save before a restore overwrites the first.
void CDrawObj::SavePenWidths()
{
    m_epaisseursSauvees[0] = m_logpenMCD.lopnWidth;
    m_epaisseursSauvees[1] = m_logpenUML.lopnWidth;
    m_epaisseursSauvees[2] = m_logpenMLD.lopnWidth;
}

// Puts back the stored values instead of dividing by the factor, since widths are integers and
// rounding could not be undone exactly.
void CDrawObj::RestorePenWidths()
{
    m_logpenMCD.lopnWidth = m_epaisseursSauvees[0];
    m_logpenUML.lopnWidth = m_epaisseursSauvees[1];
    m_logpenMLD.lopnWidth = m_epaisseursSauvees[2];
}

// Scales the current widths, not the saved ones, so successive calls multiply: 2 then 3 gives
// about six times the original.
void CDrawObj::ScalePenWidths(double factor)
{
    for (LOGPEN* pen : {&m_logpenMCD, &m_logpenUML, &m_logpenMLD}) {
        pen->lopnWidth.x = ScaleSize(pen->lopnWidth.x, factor);
        pen->lopnWidth.y = ScaleSize(pen->lopnWidth.y, factor);
    }
}

bool CDrawObj::IsShownInView(ViewContext*) { return true; }
bool CDrawObj::IsInLogicalModel() { return false; }
bool CDrawObj::IsDF() { return true; }
void CDrawObj::UpdateFromModel(ObjectList&) {}

// Outside the MLD presentation nothing is hidden here. In it, the head's mark decides for the
// whole chain, whichever node is asked.
bool CDrawObj::IsShownInMld(ViewContext* view)
{
    if (!view || !view->m_bMLD)
        return true;
    CDrawObj* head = this;
    // The guard ends the walk if the links ever form a loop.
    for (int guard = 0; head->m_pPrecedent && guard < 1000000; ++guard)
        head = head->m_pPrecedent;
    return head->m_bChaine == 0;
}

bool CDrawObj::IsInActiveView(ViewContext* view)
{
    if (!m_pDoc || m_pDoc->m_nVueMax == 0 || !view)
        return true;
    const int mask = view->m_nMasqueVues;
    // Bit 0 in the view's mask, or an empty mask, shows everything; otherwise one common bit is
    // enough. With a view mask of 4, an element holding 6 is shown (6 & 4 = 4) and one holding 2
    // is not.
    return mask == 0 || (mask & 1) || (mask & m_nMasqueVues);
}

void CDrawObj::UpdateViewMembership() { m_bDerive = 0; }
void CDrawObj::AppendCheckedState(QList<int>& state) const { state << m_nMasqueVues << m_bDerive << m_bChaine; }
void CDrawObj::InvalidateCaches() {}
bool CDrawObj::IsDerived() { return m_bDerive != 0; }
bool CDrawObj::HasBodyLines() { return true; }
bool CDrawObj::HasCommentLines() { return false; }

// Fills `note` from the attached script and returns whether there is something to export. A script
// with only empty lines gives false after its lines were appended, so a caller must not use the
// note's lines on false.
bool CDrawObj::BuildExportComment(ExportNote& note, int mode)
{
    if (IsDerived() || !m_pDoc || !m_pCorps)
        return false;
    // Lines are added to those already in the note, with an empty one in front.
    note.lstLignes.append(QString());
    bool anyLine = false;
    for (const QString& line : m_pCorps->lstScript) {
        note.lstLignes.append(line);
        anyLine = anyLine || !line.isEmpty();
    }
    if (!anyLine)
        return false;
    note.strNom = (m_pTitre && !m_pTitre->lstLignes.isEmpty()) ? ToLowerCase(m_pTitre->lstLignes.first()) : QString();
    // Notes are ordered by the position entered with the attached script.
    note.nOrdre = m_pCorps->nPositionScript;

    // A rule has no mode without a comment: 0 and 3 are handled as 2, the "--" form, while other
    // elements get an empty comment for them.
    const bool isRule = GetType() == DrawType::Regle;
    if (isRule && (mode == 0 || mode == 3))
        mode = 2;
    if (mode != 1 && mode != 2) {
        note.strCommentaire.clear();
        return true;
    }
    QString comment;
    for (QString line : GetExportCommentLines()) {
        // A "*/" inside the text would end the comment early and break the script.
        if (mode == 1)
            line.replace(QStringLiteral("*/"), QStringLiteral("* /"));
        if (!comment.isEmpty())
            comment += QLatin1Char('\n');
        comment += mode == 2 ? QStringLiteral("--") + line : line;
    }
    if (mode == 1)
        comment = QStringLiteral("/* ") + comment + QStringLiteral(" */");
    note.strCommentaire = comment;
    return true;
}

int CDrawObj::GetExportNotePlacement()
{
    return 1;
}

bool CDrawObj::CheckMldTable(MldTableContent&)
{
    return false;
}

QStringList CDrawObj::GetExportCommentLines()
{
    if (GetType() == DrawType::Regle || !m_pCommentaire)
        return {};
    return m_pCommentaire->lstLignes;
}

CDrawObj* CDrawObj::GetDisplayedSegment(ViewContext*) { return this; }
bool CDrawObj::IsVisible(ViewContext*) { return true; }

// ---- Unique names -----------------------------------------------------------------------

namespace {

// The title test matters to the callers: TitleText and RenameAgainst use `m_pTitre` unchecked.
bool IsNamedModelObject(const CDrawObj* e)
{
    const int type = e->GetType();
    return (type == DrawType::Entite || type == DrawType::Relation) && e->m_pTitre;
}

QString TitleText(const CDrawObj* e) { return JoinLines(e->m_pTitre->lstLignes, false); }

// Renames `element` until its lower-cased title is not among `taken` (the titles of the
// other entities and associations): "Client" becomes "Client_1", "Client_1" "Client_2".
void RenameAgainst(CDrawObj* element, const QHash<HashedText, int>& taken)
{
    const QString original = TitleText(element);
    QString name = original;
    while (taken.value(HashedText(ToLowerCase(name))) > 0) {
        const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
        int n = 0;
        // The number after the last underscore is raised: "Client_9" gives "Client_10". Without a
        // positive number "_1" is added, so "Client_0" gives "Client_0_1"; a name of two
        // characters such as "_5" is also extended, to "_5_1".
        if (name.size() > 2 && underscore >= 0)
            n = TextToInt(name.mid(underscore + 1));
        if (n > 0)
            name = name.left(underscore) + QLatin1Char('_') + IntToText(n + 1);
        else
            name += QStringLiteral("_1");
    }
    // The lines are rewritten only after a real change, so a title that was already free keeps its
    // line list untouched.
    if (name != original)
        element->m_pTitre->lstLignes = SplitLines(name);
}

} // namespace

// Each call counts the titles of the whole document again; for several elements, one call to
// MakeUniqueNames does that once.
void MakeUniqueName(CDrawObj* element)
{
    if (element)
        MakeUniqueNames(ObjectList{element});
}

// The first element gives the document, and elements of another one are skipped. Elements are
// handled in order, so among duplicates the last keeps its title: with two listed "Client", the
// first becomes "Client_1", which leaves a count of 1 and the second unchanged.
void MakeUniqueNames(const ObjectList& elements)
{
    if (elements.isEmpty() || !elements.first()->m_pDoc)
        return;
    CZizarirDoc* doc = elements.first()->m_pDoc;
    // How many entities and associations bear each lower-cased title (the table sized once:
    // a large model has tens of thousands).
    std::vector<HashedText> titles;
    for (const CDrawObj* e : doc->m_objets)
        if (IsNamedModelObject(e))
            titles.emplace_back(ToLowerCase(TitleText(e)));
    QHash<HashedText, int> taken;
    taken.reserve(qsizetype(titles.size()));
    for (HashedText& title : titles)
        ++taken[std::move(title)];
    // The keys were moved into the table; this releases the emptied vector before the renaming.
    titles = {};
    for (CDrawObj* e : elements) {
        if (!IsNamedModelObject(e) || e->m_pDoc != doc)
            continue;
        // An element not yet in the document's list was not counted above, so a single bearer of
        // its title is already a conflict.
        const bool listed = doc->Contains(e);
        if (listed) {
            // A title borne by this element alone stays as it is.
            const auto own = taken.find(HashedText(ToLowerCase(TitleText(e))));
            if (own == taken.end() || *own <= 1)
                continue;
            // Takes the element's own title out of the count, which leaves at least 1 for the
            // others, so the rename below does happen.
            --*own;
        }
        RenameAgainst(e, taken);
        // Enters the new title so that the elements still to come avoid it.
        if (listed)
            ++taken[HashedText(ToLowerCase(TitleText(e)))];
    }
}
