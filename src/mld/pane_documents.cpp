#include "mld/pane_documents.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QThread>

#include <algorithm>
#include <tuple>

#include "model/output_zoom.h"

namespace {

int Length(const StyledText& text)
{
    return int(std::min<qsizetype>(text.Text().size(), INT_MAX));
}

// A piece is handed over once this many characters were written past the last one: small
// enough that the builder keeps up with the writing, large enough that handing over costs
// nothing beside it.
constexpr int kPieceCharacters = 1 << 16;

} // namespace

ModelSettings PaneLook(const ModelSettings& settings)
{
    ModelSettings look = settings;
    look.ZoomMLD = ClampOutputZoom(look.ZoomMLD);
    look.ZoomLDD = ClampOutputZoom(look.ZoomLDD);
    return look;
}

StyledDocumentBuilder::StyledDocumentBuilder(const ModelSettings& look, int zoom, QThread* owner)
    : m_look(look)
    , m_zoom(zoom)
    , m_owner(owner)
{
    m_thread.reset(QThread::create([this] { Run(); }));
    m_thread->start();
}

StyledDocumentBuilder::~StyledDocumentBuilder()
{
    {
        const std::lock_guard guard(m_lock);
        m_abandoned = true;
    }
    m_wake.notify_one();
    if (m_thread)
        m_thread->wait();
}

void StyledDocumentBuilder::Follow(const StyledText& text, bool whole)
{
    const int from = Length(m_given);
    // Characters after the last run may still join it (a line feed that the next piece in
    // the same style covers): until the text is whole, they wait.
    const int to = whole ? Length(text) : std::min(Length(text), text.Runs().empty() ? 0 : text.Runs().back().end);
    if (to <= from)
        return;
    StyledText piece = text.Mid(from, to);
    m_given.Append(piece);
    {
        const std::lock_guard guard(m_lock);
        m_pieces.push_back(std::move(piece));
    }
    m_wake.notify_one();
}

PreparedDocument StyledDocumentBuilder::Finish(const StyledText& whole)
{
    Follow(whole, true);
    {
        const std::lock_guard guard(m_lock);
        m_finished = true;
    }
    m_wake.notify_one();
    // The pieces were taken from the text as it grew: a text written again in between (a
    // script that gave way to an error message) is not the one built. This is looked at
    // while the last pieces are being built.
    const bool same = Length(m_given) == Length(whole) && CommonEnds(m_given, whole).prefix == Length(whole);
    m_thread->wait();
    PreparedDocument prepared;
    if (!same)
        return prepared;
    prepared.document = std::move(m_document);
    prepared.look = m_look;
    prepared.zoom = m_zoom;
    return prepared;
}

void StyledDocumentBuilder::Run()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    bool first = true;
    for (;;) {
        StyledText piece;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_abandoned || m_finished || !m_pieces.empty(); });
            if (m_abandoned)
                return;
            if (m_pieces.empty())
                break; // finished, every piece built
            piece = std::move(m_pieces.front());
            m_pieces.pop_front();
        }
        if (first) {
            SetStyledText(*document, piece, m_look, m_zoom);
            first = false;
        } else {
            // Each piece goes at the end, as one insertion of the whole text would put it.
            QTextCursor cursor(document.get());
            cursor.movePosition(QTextCursor::End);
            cursor.beginEditBlock();
            InsertStyledText(cursor, piece, 0, Length(piece), m_look, m_zoom);
            cursor.endEditBlock();
        }
    }
    if (first)
        SetStyledText(*document, StyledText(), m_look, m_zoom);
    // Only the thread a document belongs to can give it to another.
    document->moveToThread(m_owner ? m_owner : QCoreApplication::instance()->thread());
    m_document = std::move(document);
}

PaneDocumentsFeed::PaneDocumentsFeed(std::shared_ptr<const ShownOutputs> shown, const ModelSettings& settings)
    : m_shown(std::move(shown))
    , m_look(PaneLook(settings))
{
    if (!m_shown)
        return;
    m_sameLook = m_shown->look && *m_shown->look == m_look;
    m_mld.shown = &m_shown->mld;
    m_mld.zoom = m_look.ZoomMLD;
    m_sql.shown = &m_shown->sql;
    m_sql.zoom = m_look.ZoomLDD;
}

void PaneDocumentsFeed::Written(const StyledText& mld, const StyledText& sql)
{
    Follow(m_mld, mld, false);
    Follow(m_sql, sql, false);
}

void PaneDocumentsFeed::Follow(Pane& pane, const StyledText& text, bool whole)
{
    if (!pane.shown)
        return;
    if (!pane.builder) {
        // Under a new look the pane styles the whole text again; a text more than three times
        // the one shown is, whatever it holds, more than half new, which the pane lays out
        // whole too.
        if (m_sameLook && text.Text().size() <= 3 * pane.shown->Text().size())
            return;
        pane.builder = std::make_unique<StyledDocumentBuilder>(m_look, pane.zoom, m_shown->owner);
    } else if (!whole && Length(text) - pane.builder->Given() < kPieceCharacters) {
        return;
    }
    pane.builder->Follow(text, whole);
}

void PaneDocumentsFeed::Finish(const StyledText& mld, const StyledText& sql, PreparedDocument& mldDocument,
                               PreparedDocument& sqlDocument)
{
    // Both are given all their text before either is waited for: they end side by side.
    Follow(m_mld, mld, true);
    Follow(m_sql, sql, true);
    for (auto [pane, text, prepared] : {std::tuple(&m_mld, &mld, &mldDocument), std::tuple(&m_sql, &sql, &sqlDocument)}) {
        if (pane->builder)
            *prepared = pane->builder->Finish(*text);
        pane->builder.reset();
    }
}
