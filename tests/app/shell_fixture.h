/*
 * Builds models in memory, turns them into file bytes and stands up a shell that can open them. A
 * test writes a model into the fixture's temporary folder, opens the returned path through the
 * manager and then drives the frame. The frame and the manager are given raw pointers to other
 * fixture members, so the order of construction and teardown matters.
 */
#pragma once
// The main window and the document manager wired to fakes, with a clean profile, and
// sample model files written by the model's own code.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/placement_store.h"
#include "app/recent_file_list.h"
#include "app/settings_profile.h"
#include "app/zizarir_doc_manager.h"
#include "common/files.h"
#include "mcd/draw_entite.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "support/fake_services.h"
#include "support/pump_events.h"
#include "support/fake_shell.h"


// The bytes of a model holding one entity per name, each with an identifier.
inline QByteArray SampleModelBytes(const QStringList& entities)
{
    CZizarirDoc doc;
    doc.ResetSettings();
    doc.m_settings.NbCopiesSauvegarde = 0;
    // Entities stand in a row: each is 120 wide and starts 200 after the last, at 20, 220, 420 and
    // so on, which leaves gaps of 80.
    int x = 20;
    for (const QString& name : entities) {
        auto* e = new CDrawEntite(&doc, CRect(x, 20, x + 120, 120));
        x += 200;
        doc.AddObject(e);
        e->m_pTitre = new CDrawTexte(&doc, name, e, TEXT_TITLE);
        e->m_pCorps = new CDrawTexte(&doc, QString(), e, TEXT_BODY);
        e->m_pCommentaire = new CDrawTexte(&doc, QString(), e, TEXT_COMMENT);
        auto* id = new CUnParametre;
        // An entity named "Client" gets the identifier "id_client".
        id->strNom = QStringLiteral("id_") + name.toLower();
        id->bIdentifiant = 1;
        e->m_pCorps->lstParametres.append(id);
        doc.AddObject(e->m_pTitre);
        doc.AddObject(e->m_pCorps);
        doc.AddObject(e->m_pCommentaire);
    }
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed write returns -1 and a partial one a smaller count, so both give false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ShellFixture {
    QTemporaryDir dir;
    SettingsProfile profile;
    FakeUserPrompt prompt;
    FakeFileChooser chooser;
    FakeOutputSink output;
    PlacementStore placements;
    std::unique_ptr<RecentFileList> recent;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CZizarirDocManager> docs;

    ShellFixture()
    {
        // Settings left by an earlier test must be gone before the recent list and the frame are
        // built.
        QSettings().clear();
        ForgetOpenDirectory();
        InitStartDirectory(dir.path());
        recent = std::make_unique<RecentFileList>();
        frame = std::make_unique<CMainFrame>(&profile);
        DocumentServices services;
        services.profile = &profile;
        services.prompt = &prompt;
        services.files = &chooser;
        services.output = &output;
        docs = std::make_unique<CZizarirDocManager>(frame.get(), services, &placements, recent.get());
        frame->show();
    }
    ~ShellFixture()
    {
        // The manager was given the frame's raw pointer, so it goes first.
        docs.reset();
        frame.reset();
        ForgetOpenDirectory();
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    QString WriteModel(const QString& name, const QStringList& entities = {QStringLiteral("Client")})
    {
        const QString path = Path(name);
        WriteFile(path, SampleModelBytes(entities));
        return path;
    }

    // Counts windows, not documents: two views of one model count as two.
    int WindowCount() const { return int(frame->MdiArea()->subWindowList().size()); }
};
