#pragma once
// The documents the output panes show, built away from the user-interface thread. A pane
// shows a small change of its text by replacing that part, but lays out a text mostly new
// (the first result, a large paste, a change of look) whole, which for a model of a hundred
// thousand tables takes seconds: such a result comes with its documents built on threads of
// their own, fed with each part of the texts as the generation writes it, and the pane only
// takes them.
#include <QTextDocument>
#include <QThread>

#include <climits>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "mld/styled_text.h"
#include "model/model_settings.h"

class QThread;

// A pane's text built into a document under one look; the document belongs to the thread
// named when it was built, with no layout yet.
struct PreparedDocument {
    std::unique_ptr<QTextDocument> document;
    // The settings the styles were resolved against, the panes' zooms brought into range.
    ModelSettings look{};
    int zoom = 100;
};

// What the panes show, as the last result applied left them, and the thread they live on.
struct ShownOutputs {
    StyledText mld;
    StyledText sql;
    // The settings that result was generated under (its zooms in range); none when unknown.
    std::optional<ModelSettings> look;
    QThread* owner = nullptr;
};

// The settings as the panes will style a result with them: the zooms brought into range.
ModelSettings PaneLook(const ModelSettings& settings);

// Builds one document, piece after piece, on a thread of its own.
class StyledDocumentBuilder {
public:
    StyledDocumentBuilder(const ModelSettings& look, int zoom, QThread* owner);
    // A builder not finished stops after the piece at hand; its document is freed.
    ~StyledDocumentBuilder();
    StyledDocumentBuilder(const StyledDocumentBuilder&) = delete;
    StyledDocumentBuilder& operator=(const StyledDocumentBuilder&) = delete;

    // The characters of `text` from the end of what was given so far, to be built next: up
    // to the end of its last run, or all of them when `whole`.
    void Follow(const StyledText& text, bool whole);
    // How many characters were given.
    int Given() const { return int(std::min<qsizetype>(m_given.Text().size(), INT_MAX)); }
    // The whole text: its part not yet given is built, then the document is handed over,
    // moved to the owner thread, provided the pieces given make `whole` (the same characters
    // in the same styles); nothing otherwise.
    PreparedDocument Finish(const StyledText& whole);

private:
    void Run();

    ModelSettings m_look;
    int m_zoom;
    QThread* m_owner;
    // What was given, for the check at the end.
    StyledText m_given;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<StyledText> m_pieces;
    bool m_finished = false;
    bool m_abandoned = false;
    std::unique_ptr<QTextDocument> m_document;
    std::unique_ptr<QThread> m_thread;
};

// The documents of one job's two texts. A text bound to be laid out whole (under a look
// other than the one shown, or more than three times the text shown) is handed to a builder
// as the generation writes it (Written after each table) and finished with the job (Finish).
// A text that may change only a part of what is shown gets none: the pane replaces that part
// itself.
class PaneDocumentsFeed {
public:
    // Nothing is built without `shown`.
    PaneDocumentsFeed(std::shared_ptr<const ShownOutputs> shown, const ModelSettings& settings);

    void Written(const StyledText& mld, const StyledText& sql);
    void Finish(const StyledText& mld, const StyledText& sql, PreparedDocument& mldDocument,
                PreparedDocument& sqlDocument);

private:
    struct Pane {
        const StyledText* shown = nullptr;
        int zoom = 100;
        std::unique_ptr<StyledDocumentBuilder> builder;
    };
    // Hands the part of `text` written since the last piece to the pane's builder (started
    // when the text is bound to be laid out whole): once it is long enough, or `whole`.
    void Follow(Pane& pane, const StyledText& text, bool whole);

    std::shared_ptr<const ShownOutputs> m_shown;
    ModelSettings m_look{};
    bool m_sameLook = false;
    Pane m_mld;
    Pane m_sql;
};
