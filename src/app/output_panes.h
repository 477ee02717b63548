#pragma once
// The output sink of the documents over the main window's two panes: each document gets
// an MLD edit in the "MLD" pane and an SQL edit in the "LDD" pane, created with its tabs,
// filled with each generation result and removed with its last window. The panes belong
// to the main window; the edits to the panes.
#include <QHash>
#include <QObject>
#include <QPointer>

#include "model/services/output_sink.h"

class COutputEditMLD;
class COutputEditSQL;
class COutputWndMLD;
class COutputWndSQL;

class OutputPanes : public QObject, public OutputSink {
    Q_OBJECT
public:
    OutputPanes(COutputWndMLD* mldPane, COutputWndSQL* sqlPane, QObject* parent = nullptr);
    ~OutputPanes() override;

    void CreateTabs(CZizarirDoc* doc, const QString& title) override;
    void RelabelTabs(CZizarirDoc* doc, const QString& title) override;
    void RemoveTabs(CZizarirDoc* doc) override;
    // Creates the tabs first when the document has none yet.
    void ShowOutputs(CZizarirDoc* doc, const StyledText& mld, const StyledText& sql,
                     PreparedDocument* mldDocument = nullptr, PreparedDocument* sqlDocument = nullptr) override;
    void ApplyScriptFont(CZizarirDoc* doc) override;

    // Makes the document's tabs the current ones of both panes (its window got the focus).
    void ActivateDocument(CZizarirDoc* doc);

    // The document's edits, null when it has no tabs.
    COutputEditMLD* MldEdit(CZizarirDoc* doc) const;
    COutputEditSQL* SqlEdit(CZizarirDoc* doc) const;

private:
    struct Edits {
        QPointer<COutputEditMLD> mld;
        QPointer<COutputEditSQL> sql;
        QMetaObject::Connection closing;
    };

    QPointer<COutputWndMLD> m_mldPane;
    QPointer<COutputWndSQL> m_sqlPane;
    QHash<CZizarirDoc*, Edits> m_edits;
};
