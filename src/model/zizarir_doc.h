#pragma once
// One open model: its elements (owned, in drawing order), settings, urbanisation views,
// string records, undo and redo snapshots, and the change notification that ends every
// edit and starts the background generation.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/link_order.h"
#include "model/model_settings.h"
#include "model/services/document_services.h"
#include "model/tool_choice.h"
#include "model/complements_script.h"
#include "model/sgbd_perso.h"
#include "model/types_libres.h"
#include "model/undo_entry.h"
#include "platform/archive_mark.h"

class Archive;
class CUneVueUrbanisme;
class GenerationJob;
class PlacesByNumber;
struct SerialClass;
class ProgressReport;
class ViewContext;

// The cursor the views show for the current tool.
struct CursorRecord {
    int bSysteme = 1;                         // system cursor (1) or resource (0)
    int nRessource = 0;
    QString strSysteme = QStringLiteral("IDC_ARROW");
    int bVerrou = 0;                          // locked: cursor requests are ignored
};

class CPtrListParametre;

class CZizarirDoc : public QObject {
    Q_OBJECT
public:
    explicit CZizarirDoc(const DocumentServices& services = {}, QObject* parent = nullptr);
    ~CZizarirDoc() override;

    // ---- Members ------------------------------------------------------------------------
    int m_bFullLoad = 1;
    CursorRecord m_curseur;
    // The entries of the undo and redo stacks (see model/undo_entry.h).
    using ValueRuns = undo::ValueRuns;
    using RecordShape = undo::RecordShape;
    using StateRecords = undo::StateRecords;
    using UndoEntry = undo::UndoEntry;
    QList<UndoEntry> m_undoStack;           // oldest first; the tail is the current state
    QList<UndoEntry> m_redoStack;
    QList<CUneVueUrbanisme*> m_vuesUrbanisme; // owned
    int m_nGrille = 10;
    // The grid step is kept within these bounds wherever it is read or loaded.
    static constexpr int GRILLE_MIN = 5;
    static constexpr int GRILLE_MAX = 50;
    int m_bAfficherGrille = 0;
    int m_bMagnetisme = 0;
    int m_bDemiGrille = 0;
    QString m_strScriptRetro;
    COLORREF m_crGrille = 0;
    int m_nGeneration = 0;                   // job number of the latest job, 1..999
    ModelSettings m_settings;
    SgbdPerso m_sgbdPerso;
    TypesLibres m_typesLibres;
    ComplementsScript m_complementsScript;
    ObjectList m_objets;                     // owned; list order is drawing order
    ObjectList m_objetsTemp;                 // scratch list of a snapshot or a paste; borrows
    int m_bIdAlternatif = 0;                 // alternate-identifier mode
    int m_bVueUML = 0;
    int m_bVueMLDFleche = 0;
    int m_bVueMLDCrowsFoot = 0;
    std::atomic<int> m_nErreursMLD{0};       // error count of the last applied generation
    // Remembered while the document is open, never stored: the last text searched (the
    // diagram and both output panes share it) and the texts of the last attribute rename
    // (the characters to replace, their replacement).
    QString m_strRecherche, m_strDialogue1, m_strDialogue2;
    int m_nVueMax = 0;
    int m_bVerifierModele = 1;
    int m_bResetUML = 1;
    int m_nHauteurTwips[4] = {0, 0, 0, 0};
    double m_dZoom = 1.0;
    // Set while the sizes are scaled for a picture at a higher resolution (m_dZoom the factor).
    int m_bEchelle = 0;
    // Sizes of the drawing in pixels at 100 % (marks, insets, dashes), scaled with the rest.
    DrawingMetrics m_metriques;
    int m_nLargeur = 10000;
    int m_nHauteur = 10000;
    int m_nModeMapping = 8;
    COLORREF m_crFondDocument = 0xF0F0F0;
    // Arrow heads (length, width) of the arrow sizes 0, 1 and 2.
    struct TeteFleche {
        int nLongueur = 0;
        int nLargeur = 0;
    };
    std::array<TeteFleche, 3> m_teteFleche{{{5, 9}, {11, 12}, {17, 12}}};
    // Name counters of new elements, one per kind (the UML class shares the entity's).
    enum Compteur {
        CompteurLien, CompteurRelation, CompteurTitre, CompteurEntite, CompteurImage, CompteurProf,
        CompteurCrayon, CompteurHeritage, CompteurContrainte, CompteurCif, CompteurRegle,
        CompteurRectangle, CompteurEllipse, CompteurTrait, CompteurFleche, CompteurCount
    };
    std::array<int, CompteurCount> m_compteurs{};

    // ---- Services and windows -----------------------------------------------------------
    const DocumentServices& Services() const { return m_services; }
    void SetServices(const DocumentServices& services) { m_services = services; }
    // The windows showing this document register themselves; the first registered is
    // active until another is made active.
    void AttachView(ViewContext* view);
    void DetachView(ViewContext* view);
    void SetActiveView(ViewContext* view);
    ViewContext* GetActiveView() const;
    const QList<ViewContext*>& Views() const { return m_views; }

    // ---- Object store -------------------------------------------------------------------
    void AddObject(CDrawObj* element);
    void RemoveObject(ViewContext* view, CDrawObj* element, bool force);
    // Takes an element out of the element list without deleting it (removal cascade).
    void DetachObject(CDrawObj* element);
    void SnapToGrid(CRect& r) const;
    // The snapping step: the grid kept within GRILLE_MIN..GRILLE_MAX (whatever a caller
    // stored), halved with the half-step grid.
    int GetGridStep() const;
    // A snapping offset: each component loses its remainder modulo the grid step.
    CSize SnapOffset(CSize offset) const;
    // The current tool of the document's windows, which the program's other models share
    // when its owner hands one choice to them all: an element `DrawType`, or TOOL_SELECT,
    // TOOL_CASSER_ARC, TOOL_VIGNETTE. SetToolKind shows its cursor too; StoreToolKind only
    // records it.
    ToolChoice& Tool() { return m_services.tools ? *m_services.tools : m_ownTool; }
    int ToolKind() const { return m_services.tools ? m_services.tools->kind : m_ownTool.kind; }
    void SetToolKind(int kind, bool force);
    void StoreToolKind(int kind) { Tool().kind = kind; }
    void RefreshViews();
    void UpdateAllViews(ViewContext* sender = nullptr);
    // The sizes or places of `changed` may have changed: every window measures them again
    // (everything, when they are the whole model) and is painted.
    void UpdateViewsOf(const QList<CDrawObj*>& changed);
    // How many elements were put into the list so far, by any way: a list that holds the
    // same addresses as before, with this count unchanged, holds the same elements.
    quint64 ElementsInserted() const { return m_nElementsInserted; }
    void DeleteAllObjects();
    // The last window of the document closes: stop the generation jobs, remove the tabs.
    void PreCloseFrame(ViewContext* closingView);
    // The element whose identifier (or, in alternate-identifier mode, alternate identifier)
    // is `number`; the first from the head when several match; null when none does.
    CDrawObj* FindByNumber(int number) const;
    bool Contains(const CDrawObj* element) const;
    // Whether an element is in the scratch list, in constant time.
    bool IsInTempList(const CDrawObj* element) const;
    // Whether the scratch list holds no element twice. Tells each element its place in the
    // list, which then answers IsInTempList without an index.
    bool TempListHoldsEachOnce() const;
    // Sets the scratch list (empties it by default) and drops the index IsInTempList keeps
    // of the old one: a new list may take the old one's memory and size.
    void SetTempList(ObjectList list = {});
    // Adds an element at the end of the scratch list; the index follows it.
    void AppendToTempList(CDrawObj* element);
    // Destroys lists of records that left the model (a result's former rows) on the undo
    // worker.
    void DisposeLater(std::vector<CPtrListParametre> lists);

    bool IsModified() const { return m_bModified; }
    // Marks the document modified for saving, and its model as changed since the newest
    // undo state when `modified`.
    void SetModifiedFlag(bool modified = true);
    // The modified mark alone (the title, the prompt to save), for an edit already recorded
    // or found to change nothing.
    void SetModifiedMark(bool modified);
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    QString GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path) { m_strPathName = path; }

    // ---- Change notification, undo and paste ----------------------------------------------
    // How every edit ends. An edit asks for its commit; once control is back in the event
    // loop, one change notification records all the edits asked for meanwhile as one undo
    // step, regenerating when any of them asked for it, and `editCommitted` tells the
    // windows. CommitEdit records at once (a dialog's OK); FlushCommit runs a commit asked
    // for and not yet run, as undo, redo, saving and pasting do first.
    enum class Commit { None, Snapshot, Regenerate };
    void RequestCommit(Commit kind);
    // The same for an edit that changed no element but `changed` (a move: the elements
    // moved and those their move lays out again). While every edit of a step names what it
    // changed, the step's undo state writes those elements afresh and takes the others'
    // records from the state before. An edit that regenerates names what it changed (a
    // deletion: the elements joined to those that went): alone in its step, the model is
    // then checked around them when the checks can tell that is enough.
    void RequestCommit(Commit kind, const ObjectList& changed);
    // `edited`, when given, is all the edit changed (an element's dialog: the element, its
    // texts and what they lay out again): the model is then checked around it alone when
    // the checks can tell that is enough.
    void CommitEdit(Commit kind, const ObjectList* edited = nullptr);
    void FlushCommit();
    // Records an edit (a dialog's OK), made with FlushCommit run before it, when it changed
    // the elements: their state is written and compared with the undo state from before
    // the edit. False, and nothing recorded, when they are as they were. `edited` as for
    // CommitEdit, and all that changed since the newest undo state: the elements are then
    // compared there alone.
    bool CommitIfChanged(Commit kind, const ObjectList* edited = nullptr);
    // A change that is no edit of the elements (a setting, the script complements, the
    // reverse engineering before its step, an export): the model is derived and a
    // generation job launched, which writes the export files given; no undo step. What the
    // derivation brings or takes keeps the newest undo state describing the model.
    void Regenerate(const QString& xmlPath = {}, const QString& sqlPath = {});
    // The checks of the model after an edit that regenerates nothing (a picture, graphic
    // elements deleted): each element's views and what the model gives it, the derived UML
    // elements' views; the elements' caches dropped.
    void CheckAfterEdit();
    // Whether the model is the newest undo state: nothing changed it since it was written.
    bool AtNewestUndoState() const { return !m_bEditedSinceUndoState; }
    // Runs `change`, a command that is no edit of the elements but may measure them again
    // (a notation, a presentation, a display switch, the zoom, a setting): when the model
    // was its newest undo state before, that state follows what the command changed, and no
    // step is recorded. Nested runs leave that to the outermost.
    void KeepNewestStateAcross(const std::function<void()>& change);
    // Makes this document, a job's own and still empty, hold the logical model of an undo
    // state another document wrote: read, derived, and cut to what takes part in the
    // logical model, as a job's copies are. Each element keeps the number its record was
    // written with, that of the live element; `places` tells, for each, where that element
    // stood in its list. False when the state cannot be read.
    bool ReadLogicalModel(const QByteArray& state, QHash<const CDrawObj*, qsizetype>& places);
    Commit PendingCommit() const { return m_pendingCommit; }
    void CheckModel();
    // The checks of the model run over `elements` alone, in their order; the elements that
    // ask to leave the model are added to `toRemove`.
    void RunChecks(const ObjectList& elements, ObjectList& toRemove);
    // The derivation of a model that was derived before an edit of `edited` alone: the
    // elements within reach of the checks are checked again. What it went through, or none
    // when it could not tell that was enough (inherited attributes or derived UML elements
    // near the edit, a change of the views, a check that changed something or removes an
    // element) and the caller derives the whole model. The caches of the elements it goes
    // through are dropped; those of the others the edit can have made wrong, the edit drops
    // (a dialog drops every element's).
    std::optional<QSet<const CDrawObj*>> DeriveAround(const ObjectList& edited);
    // Derives the model around `edited` when that is enough, else whole; what the
    // derivation around went through, or none when the whole model was derived.
    std::optional<QSet<const CDrawObj*>> DeriveAroundOrWhole(const ObjectList* edited);
    void ResetUmlDerived();
    void UpdatePresentationFlags(bool bGenerer, bool bForce, ViewContext* exceptView);
    void UndoRedo(bool bUndo);
    bool CanUndo() const { return m_undoStack.size() >= 2; }
    // Waits until the worker has made every older state small, and stores them.
    void FinishSnapshotCompression();
    // The state an entry of either stack holds, made from the states it is the changes of;
    // empty when they cannot be made.
    QByteArray StateOf(const UndoEntry& entry) const;
    // The program is idle: the next undo state's buffer is kept mapped, the others given back.
    void ReleaseIdleMemory();
    // The lists of linked elements (see LinkOrder): one changed, the element list put in
    // another order, every list made again in list order.
    void NoteLinksChanged(CDrawObj* element);
    void ForgetLinkOrder();
    void RegisterAllLinks();
    LinkOrder m_linkOrder;
    bool CanRedo() const { return !m_redoStack.isEmpty(); }
    // Reads a clipboard stream into the model; false (model unchanged) when it is damaged.
    bool Paste(ViewContext* view, const QByteArray& stream);
    // The clipboard stream of the elements the view's selection collects.
    QByteArray Copy(ViewContext* view);
    // The job of the next change notification (monotonic; stale jobs are dropped).
    quint64 CurrentJobId() const { return m_nJobId.load(); }
    // The result of job `jobId` is shown (its panes and rows applied).
    void NoteResultShown(quint64 jobId) { m_nShownJobId = jobId; }
    // Whether the panes show the result of the newest job built: none is under way.
    bool NewestResultShown() const;
    // How many times the derived-data passes have run over the model (a regenerating
    // commit): two readings that differ tell that the model was derived in between.
    quint64 Derivations() const { return m_nDerivations; }
    // The elements each thread takes in a pass over a large model (the job's copies, a whole
    // undo state): a model of two slices or more is gone through by the interface thread and
    // helpers together, each over its own part of the list.
    qsizetype m_nParallelSlice = 8192;

    // ---- Derived-data passes the change notification runs --------------------------------
    // Empties every text's inherited rows, clears every element's chain mark and drops
    // every element's caches: a derivation starts from what the elements hold, never from
    // answers cached before the edit it follows.
    void ResetDerivedData();
    // Removes every UML generalisation link chain, then rebuilds the derived UML data and
    // arranges the list while some window shows the UML or the MLD presentation.
    void RebuildDerivedUml();
    // Reorders the element list after many elements came or moved at once: line and arrow
    // chains in one piece, link chains just before the first element they join, parallel
    // links that would be drawn on top of each other pulled apart (a bounded number of
    // sweeps), and every element text just after its owner's chain. Whether it moved
    // anything: an element in the list, or a link aside.
    bool ArrangeObjects();
    // Whether ArrangeObjects would leave the model as it is.
    bool ArrangementLeavesModel();
    // Drops the cached rectangles of every element for a window.
    void RecalcObjects(ViewContext* view);
    // Measures `elements` again for `view` and sizes each box among them to its texts: the
    // boxes first, then the links, which place their labels against the boxes as they have
    // grown.
    void MeasureAgain(const ObjectList& elements, ViewContext* view);

    // ---- Element streams ----------------------------------------------------------------
    // Writes the elements as an object list followed by the links pass.
    void WriteElementStream(Archive& ar, const ObjectList& elements);
    // Reads an object list and its links pass: in alternate-identifier mode the elements
    // join the model with new identifiers as they are read; otherwise they are returned
    // for the caller to take. Throws ArchiveError on damaged input.
    ObjectList ReadElementStream(Archive& ar);

    // ---- Model file (zizarir_doc_file.cpp) ----------------------------------------------
    // Writes the model file, or reads one. Reading builds a fresh model and replaces this
    // one only when the whole file read well: a damaged file throws ArchiveError and
    // leaves the document as it was. With m_bFullLoad clear only the settings, views and
    // string records are read (and the elements are dropped).
    void Serialize(Archive& ar);
    // Reads the bytes of a model file; false, with the French message shown, when they
    // are damaged. `path` names the file in the message.
    bool LoadModel(const QByteArray& data, const QString& path);
    // The zoom of the active window as last read or written: what a model written without
    // any open window stores.
    CSize m_zoomNum{100, 100};
    CSize m_zoomDen{100, 100};

    // ---- Lifecycle (zizarir_doc_lifecycle.cpp) -----------------------------------------
    // A new model: its settings come from "zizarir.duz" of the start folder when present,
    // else, when the user asks for it, from a model of their choice. False: cancelled.
    bool OnNewDocument();
    // Opens a model file; false (with a message) when it is missing or damaged. The reading
    // of the elements is reported on the first bar of `progress` when one is given.
    bool OnOpenDocument(const QString& path, ProgressReport* progress = nullptr);
    // The first change notification of a model new or just opened, once its windows show it: the
    // model is derived and its first undo state taken, in its drawing order (the elements
    // stand as the reading put them, and the first click would otherwise arrange them outside
    // any undo step). The order is how the program shows any model: the document stays as
    // unmodified as it was.
    void CheckpointOpened();
    // Writes the model file safely (see SaveFileAtomically), rotating its backups.
    bool OnSaveDocument(const QString& path);
    // Save (an empty path asks for one) or, with `replace` clear, save a copy.
    bool DoSave(const QString& path, bool replace);
    // Remembers the placements of the document's windows, then lets them go.
    void OnCloseDocument();
    // Announces the zoom of a window (the active one when null) to the ribbon.
    void UpdateZoomDisplay(ViewContext* view);
    // The default settings and the user's preferences.
    void ResetSettings();

    // ---- Settings accessors (zizarir_doc_settings.cpp) ---------------------------------
    // Numbers are brought into their range, colours of -1 become the field's default,
    // choice texts become their codes (0 for an unknown text); each setter then refreshes
    // the views and marks the document modified.
    void SetLargeur(int value);
    void SetHauteur(int value);
    void SetHauteurMiniEntite(int value);
    void SetHauteurTitreRelation(int value);
    void SetHauteurAutoMaximumEntite(int value);
    void SetResolutionExport(int value);
    void SetHauteurEllipse(int value);
    void SetPoliceScriptLDD(const LOGFONTW& font, int colour);
    void SetPoliceRetro(const LOGFONTW& font, int colour);
    void SetTailleFleche(int value);
    void SetFormeFleche(int value);
    void SetArcFormatIdRelatif(const QString& text);
    void SetArcFormatLienMLD(const QString& text);
    void SetRetourOutilSelection(const QString& text);
    void SetNomContrainteCle(const QString& text);
    void SetPositionContrainteCle(const QString& text);
    void SetFormatSGBD(const QString& text);
    void SetMasqueCleEtrangere(const QString& text);
    void SetCaracteresProtection(const QString& text);
    void SetCaracteresMasquage(const QString& text);
    void SetAfficherFluxEntreRegle(const QString& text);
    void SetCouleurCleEtrangere(int colour);
    void SetCouleurHeritage(int colour);
    void SetCouleurContrainte(int colour);
    void SetCouleurCif(int colour);
    void SetCouleurTableMLD(int colour);
    void SetCouleurRegle(int colour);
    void SetCouleurFondTitreRelation1(int colour);
    void SetCouleurFondCorpsRelation1(int colour);
    void SetCouleurFondTitreRelationN(int colour);
    void SetCouleurFondDocument(int colour);
    void SetCouleurFondCorpsRelationN(int colour);
    void SetCouleurModeleExterne(int colour);
    void SetCouleurFondTexte(int colour);
    void SetAfficherFond(int flag);
    void SetAfficherTrait(int flag);
    void SetAfficherTypeDansMLD(int flag);
    void SetProposerIndexCompose(int flag);
    void SetSuppressionAccents(int flag);
    void SetDiezeDansMLDGraphique(int flag);
    void SetEpaississementSelection(int flag);
    void SetAffichageUMLSimplifie(int flag);
    void SetHauteurTouteRubriqueEntite(int flag);
    void SetCifMultiCible(int flag);
    void SetAfficherGrille(int flag);
    void SetAfficherFlecheSiDF(const QString& text);
    void SetAfficherCascade(const QString& text);
    void SetTypologieNomLogique(const QString& text);
    void SetCommentaireDansScript(const QString& text);
    void SetIdentifiantAutomatique(const QString& text);
    void SetNatureType(const QString& text);
    // The text of the current choice; an unknown code shows the default choice.
    QString GetTexteArcQuelCoteLabel() const;
    QString GetArcFormatIdRelatifLabel() const;
    QString GetArcFormatLienMLDLabel() const;
    QString GetRetourOutilSelectionLabel() const;
    QString GetUtilisationGrasLabel() const;
    QString GetNomContrainteCleLabel() const;
    QString GetPositionContrainteCleLabel() const;
    QString GetAfficherFlecheSiDFLabel() const;
    QString GetAfficherCascadeLabel() const;
    QString GetTypologieNomLogiqueLabel() const;
    QString GetCommentaireDansScriptLabel() const;
    QString GetIdentifiantAutomatiqueLabel() const;
    QString GetNatureTypeLabel() const;
    QString GetFormatSGBDLabel() const;
    // The refresh that follows a setter (1 to 4); the properties pane runs it after the
    // settings it writes itself.
    void RefreshAfterSetting(int kind);

    // ---- Scaled sizes for a picture (zizarir_doc_scale.cpp) -----------------------------
    // What ScaleSettings changes, to put back once the picture is drawn.
    struct ScaledSizes {
        ModelSettings settings;
        DrawingMetrics metriques;
        int nGrille = 10;
        std::array<TeteFleche, 3> teteFleche{};
    };
    ScaledSizes SaveScaledSizes() const;
    // Puts the sizes back and leaves the scaled state.
    void RestoreScaledSizes(const ScaledSizes& saved);
    // Multiplies every size of the settings and of the drawing by `factor` (halves round
    // down) and enters the scaled state.
    void ScaleSettings(double factor);

Q_SIGNALS:
    void modifiedChanged(bool modified);
    // A state joined or left the undo or redo stack: what "Annuler" and "Rétablir" can do
    // may have changed.
    void undoStateChanged();
    void viewsNeedUpdate();
    // An edit was recorded as an undo step (the windows' tools may follow).
    void editCommitted();
    // The ribbon's zoom slider takes `percent`; its label shows `label` ("Zoom : 100%").
    void zoomDisplayChanged(int percent, const QString& label);

private:
    // The change notification: with `bGenerer` the model is derived and a job launched (it
    // writes the export files given), with `bSnapshot` an undo state is recorded.
    void Checkpoint(bool bGenerer, bool bSnapshot, const QString& xmlPath = {}, const QString& sqlPath = {});
    void WriteModel(Archive& ar);
    void ReadModel(Archive& ar);
    // Takes over the content of a model read completely into `loaded`.
    void AdoptModel(CZizarirDoc& loaded);
    void StoreChoice(std::int32_t& field, int code, int refresh);
    // The refresh of RefreshAfterSetting.
    void RefreshElementsAfterSetting(int kind);
    // Serialises the element list into a snapshot in alternate-identifier mode. Given the
    // elements changed since the last snapshot, only those are written afresh.
    QByteArray TakeSnapshot(QByteArray spare = {}, const QSet<const CDrawObj*>* changed = nullptr);
    void WriteSnapshot(Archive& ar, const QSet<const CDrawObj*>* changed);
    // Writes the whole snapshot of WriteSnapshot in `slices` parts at once.
    void WriteSnapshotInSlices(Archive& ar, qsizetype slices);
    // How many slices a pass over `count` elements is split into (1: the interface thread
    // alone).
    qsizetype SliceCount(qsizetype count) const;
    // Where slice `k` of `count` elements split into `slices` slices starts (`k` = `slices`:
    // the end).
    static qsizetype SliceStart(qsizetype count, qsizetype slices, qsizetype k) { return count * k / slices; }
    // Runs `work(slice, begin, end)` over `count` elements split into `slices` slices (see
    // SliceStart), the interface thread taking the first and helpers the others, and
    // returns once all are done however the first ends; what a helper threw is thrown again
    // here.
    void RunInSlices(qsizetype count, qsizetype slices, const std::function<void(qsizetype, qsizetype, qsizetype)>& work);
    // Records of the last state that a new one takes as they are: `size` bytes from `from`,
    // to be put at `at` in the new one's stream.
    struct TakenRecords {
        qsizetype at;
        const char* from;
        qsizetype size;
    };
    // Copies them in, over `slices` threads.
    void CopyTakenRecords(char* stream, const std::vector<TakenRecords>& taken, qsizetype slices);
    // `state`, an undo state known to hold the model as it stands (checked in debug builds).
    QByteArray CheckedCurrentState(QByteArray state);
    // Merges `kind` into the commit waiting, and has it run from the event loop.
    void PostCommit(Commit kind);
    // Whether the newest undo state holds the model: nothing changed it since, and no commit
    // is waiting.
    bool ModelIsNewestUndoState();
    // After a derivation outside any edit: the newest undo state is written again when the
    // model no longer writes as it, and no step is added.
    void RestateNewestUndoState();
    // The presentation flags from the windows, and what they derive.
    void ApplyPresentationFlags(bool bGenerer, bool bForce, ViewContext* exceptView);
    // Records the undo state of a step, from the elements it changed when they are known;
    // `keepsLogicalModel` when the step left the logical model as it was.
    void RecordUndoState(const QSet<const CDrawObj*>* changed, bool keepsLogicalModel = false);
    // The derived-data passes of a regenerating commit, without the job: inherited rows,
    // chain marks, the model's checks, the derived UML links.
    void DeriveModel();
    // The passes over the elements alone: inherited rows, chain marks and the model's checks.
    void DeriveElements(ViewContext* view);
    // Has the worker make small every entry of the stacks that is not yet: each but the
    // newest of the undo stack is made the changes from the state next to it nearer the
    // current one (see UndoEntry), or compressed. Called whenever the stacks changed; the
    // worker is given the states a moment later, or at once by MakeOlderStatesSmall.
    void KeepOlderStatesSmall();
    void MakeOlderStatesSmall();
    // The worker made the entry of state `id`, still holding `scheduled`, into `bytes` of
    // `form`, the changes from state `base` when they are changes.
    void AdoptSmallState(quint64 id, const QByteArray& scheduled, UndoEntry::Form form, quint64 base, QByteArray bytes);
    // The entry of state `id` in either stack, or null.
    UndoEntry* FindState(quint64 id);
    const UndoEntry* FindState(quint64 id) const;
    // The entry whose state `entry`, of either stack, is kept the changes from: the one next
    // to it nearer the current state; null for the newest of the undo stack.
    const UndoEntry* NearerState(const UndoEntry& entry) const;
    // Whether an entry of the stacks is the changes from state `id`.
    bool IsChangedFrom(quint64 id) const;
    // State `id` leaves the stacks (replaced, or the oldest dropped): when entries are the
    // changes from it, its bytes `state` are kept until the worker has made them the changes
    // from their new neighbours.
    void RetireState(quint64 id, const QByteArray& state);
    // Destroys elements that left the model and every window on the undo worker.
    void DisposeLater(ObjectList elements);
    // Whether the model written as an undo state gives `state`, byte for byte.
    bool WritesAs(const QByteArray& state);
    // Whether the elements write in the newest undo state what they wrote there; nothing
    // when the last state written cannot tell element by element.
    std::optional<bool> ElementsWriteAsNewest(const ObjectList& elements);
    // The same against the last state written, when it lists the model's elements in order
    // (`listsModel`: known to).
    std::optional<bool> ElementsWriteAsLastState(const ObjectList& elements, bool listsModel = false);
    // Replaces the element list with a snapshot's elements. Given where its records lie,
    // the elements of the model whose records it holds as they are stay, and only the
    // others are read.
    struct RestoredState {
        // Whether the model may have lost rows of the last result: an element replaced held
        // some, or the state could not be read.
        bool rowsLost = false;
        // When elements were kept: those read afresh and those kept but linked otherwise,
        // the only ones whose derivation can differ from the model's before.
        std::optional<ObjectList> changed;
        // When the elements took the numbers of their records: the elements of the state in
        // its order, and where their records lie (see ReadStaged).
        ObjectList read;
        std::vector<ArchiveMark> marks;
        std::vector<qint32> numbers;
        // When the elements kept keep their layout: the list read, each element's place in
        // the list before (-1 for one read), and the elements laid out afresh.
        ObjectList list;
        std::vector<qint32> formerPlaces;
        ObjectList laidOut;
    };
    RestoredState RestoreSnapshot(const QByteArray& snapshot, const StateRecords* records, bool arranged);
    // Keeps the room of the lists `restored` holds, no longer needed, for the next step.
    void KeepUndoRoom(RestoredState& restored);
    // A moment after an undo step is recorded, notes whether the newest undo state, still
    // the model, is as the ordering leaves it: a redo that gives it back need not order it.
    void NoteNewestStateArrangedLater();
    // Tells the windows, once an undo or a redo has derived the model around `derived`,
    // which elements of `list` (the model's list if it still is) stand as they stood at
    // `formerPlaces` in the list before: all but those `laidOut` or derived afresh, and
    // the other nodes of their chains (their entries in `formerPlaces` are set to -1).
    void TellViewsWhatStayed(const ObjectList& list, std::vector<qint32>& formerPlaces, const ObjectList& laidOut,
                             const QSet<const CDrawObj*>& derived);
    // The numbers the records of the elements read from a state hold, in their order, when
    // each has one of its own; false otherwise.
    static bool RecordNumbersOf(const ObjectList& staged, std::vector<qint32>& numbers);
    // After an undo or redo: records `state`, just restored and derived (around the elements
    // `derived`, known), as the newest undo state, itself when the model still writes it, or
    // taking its records; false when the model cannot be told to be the state read.
    bool RecordRestoredState(const QByteArray& state, std::shared_ptr<const StateRecords> records,
                             const RestoredState& restored, const QSet<const CDrawObj*>* derived,
                             bool keepsLogicalModel, quint64 stateId);
    // Whether the last snapshot written holds the model as it stands, record for record.
    bool SnapshotLayoutHoldsModel() const;
    // Whether the last state written lists the model's elements in their order.
    bool SnapshotLayoutListsModel() const;
#ifndef NDEBUG
    // Debug builds: the elements an undo kept with their layout, checked once it is derived.
    ObjectList m_carriedLayouts;
    void CheckCarriedLayouts();
    // Debug builds: the elements read from `snapshot`, some kept, must write what reading
    // it whole gives.
    void CheckKeptElements(const QByteArray& snapshot, const ObjectList& staged,
                           const std::array<int, CompteurCount>& countersBefore);
#endif
    // A regenerating step: the model derived, and a new job number. What the derivation
    // went through when it could go through no more than the elements near `edited`.
    std::optional<QSet<const CDrawObj*>> PrepareGeneration(const ObjectList* edited = nullptr);
    // Launches the job of a step prepared, reading the newest undo state when
    // `fromNewestState` and that state holds the model as it stands, else copying the model.
    void LaunchGeneration(bool fromNewestState, const QString& xmlPath = {}, const QString& sqlPath = {});
    // A job with its number and a document holding the settings, without elements.
    std::unique_ptr<GenerationJob> NewJob(const QString& xmlPath, const QString& sqlPath);
    // The job copying the elements that take part in the logical model.
    std::unique_ptr<GenerationJob> BuildJob(const QString& xmlPath, const QString& sqlPath);
    // The job reading the newest undo state on its thread; null when that state does not
    // hold the model as it stands.
    std::unique_ptr<GenerationJob> BuildJobFromNewestState();
    void PushLimited(QList<UndoEntry>& stack, UndoEntry entry);
    // The entry of `state`, a new state, with where its records lie when it is the last
    // snapshot written.
    UndoEntry EntryOf(QByteArray state, bool keepsLogicalModel = false);
    static qsizetype RawSize(const UndoEntry& entry);
    // The size of the last state, close to the next one's (see TakeSnapshot); 0 if none.
    qsizetype LastStateSize() const;
    // StateOf through at most `depth` states of which each is the changes.
    QByteArray StateOf(const UndoEntry& entry, int depth) const;
    // The state an entry kept as changes is the changes from (see StateOf).
    QByteArray BaseStateOf(const UndoEntry& entry, int depth) const;
    // The state of an entry an undo or a redo reads, made into the spare buffer.
    QByteArray MakeState(const UndoEntry& entry);

    DocumentServices m_services;
    ToolChoice m_ownTool;
    Commit m_pendingCommit = Commit::None;
    // One helper thread, made at first use, behind everything else: it compresses the older
    // undo states and destroys what left the model (the elements a restored state replaced,
    // a result's former rows).
    std::unique_ptr<QThreadPool> m_undoWorker;
    QThreadPool& UndoWorker();
    std::unique_ptr<QThreadPool> m_sliceHelpers; // made at the first pass run in slices
    // The buffers the helpers wrote their slices of the last undo state into, kept for the
    // next one (their memory stays mapped).
    std::vector<QByteArray> m_sliceBuffers;
    QByteArray m_spareSnapshot;                // a state's buffer made small, for the next
    quint64 m_nStates = 0;                     // the number of the last state made
    bool m_bSmallStatesPlanned = false;        // KeepOlderStatesSmall is waiting its moment
    // The states that left the stacks while entries are their changes, kept until those
    // entries are made from states of the stacks.
    QHash<quint64, QByteArray> m_retiredStates;
    // The states the worker is making small.
    QSet<quint64> m_statesInHand;
    // Where each element's records lie in the last snapshot written, and the stream's state
    // where they begin (see Archive::Mark). The elements taken out of the model since are
    // noted as gone: another element may take the address of one, and no record may stand
    // for that one.
    struct SnapshotRecord {
        const CDrawObj* element = nullptr;
        qsizetype offset = 0, size = 0;
        quint32 nextIndex = 0, indices = 0;
        quint64 classes = 0;
        bool namedClass = false;
        qint32 number = 0; // the element's number the record holds
        // The record's bytes as first written: records of one origin are copies of the
        // same bytes (0: unknown).
        quint64 origin = 0;
    };
    struct SnapshotLayout {
        QByteArray bytes;
        std::vector<SnapshotRecord> objects, links;
        std::vector<const CDrawObj*> gone; // never followed: the elements may be destroyed
    };
    // Notes that `element` leaves the model: its records no longer stand for whatever has
    // its address.
    void ForgetSnapshotRecords(const CDrawObj* element);
    // Whether the bytes of `record`, taken from the last snapshot, are what its element
    // (left alone) writes with the stream standing at `at`.
    static bool RecordStandsAt(const SnapshotRecord& record, const ArchiveMark& at);
    // For each element of `list`, the place in `previous` of the records that stand for it
    // (the element is neither named in `afresh` nor gone, `previous.gone` being sorted), or
    // -1.
    static std::vector<qsizetype> PreviousRecordsOf(const SnapshotLayout& previous, const ObjectList& list,
                                                    const std::vector<char>& afresh);
    SnapshotLayout m_snapshotLayout;
    // While an undo reads a state: the room of the records of the state before, for those
    // of the state read.
    SnapshotLayout m_spareLayout;
    // The lists an undo or a redo makes over the whole model, their room kept from one to
    // the next: the idle work gives back the memory freed meanwhile, so that lists made
    // afresh would cost the window thread a fault for every page of them. Each list is
    // emptied as a step takes it.
    struct UndoRoom {
        std::vector<ArchiveMark> marks;
        std::vector<qint32> numbers, liveNumbers, keptPlaces, placesTable, lookupTable;
        std::vector<quint64> origins, linkOrigins;
        std::vector<char> keptAt, keptInStream;
        std::vector<CDrawObj*> kept, inStream;
        ObjectList read;
        std::vector<const SerialClass*> archiveIndexes;
        // The elements a reading makes, held until it ends: room for a whole model, freed
        // at once, would also make the allocator sort out every small block freed before.
        std::vector<std::unique_ptr<CDrawObj>> owned;
    };
    UndoRoom m_undoRoom;
    // The elements changed by the edits waiting for their commit, while all of them said.
    QSet<const CDrawObj*> m_pendingChanged;
    bool m_pendingChangedKnown = false;
    // What the one regenerating edit waiting for its commit changed, when it said.
    std::optional<ObjectList> m_pendingRegenerated;
    // An edit marked the model modified since the newest undo state was recorded (a gesture
    // still under way): that state no longer holds the model.
    bool m_bEditedSinceUndoState = false;
    // A job was made since the newest undo state was recorded: the step recorded next may
    // have changed the tables, whatever its commit (the reverse engineering regenerates,
    // then records its step as a snapshot).
    bool m_bRegeneratedSinceUndoState = false;
    // How many KeepNewestStateAcross runs are under way.
    int m_nStateKeepingRuns = 0;
    QList<ViewContext*> m_views;
    ViewContext* m_pActiveView = nullptr;
    bool m_bModified = false;
    QString m_strTitle;
    QString m_strPathName;
    // Cached largest identifier, valid while the list holds m_nIdCacheCount elements.
    int m_nMaxId = 0;
    qsizetype m_nIdCacheCount = 0;
    quint64 m_nElementsInserted = 0;
    // The last origin given to a record written afresh.
    quint64 m_nRecordOrigin = 0;
    // While a stream is read, new elements are staged here instead of joining the model.
    struct Staging;
    Staging* m_pStaging = nullptr;
    // Reading an undo state, which the program wrote itself and so is not checked for
    // damage: given the place of a record in the list and the archive standing at it, the
    // element of the model kept in its stead, the record passed over (see
    // Archive::SkipRecordAs), or null for the record to be read. Reading an undo state,
    // `marks` receives where each object record begins, where they end, where each link
    // record begins and where they end (2 n + 2 marks for n records), and `keepLinks`,
    // given the place of a link record and the archive standing at it, passes over it and
    // answers true when the element already has the links it holds. `recordNumbers`, when
    // given, are the numbers the records hold, each once, in their order: the links are
    // resolved through them rather than through the elements. Without `registerLinks`, the
    // lists of linked elements are left to the caller.
    using KeepRecord = std::function<CDrawObj*(qsizetype, Archive&)>;
    using KeepLinks = std::function<bool(qsizetype, Archive&)>;
    ObjectList ReadStaged(Archive& ar, bool freshNumbering, const KeepRecord* undoState = nullptr,
                          std::vector<ArchiveMark>* marks = nullptr, const KeepLinks* keepLinks = nullptr,
                          const std::vector<qint32>* recordNumbers = nullptr, bool registerLinks = true);
    // While a model file is read: the first bar follows the bytes read.
    ProgressReport* m_pLoadProgress = nullptr;
    qsizetype m_nLoadSize = 0;
    void InsertObject(CDrawObj* element);
    int NextId();
    std::atomic<quint64> m_nJobId{0};
    quint64 m_nShownJobId = 0;
    quint64 m_nDerivations = 0;
    // While a stream links its elements: their places by the numbers the stream gives them.
    const PlacesByNumber* m_pLookup = nullptr;
    const ObjectList* m_pLookupElements = nullptr;
    // Index of the element list for membership tests, rebuilt when it no longer matches.
    mutable QSet<const CDrawObj*> m_liveIndex;
    mutable bool m_bLiveIndexValid = false;
    // Index of the scratch list, rebuilt when the list changes.
    mutable QSet<const CDrawObj*> m_tempIndex;
    mutable const void* m_tempIndexData = nullptr;
    mutable qsizetype m_tempIndexSize = -1;
    // The scratch list as it stood when each of its elements was told its place in it
    // (TempListHoldsEachOnce): while it stands so, the places answer alone.
    mutable const void* m_tempPlacesData = nullptr;
    mutable qsizetype m_tempPlacesSize = -1;

    friend class AlternateIdScope;
};

// Sets the document's alternate-identifier mode for a scope and restores the previous
// mode however the scope ends.
class AlternateIdScope {
public:
    explicit AlternateIdScope(CZizarirDoc& doc) : m_doc(doc), m_previous(doc.m_bIdAlternatif) { doc.m_bIdAlternatif = 1; }
    ~AlternateIdScope() { m_doc.m_bIdAlternatif = m_previous; }
    AlternateIdScope(const AlternateIdScope&) = delete;
    AlternateIdScope& operator=(const AlternateIdScope&) = delete;

private:
    CZizarirDoc& m_doc;
    int m_previous;
};
