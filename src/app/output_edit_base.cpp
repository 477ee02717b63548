#include "app/output_edit_base.h"

#include <QScrollBar>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/text_helpers.h"
#include "dialogs/dlg_recherche.h"
#include "mld/pane_documents.h"
#include "model/output_zoom.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"

namespace {

bool IsCopyKey(const QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    return ctrl && (e->key() == Qt::Key_C || e->key() == Qt::Key_Insert);
}

bool IsFindKey(const QKeyEvent* e)
{
    return (e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_F;
}

// F3 alone finds the next match; Ctrl+F3 is left to others.
bool IsFindNextKey(const QKeyEvent* e)
{
    return e->key() == Qt::Key_F3 && !(e->modifiers() & Qt::ControlModifier);
}

QFont Zoomed(QFont font, int zoom)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * zoom / 100.0))));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * zoom / 100.0);
    return font;
}

} // namespace

COutputEditBase::COutputEditBase(CZizarirDoc* doc, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_pDoc(doc)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

COutputEditBase::~COutputEditBase() = default;

int COutputEditBase::CurrentZoom() const
{
    // What a damaged file stored is shown in range even before a generation writes it back.
    return m_pDoc ? ClampOutputZoom(ZoomSetting(m_pDoc->m_settings)) : 100;
}

void COutputEditBase::ShowOutput(const StyledText& text, PreparedDocument* prepared)
{
    // Building a script of two million characters takes longer than an edit: an edit that
    // leaves the text as it was leaves the pane as it was, and one that changes a part of it
    // has only that part replaced.
    const bool sameLook = m_reglagesAffiches && m_pDoc && CurrentZoom() == m_nZoomAffiche
        && *m_reglagesAffiches == m_pDoc->m_settings;
    if (sameLook && text.Text() == m_contenu.Text() && text.Runs() == m_contenu.Runs())
        return;
    // A new text keeps the place the reader had scrolled to.
    const int horizontal = horizontalScrollBar()->value();
    const int vertical = verticalScrollBar()->value();
    const bool first = !m_reglagesAffiches.has_value();
    if (sameLook && ReplaceChangedPart(*document(), m_contenu, text)) {
        m_contenu = text;
    } else if (!(sameLook && BringBackKept(text))) {
        // The document taken away is kept with what it shows, as long as it is not the
        // text control's own first one.
        const StyledText shown = std::move(m_contenu);
        const std::optional<ModelSettings> look = m_reglagesAffiches;
        const int zoom = m_nZoomAffiche;
        m_contenu = text;
        std::unique_ptr<QTextDocument> built;
        if (prepared && prepared->document && m_pDoc && prepared->look == m_pDoc->m_settings
            && prepared->zoom == CurrentZoom())
            built = std::move(prepared->document);
        QTextDocument* previous = Render(std::move(built));
        if (previous && look) {
            delete m_pGarde;
            m_pGarde = previous;
            m_contenuGarde = shown;
            m_reglagesGarde = *look;
            m_nZoomGarde = zoom;
        } else {
            delete previous;
        }
    }
    if (!first) {
        horizontalScrollBar()->setValue(horizontal);
        verticalScrollBar()->setValue(vertical);
    }
}

bool COutputEditBase::BringBackKept(const StyledText& text)
{
    if (!m_pGarde || m_nZoomGarde != m_nZoomAffiche || !m_pDoc || !(m_reglagesGarde == m_pDoc->m_settings)
        || !ReplaceChangedPart(*m_pGarde, m_contenuGarde, text))
        return false;
    QTextDocument* shown = document();
    const bool ours = shown->parent() == this;
    QTextDocument* kept = std::exchange(m_pGarde, nullptr);
    Attach(kept);
    if (ours) {
        m_pGarde = shown;
        m_contenuGarde = std::exchange(m_contenu, text);
    } else {
        m_contenu = text;
    }
    // The base font may have changed while the document was kept aside.
    if (kept->defaultFont() != Zoomed(BaseFont(), m_nZoomAffiche))
        ApplyBaseFont();
    setTextCursor(QTextCursor(kept));
    return true;
}

bool COutputEditBase::ReplaceChangedPart(QTextDocument& document, const StyledText& shownText, const StyledText& text)
{
    const QString& before = shownText.Text();
    const QString& after = text.Text();
    // A carriage return and the line feed after it make one line end in the edit: positions
    // in the edit would no longer be those of the text.
    if (before.contains(u'\r') || after.contains(u'\r'))
        return false;
    if (document.characterCount() - 1 != before.size())
        return false;
    // The parts to replace: a text mostly new is as quick to build afresh.
    const std::optional<std::vector<StyledTextChange>> parts = ChangedParts(shownText, text);
    if (!parts)
        return false;
    // One edit, laid out once; the reader's selection moves with the text around it. The
    // part further down goes first, so that the shown positions above it still hold.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (auto part = parts->rbegin(); part != parts->rend(); ++part) {
        cursor.setPosition(part->aStart);
        cursor.setPosition(part->aEnd, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        InsertStyledText(cursor, text, part->bStart, part->bEnd, m_pDoc->m_settings, m_nZoomAffiche);
    }
    cursor.endEditBlock();
    return true;
}

void COutputEditBase::ApplyZoom()
{
    // Same text, new size: the selection (and so the search position shown) stays.
    const QTextCursor before = textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    delete Render();
    const int last = std::max(0, document()->characterCount() - 1);
    QTextCursor after(document());
    after.setPosition(std::clamp(anchor, 0, last));
    after.setPosition(std::clamp(position, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(after);
}

void COutputEditBase::ApplyBaseFont()
{
    // A new font lays every line out again.
    const QFont font = Zoomed(BaseFont(), m_nZoomAffiche);
    if (document()->defaultFont() != font)
        document()->setDefaultFont(font);
}

QTextDocument* COutputEditBase::Render(std::unique_ptr<QTextDocument> built)
{
    m_nZoomAffiche = CurrentZoom();
    if (m_pDoc)
        m_reglagesAffiches = m_pDoc->m_settings;
    // The text is built away from the window. A plain-text layout lays out only the lines
    // shown and, after an edit, only the lines that changed: a script of two million
    // characters is never laid out whole. Its font and line options are given before the
    // layout: with one, each would go over every line again.
    const bool prepared = built != nullptr;
    QTextDocument* fresh = prepared ? built.release() : new QTextDocument;
    fresh->setParent(this);
    fresh->setDefaultFont(Zoomed(BaseFont(), m_nZoomAffiche));
    QTextOption lines = fresh->defaultTextOption();
    lines.setWrapMode(lineWrapMode() == NoWrap ? QTextOption::NoWrap : wordWrapMode());
    fresh->setDefaultTextOption(lines);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    if (!prepared) {
        fresh->setUndoRedoEnabled(false);
        if (m_pDoc)
            SetStyledText(*fresh, m_contenu, m_pDoc->m_settings, m_nZoomAffiche);
        else
            fresh->setPlainText(m_contenu.Text());
    }
    // The first document belongs to the text control, which deletes it itself.
    QTextDocument* previous = document();
    const bool ours = previous->parent() == this;
    Attach(fresh);
    ApplyBaseFont();
    setTextCursor(QTextCursor(document()));
    return ours ? previous : nullptr;
}

void COutputEditBase::Attach(QTextDocument* document)
{
    // Attaching a document lays out its lines for the viewport's width, and again when the
    // vertical bar it brings narrows the viewport. A text of more lines than the viewport
    // has pixels brings it for sure: shown first, the lines are laid out once.
    const bool barComing = isVisible() && verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded
        && !verticalScrollBar()->isVisibleTo(this) && document->blockCount() > viewport()->height();
    if (barComing)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setDocument(document);
    if (barComing)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void COutputEditBase::OnCopier()
{
    copy();
}

void COutputEditBase::OnRechercher()
{
    if (!m_pDoc)
        return;
    auto* dialog = new CDlgRecherche(&m_pDoc->m_strRecherche, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this](int result) { FinishFind(result == QDialog::Accepted); });
    dialog->open();
}

void COutputEditBase::FinishFind(bool accepted)
{
    if (accepted && m_pDoc) {
        const QString searched = m_pDoc->m_strRecherche;
        m_nPosRecherche = FindFolded(searched, 0);
        if (m_nPosRecherche < 0) {
            SelectMatch(0, 0);
            const QString message = QStringLiteral("Impossible de trouver ") + searched;
            if (UserPrompt* prompt = m_pDoc->Services().prompt) {
                prompt->ShowMessage(message, UserPrompt::Icon::Information);
            } else {
                auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Zizarir"), message,
                                            QMessageBox::Ok, this);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
            }
        } else {
            SelectMatch(m_nPosRecherche, int(searched.size()));
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void COutputEditBase::OnRechercherSuivant()
{
    if (!m_pDoc)
        return;
    const QString searched = m_pDoc->m_strRecherche;
    m_nPosRecherche = FindFolded(searched, m_nPosRecherche + 1);
    if (m_nPosRecherche < 0)
        m_nPosRecherche = FindFolded(searched, m_nPosRecherche + 1); // from the start again
    if (m_nPosRecherche < 0)
        SelectMatch(0, 0);
    else
        SelectMatch(m_nPosRecherche, int(searched.size()));
}

int COutputEditBase::FindFolded(const QString& searched, int from) const
{
    // Folding keeps one character for one, so a position in the folded text is a position
    // in the edit; a line break is one character, as the edit counts it.
    const QString text = toPlainText();
    if (from < 0 || from > text.size())
        return -1;
    return int(ToLowerCase(text, true).indexOf(ToLowerCase(searched, true), from));
}

void COutputEditBase::SelectMatch(int position, int length)
{
    QTextCursor cursor(document());
    const int last = std::max(0, document()->characterCount() - 1);
    cursor.setPosition(std::clamp(position, 0, last));
    cursor.setPosition(std::clamp(position + length, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void COutputEditBase::OnMasquer()
{
    Q_EMIT hideRequested();
}

QMenu* COutputEditBase::CreateContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("Fenêtre contextuelle"));
    menu->addAction(QStringLiteral("&Copier (Ctrl+C)"), this, &COutputEditBase::OnCopier);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Rechercher (Ctrl+F)"), this, &COutputEditBase::OnRechercher);
    menu->addAction(QStringLiteral("Suivant (F3)"), this, &COutputEditBase::OnRechercherSuivant);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Masquer"), this, &COutputEditBase::OnMasquer);
    return menu;
}

void COutputEditBase::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    setFocus(Qt::PopupFocusReason);
    event->accept();
}

void COutputEditBase::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    // A new widget font (a change of look) resets the text's default font: zoom it again.
    if (event->type() == QEvent::FontChange)
        ApplyBaseFont();
}

bool COutputEditBase::event(QEvent* event)
{
    // The edit's keys win over the window's shortcuts of the same keys while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsCopyKey(key) || IsFindKey(key) || IsFindNextKey(key)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void COutputEditBase::keyPressEvent(QKeyEvent* event)
{
    if (IsCopyKey(event)) {
        OnCopier();
    } else if (IsFindKey(event)) {
        OnRechercher();
    } else if (IsFindNextKey(event)) {
        OnRechercherSuivant();
    } else {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

void COutputEditBase::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !m_pDoc) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // One step per wheel event, whatever its distance.
    const QPoint delta = event->angleDelta();
    const int distance = delta.y() != 0 ? delta.y() : delta.x();
    std::int32_t& zoom = ZoomSetting(m_pDoc->m_settings);
    zoom = StepOutputZoom(zoom, ZoomStep(), distance > 0);
    ApplyZoom();
    // The zoom is saved with the model.
    m_pDoc->SetModifiedFlag(true);
    event->accept();
}
