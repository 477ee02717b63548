#pragma once
// The "Propriétés" pane: the settings of the active document in six groups of a property
// grid. Every change the user commits is written into that document (through its setter
// where it has one), regenerates the logical model and the script when the setting shapes
// them, never takes an undo step, and ends with a refill. Which groups are expanded is
// kept in each document's settings.
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

#include "model/services/settings_editor.h"
#include "model/zizarir_doc.h"

class PropertyGrid;
class PropertyGridItem;
class QStatusBar;
class QTreeWidgetItem;

class CPropertiesWnd : public QWidget, public SettingsEditor {
    Q_OBJECT
public:
    static constexpr int kGroupCount = 6;

    explicit CPropertiesWnd(QWidget* parent = nullptr);
    ~CPropertiesWnd() override;

    // The status bar that "Barre d'état" shows and hides (the main frame's).
    void SetStatusBar(QStatusBar* bar) { m_pStatusBar = bar; }

    // Shows `doc` (or nothing: every item disabled, neutral values).
    void FillFromDocument(CZizarirDoc* doc);
    // Expands the groups whose bits `doc` keeps, collapses the others; all collapsed
    // without a document. Stores nothing back.
    void RestoreGroupState(CZizarirDoc* doc);

    // SettingsEditor
    void SaveGroupState(CZizarirDoc* doc) override;
    void ShowDocument(CZizarirDoc* doc) override;
    void ForgetDocument(CZizarirDoc* doc) override;

    CZizarirDoc* Document() const { return m_pDoc; }
    PropertyGrid* Grid() const { return m_pGrille; }
    QTreeWidgetItem* Group(int index) const { return m_groupes[std::size_t(index)]; }
    // The item of that label in that group; null when there is none.
    PropertyGridItem* Item(const QString& group, const QString& label) const;

private:
    void BuildGrid();
    void OnPropertyChanged(PropertyGridItem* item);
    void FillDatabaseChoices(const CZizarirDoc* doc);

    QPointer<CZizarirDoc> m_pDoc;
    bool m_bRestaurationGroupes = false;
    PropertyGrid* m_pGrille = nullptr;
    std::array<QTreeWidgetItem*, kGroupCount> m_groupes{};
    std::vector<PropertyGridItem*> m_items; // one per settings row, in table order
    QStatusBar* m_pStatusBar = nullptr;
};
