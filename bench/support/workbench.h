#pragma once
// A model open in a window of 1600 x 1000 with its two output panes, as the main window shows
// it, and the waits of a person's inputs on it: each input given from the benchmark, then the
// event loop run until the result is there, while the loop is watched (bench_wait).
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
#include "support/bench_view.h"
#include "support/event_loop_watch.h"
#include "support/generated_mcd.h"
#include "support/process_memory.h"
#include "view/zizarir_view.h"

namespace bench_wait {

struct Workbench {
    COutputWndMLD mldPane;
    COutputWndSQL sqlPane;
    OutputPanes panes{&mldPane, &sqlPane};
    QTemporaryDir modelDir;
    int applied = 0;
    int committed = 0;
    // The results applied when the program last gave back the memory it freed.
    int appliedAtIdleWork = -1;
    std::unique_ptr<CZizarirDoc> doc;
    std::unique_ptr<GenerationService> service;
    std::unique_ptr<CZizarirView> view;
    EventLoopWatch watch;

    // The generated model of `entities` with every leg kind (the program benchmark's model:
    // 126,023 elements at 5,000 entities), written to a file and opened from it, as a person's
    // is: a model built in memory keeps its links in the order they were made, which the first
    // undo puts in file order.
    explicit Workbench(int entities)
    {
        mldPane.resize(900, 250);
        sqlPane.resize(450, 600);
        mldPane.show();
        sqlPane.show();
        service = std::make_unique<GenerationService>(RunGenerationJob, [this](GenerationResult& r) {
            ApplyGenerationResult(*doc, r);
            ++applied;
        });
        DocumentServices services;
        services.generation = service.get();
        services.output = &panes;
        doc = std::make_unique<CZizarirDoc>(services);
        const QString path = modelDir.filePath(QStringLiteral("modele.duz"));
        {
            CZizarirDoc maker;
            maker.ResetSettings();
            maker.m_settings.FormatSGBD = SGBD_POSTGRESQL;
            bench_model::GenerateWithEveryLegKind(maker, entities);
            if (!modelDir.isValid() || !maker.OnSaveDocument(path))
                qFatal("The generated model could not be written");
        }
        // The model is opened in memory given back, as a program just started meets it.
        bench_memory::ReleaseFreedMemory();
        if (!doc->OnOpenDocument(path))
            qFatal("The generated model could not be opened again");
        doc->m_bMagnetisme = 0;
        QObject::connect(doc.get(), &CZizarirDoc::editCommitted, [this] { ++committed; });
        QObject::connect(service.get(), &GenerationService::idleWorkStarting, doc.get(), &CZizarirDoc::ReleaseIdleMemory);
        QObject::connect(service.get(), &GenerationService::idleWorkDone, [this] { appliedAtIdleWork = applied; });
        panes.CreateTabs(doc.get(), QStringLiteral("modele"));
        view = std::make_unique<CZizarirView>(doc.get());
        bench_view::Show(*view, *doc);
        view->OnActivateView(true);
        const int before = applied;
        doc->CheckpointOpened();
        WaitForResult(before);
        // The panes lay out the lines they show: the first result's are laid out here, as
        // the program has them laid out by the time a person edits.
        for (QPlainTextEdit* edit : mldPane.findChildren<QPlainTextEdit*>() + sqlPane.findChildren<QPlainTextEdit*>())
            edit->document()->documentLayout()->documentSize();
        // A person looks at the model opened before the first edit, by which time the program
        // has done the idle work that follows a result. The model here is opened in a heap
        // given back (see above), whose huge pages the giving back broke up: without that
        // work every edit of the benchmarks after the first of a process ran in small pages.
        if (!WaitForIdleWork())
            qFatal("The program did no idle work after the open");
    }

    ~Workbench()
    {
        service->StopAndWait(doc.get());
        doc->DetachView(view.get());
        view.reset();
        doc.reset();
    }

    // At a person's pace, as the program benchmark (bench/program/drive.py) gives its inputs:
    // the next input comes 1.5 s after the last result, the event loop running meanwhile, so
    // that what the last input left to the program's timers and workers (its older undo state
    // compressed a second after it, what left the model destroyed) is where it would be, not
    // forced to its end.
    void Settle()
    {
        QEventLoop loop;
        QTimer::singleShot(kPaceMs, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::processEvents();
    }
    static constexpr int kPaceMs = 1500;

    // Runs the event loop until the result of the job launched is applied to the panes, then
    // once more for the repaint it asked for.
    void WaitForResult(int before)
    {
        QCoreApplication::processEvents();
        while (applied == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    // Runs the event loop until the program, idle for a moment since the last result, has
    // given back the memory it freed and prepared what it keeps for the next input, as a
    // person would find it a moment after an input; false when it did not within 10 s.
    bool WaitForIdleWork()
    {
        const auto done = [this] { return appliedAtIdleWork == applied; };
        if (!done()) {
            QEventLoop loop;
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            QObject::connect(service.get(), &GenerationService::idleWorkDone, &loop, [&] {
                if (done())
                    loop.quit();
            });
            loop.exec();
        }
        QCoreApplication::processEvents();
        return done();
    }

    // Runs the event loop until the edit is an undo step, then once more for the repaint.
    void WaitForCommit(int before)
    {
        QCoreApplication::processEvents();
        while (committed == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    // Gives `input` as a person does and waits until its result is there: the LDD pane
    // showing the result of the job it launched ("ldd"), or, when it launched none (a move,
    // the undo of a move), the window showing it ("shown"). `commits`: the input is an edit
    // that becomes an undo step through a posted commit (an undo or redo is one already).
    void Time(Waits& waits, const std::string& name, const std::function<void()>& input, bool commits)
    {
        Settle();
        const int committedBefore = committed;
        const int appliedBefore = applied;
        const quint64 job = doc->CurrentJobId();
        watch.Start();
        input();
        Finish(waits, name, committedBefore, appliedBefore, job, commits);
    }

    // The waiting part of Time, for an input whose timing began with watch.Start() inside
    // it (a dialog's OK).
    void Finish(Waits& waits, const std::string& name, int committedBefore, int appliedBefore, quint64 job,
                bool commits)
    {
        const QTextDocument* mldShown = panes.MldEdit(doc.get())->document();
        const QTextDocument* sqlShown = panes.SqlEdit(doc.get())->document();
        if (commits)
            WaitForCommit(committedBefore);
        const bool regenerated = doc->CurrentJobId() != job;
        if (regenerated)
            WaitForResult(appliedBefore);
        else
            QCoreApplication::processEvents();
        Wait wait = watch.Stop();
        // A pane that builds its text again whole shows a new document; one that changes a
        // part edits the document it shows, or the one it kept aside.
        for (const QTextDocument* shown : {panes.MldEdit(doc.get())->document(), panes.SqlEdit(doc.get())->document()}) {
            if (shown != mldShown && shown != sqlShown && !m_documentsShown.contains(shown))
                wait.panesRebuilt = true;
            m_documentsShown.insert(shown);
        }
        waits.Add(name, regenerated ? "ldd" : "shown", wait);
    }

    QSet<const QTextDocument*> m_documentsShown;

    CDrawEntite* EntityAt(int index) const
    {
        int seen = 0;
        for (CDrawObj* e : doc->m_objets)
            if (auto* entity = dynamic_cast<CDrawEntite*>(e); entity && seen++ == index)
                return entity;
        return nullptr;
    }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &press);
        QCoreApplication::sendEvent(view.get(), &release);
    }
};

} // namespace bench_wait
