#pragma once
// What the two output edits (textual MLD, SQL script) share: a read-only rich text showing
// the generator's styled runs for one document, copy, the search through "Recherche" and
// F3, the context menu, "Masquer", and the zoom by Ctrl+wheel kept in the document's
// settings.
#include <QPlainTextEdit>

#include <cstdint>

#include "mld/styled_text.h"
#include "model/model_settings.h"

#include <memory>
#include <optional>

class CZizarirDoc;
class QMenu;
struct PreparedDocument;
struct ModelSettings;

class COutputEditBase : public QPlainTextEdit {
    Q_OBJECT
public:
    ~COutputEditBase() override;

    CZizarirDoc* Document() const { return m_pDoc; }
    // Position of the last match of a search in this edit: 0 at first, -1 after a search
    // that found nothing.
    int SearchPosition() const { return m_nPosRecherche; }

    // Shows a newly generated text at the document's zoom. A text that changes a part of the
    // one shown, at the same zoom and settings, replaces only that part and keeps the
    // selection where it was (moved with the text around it); otherwise the selection goes to
    // the start. The scroll position stays. A text laid out whole takes `prepared`, a
    // document built from it under the settings and zoom of the pane, rather than building
    // it again.
    void ShowOutput(const StyledText& text, PreparedDocument* prepared = nullptr);
    // Shows the current text again at the document's zoom for this kind of pane.
    void ApplyZoom();
    // Takes the base font again (the text outside the styled runs).
    void ApplyBaseFont();
    // The zoom this edit shows, in percent.
    int ShownZoom() const { return m_nZoomAffiche; }

    // The commands of the context menu and the keyboard.
    void OnCopier();
    // Asks for the text in "Recherche" (the document's search text as default) and selects
    // its first occurrence; the dialog is modal to the window but does not block the caller.
    void OnRechercher();
    void OnRechercherSuivant();
    void OnMasquer();

    // The context menu as the edit shows it (the caller owns it).
    QMenu* CreateContextMenu(QWidget* parent);

Q_SIGNALS:
    // "Masquer": the pane holding this edit is to be hidden.
    void hideRequested();

protected:
    COutputEditBase(CZizarirDoc* doc, QWidget* parent);

    // Zoom percent per Ctrl+wheel notch.
    virtual int ZoomStep() const = 0;
    // The document's zoom setting of this kind of pane.
    virtual std::int32_t& ZoomSetting(ModelSettings& settings) const = 0;
    // The font of the text the styled runs leave as it is, at zoom 100.
    virtual QFont BaseFont() const = 0;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int CurrentZoom() const;
    // Builds the shown document again from the text, or takes `built`, made from it under the
    // settings and zoom shown; returns the one it replaces when it is the caller's to delete
    // or keep.
    QTextDocument* Render(std::unique_ptr<QTextDocument> built = {});
    // Shows `document`, its lines laid out for the viewport they will have.
    void Attach(QTextDocument* document);
    // Replaces in `document`, which shows `shown`, only what differs from `text`, when that is
    // a small part of it; false when the whole text is to be built again.
    bool ReplaceChangedPart(QTextDocument& document, const StyledText& shown, const StyledText& text);
    // Shows the kept text of before the last whole replacement again, changed into `text`,
    // when that is a small change of it under the settings and zoom shown.
    bool BringBackKept(const StyledText& text);
    void FinishFind(bool accepted);
    // The first position of `searched` from `from` in the edit's text, both folded without
    // case or accents; -1 when none (or when `from` lies beyond the end).
    int FindFolded(const QString& searched, int from) const;
    void SelectMatch(int position, int length);

    CZizarirDoc* m_pDoc;
    int m_nPosRecherche = 0;
    int m_nZoomAffiche = 100;
    StyledText m_contenu;
    // The settings the shown text was styled with: a result whose text, styles and zoom are
    // those shown, under the same settings, changes nothing on screen.
    std::optional<ModelSettings> m_reglagesAffiches;
    // The document the last whole replacement took away, with its text and the settings and
    // zoom it was styled with: a result that comes back to it (an edit that puts an error
    // message in the place of the script, then its undo) edits it rather than building it
    // again.
    QTextDocument* m_pGarde = nullptr;
    StyledText m_contenuGarde;
    ModelSettings m_reglagesGarde{};
    int m_nZoomGarde = 100;
};
