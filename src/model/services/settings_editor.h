#pragma once
// The editor of the active document's settings (the shell's properties pane), as the
// document's lifecycle reaches it.
class CZizarirDoc;

class SettingsEditor {
public:
    virtual ~SettingsEditor() = default;

    // Before the document is written: the pane stores its expanded groups into it.
    virtual void SaveGroupState(CZizarirDoc* doc) = 0;
    // After the document was opened: the pane shows its settings and expands its groups.
    virtual void ShowDocument(CZizarirDoc* doc) = 0;
    // The document closes: when the pane shows it, it is refilled for no document with its
    // groups collapsed.
    virtual void ForgetDocument(CZizarirDoc* doc) = 0;
};
