#pragma once
// The properties pane that edits the active document's settings, as the document's
// lifecycle reaches it.
class CZizarirDoc;

class PropertiesPane {
public:
    virtual ~PropertiesPane() = default;

    // Before the document is written: the pane stores its expanded groups into it.
    virtual void SaveGroupState(CZizarirDoc* doc) = 0;
    // After the document was opened: the pane shows its settings and expands its groups.
    virtual void ShowDocument(CZizarirDoc* doc) = 0;
    // The document closes: when the pane shows it, it is refilled for no document with its
    // groups collapsed.
    virtual void ForgetDocument(CZizarirDoc* doc) = 0;
};
