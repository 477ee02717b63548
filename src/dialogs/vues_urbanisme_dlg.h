#pragma once
// The urbanisation views of a document: add, rename, delete and reorder them (at most 20,
// names unique without regard to case). The dialog edits copies; OK replaces the
// document's list, takes the deleted views out of every element and window, and records
// one undo step.
#include <QDialog>
#include <QList>

#include "model/une_vue_urbanisme.h"

class CListCtrlZizarir;
class CZizarirDoc;
class QLineEdit;
class QPushButton;
class QToolButton;
class ViewContext;

// Asks the name of one view.
class CDlgUneVue : public QDialog {
    Q_OBJECT
public:
    explicit CDlgUneVue(const QString& name, QWidget* parent = nullptr);
    void accept() override;
    // The name as typed, once the box ended with OK.
    QString Nom() const { return m_strNom; }

private:
    QString m_strNom;
    QLineEdit* m_edit;
};

class CVuesUrbanismeDlg : public QDialog {
    Q_OBJECT
public:
    CVuesUrbanismeDlg(CZizarirDoc* doc, ViewContext* view, QWidget* parent = nullptr);

    void OnAjouter();
    void OnModifier();
    void OnSupprimer();
    void OnMonter();
    void OnDescendre();
    void UpdateButtons();
    // False, with the message, when two names are equal in lower case, spaces trimmed.
    bool Validate();
    void accept() override;

    const QList<VueUrbanismeCopie>& Vues() const { return m_vues; }
    int SelectedRow() const;

protected:
    // Asks a name; false when cancelled (tests answer without a window).
    virtual bool EditerNom(QString& name);

private:
    void FillList(int select);
    void ShowMessage(const QString& text);

    CZizarirDoc* m_pDoc;
    ViewContext* m_pView;
    CListCtrlZizarir* m_listeVues;
    QPushButton* m_boutonAjouter;
    QPushButton* m_boutonModifier;
    QPushButton* m_boutonSupprimer;
    QToolButton* m_boutonMonter;
    QToolButton* m_boutonDescendre;
    QList<VueUrbanismeCopie> m_vues;
    QList<int> m_numerosOriginaux;
    QList<int> m_numerosSupprimes;
};
