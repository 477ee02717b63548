#pragma once
// The two output panes of a document (textual MLD and SQL script): one tab each per open
// document. The application's panes implement it; tests record what reaches it.
#include <QString>

class CZizarirDoc;
class StyledText;
struct PreparedDocument;

class OutputSink {
public:
    virtual ~OutputSink() = default;

    // Adds the document's two tabs (when absent) labelled with its title, and shows them.
    virtual void CreateTabs(CZizarirDoc* doc, const QString& title) = 0;
    virtual void RelabelTabs(CZizarirDoc* doc, const QString& title) = 0;
    virtual void RemoveTabs(CZizarirDoc* doc) = 0;
    // The newest textual MLD and SQL script of the document, with their style runs, and the
    // documents built for them away from the panes, when there are (mld/pane_documents.h):
    // a pane that lays its text out whole takes its document rather than building one.
    virtual void ShowOutputs(CZizarirDoc* doc, const StyledText& mld, const StyledText& sql,
                             PreparedDocument* mldDocument = nullptr, PreparedDocument* sqlDocument = nullptr) = 0;
    // The document's script font changed: its SQL tab takes it.
    virtual void ApplyScriptFont(CZizarirDoc* /*doc*/) {}
};
