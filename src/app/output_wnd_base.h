#pragma once
// What the two output panes share: a tab widget, tabs at the bottom, one tab per open
// document holding that document's edit. The pane owns the edits it shows (as children of
// its tab widget) but not the documents.
#include <QWidget>

class COutputEditBase;
class QTabWidget;

class COutputWndBase : public QWidget {
    Q_OBJECT
public:
    QTabWidget* Tabs() const { return m_wndTabs; }

    // Adds the edit as a tab labelled `title` and makes it the current tab.
    void AddEdit(COutputEditBase* edit, const QString& title);
    void RelabelEdit(COutputEditBase* edit, const QString& title);
    // Removes the edit's tab and deletes the edit.
    void RemoveEdit(COutputEditBase* edit);
    void ActivateEdit(COutputEditBase* edit);

Q_SIGNALS:
    // "Masquer" in one of the pane's edits: the main window hides the pane.
    void hideRequested();

protected:
    // `paneName` ("MLD" or "LDD") names the pane and, followed by the document's title,
    // each of its edits for assistive technology.
    COutputWndBase(const QString& paneName, QWidget* parent);

private:
    void NameEdit(COutputEditBase* edit, const QString& title);

    QString m_paneName;
    QTabWidget* m_wndTabs;
};
