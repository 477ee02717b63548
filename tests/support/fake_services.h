#pragma once
// Test doubles of the services a document reaches the user interface through.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "mld/styled_text.h"
#include "model/generation_job.h"
#include "model/services/document_services.h"
#include "model/services/generation_launcher.h"
#include "model/services/output_sink.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "support/fake_dialogs.h"

// Keeps every job it is handed, for the test to inspect.
class FakeGenerationLauncher : public GenerationLauncher {
public:
    void Launch(std::unique_ptr<GenerationJob> job) override { jobs.push_back(std::move(job)); }
    void StopAndWait(CZizarirDoc*) override { ++stops; }

    std::vector<std::unique_ptr<GenerationJob>> jobs;
    int stops = 0;
};

// Records the messages; answers questions with preset answers.
class FakeUserPrompt : public UserPrompt {
public:
    void ShowMessage(const QString& text, Icon) override { messages.append(text); }
    bool AskYesNo(const QString& text) override { questions.append(text); return yes; }
    bool AskRetry(const QString& text) override { questions.append(text); return retry; }
    bool AskCorrectIgnore(const QString& text) override { questions.append(text); return correct; }
    // With `yesNoCancel` set, its answers in the order they are given; `whileAsked` runs
    // once, as a person acting while the first such question is open.
    Answer AskYesNoCancel(const QString& text) override
    {
        if (yesNoCancel.isEmpty())
            return UserPrompt::AskYesNoCancel(text);
        questions.append(text);
        if (auto act = std::exchange(whileAsked, {}))
            act();
        return yesNoCancel.isEmpty() ? Answer::Cancel : yesNoCancel.takeFirst();
    }

    QList<Answer> yesNoCancel;
    std::function<void()> whileAsked;
    QStringList messages;
    QStringList questions;
    bool yes = true;
    bool retry = false;
    bool correct = false;
};

class FakeOutputSink : public OutputSink {
public:
    void CreateTabs(CZizarirDoc*, const QString& title) override { events.append(QStringLiteral("create ") + title); }
    void RelabelTabs(CZizarirDoc*, const QString& title) override { events.append(QStringLiteral("relabel ") + title); }
    void RemoveTabs(CZizarirDoc*) override { events.append(QStringLiteral("remove")); }
    void ShowOutputs(CZizarirDoc*, const StyledText& mld, const StyledText& sql, PreparedDocument*,
                     PreparedDocument*) override
    {
        lastMld = mld;
        lastSql = sql;
        ++shown;
    }

    QStringList events;
    StyledText lastMld;
    StyledText lastSql;
    int shown = 0;
};

// A window of a document for tests: counts the zoom displays asked for and places the mouse.
class FakeView : public ViewContext {
public:
    // A window after its first display, showing illustrations, attributes and data types.
    FakeView()
    {
        m_bAfficherTitre = 1;
        m_bAfficherRubrique = 1;
        m_bAfficherType = 1;
    }

    void PostZoomDisplay() override { ++zoomPosts; }
    CPoint LogicalCursorPos() const override { return mouse; }
    const AttributeDragMark* AttributeDrag() const override { return drag; }

    int zoomPosts = 0;
    CPoint mouse;
    // The attribute drag the window shows, if any.
    const AttributeDragMark* drag = nullptr;
};

// A document wired to fakes, with one window attached.
struct TestDocument {
    FakeGenerationLauncher launcher;
    FakeUserPrompt prompt;
    FakeOutputSink output;
    FakeDialogService dialogs;
    FakeView view;
    CZizarirDoc doc;

    TestDocument()
        : doc(MakeServices(this))
    {
        doc.AttachView(&view);
    }
    ~TestDocument() { doc.DetachView(&view); }

private:
    static DocumentServices MakeServices(TestDocument* self)
    {
        DocumentServices s;
        s.generation = &self->launcher;
        s.prompt = &self->prompt;
        s.output = &self->output;
        s.dialogs = &self->dialogs;
        return s;
    }
};
