#pragma once
// "Rétroconception": the SQL script to turn into a conceptual model, written, pasted or
// imported. "Générer" analyses it and, when it holds no error, builds the model into the
// window and closes; an error is shown and the dialog stays open on the script. OK only
// keeps the script in the document (it is saved with the model); "Annuler" asks before
// dropping a changed script.
#include <QDialog>

#include <functional>

#include "platform/geometry.h"

class CAnalyseurLDD;
class CBargraph;
class CZizarirDoc;
class QPlainTextEdit;
class QPushButton;
class QTextCursor;
class ViewContext;

// The window the model is built in: its document, its state that the new elements are laid
// out for, and how it shows the model once built (given the bounds of the new entities and
// associations, in model coordinates; empty when there are none).
struct RetroWindow {
    CZizarirDoc* doc = nullptr;
    ViewContext* view = nullptr;
    std::function<void(const CRect&)> showModel;
};

class CDlgRetro : public QDialog {
    Q_OBJECT
public:
    // Scripts longer than this show the progress window while they are analysed and built.
    static constexpr int kLongScript = 20000;

    CDlgRetro(const QString& script, RetroWindow window, QWidget* parent = nullptr);

    QPlainTextEdit* ScriptEdit() const { return m_editScript; }
    QPushButton* ImportButton() const { return m_btnImporter; }
    QPushButton* GenerateButton() const { return m_btnGenerer; }

    // The script of the edit box with CR LF line ends, the form the document keeps.
    QString Script() const;

    void OnImporter();
    void OnGenerer();
    void accept() override;
    void reject() override;

private:
    // Runs `work` on a worker thread while this thread keeps the windows alive (the progress
    // window moves and repaints); the dialog takes no input and stays open meanwhile.
    void WhileWindowsAnswer(const std::function<void()>& work);
    // Inserts at the cursor; a long text in slices between which the windows answer.
    void InsertText(QTextCursor& cursor, const QString& text);
    // The analysis, behind the progress window: what it answered.
    int ReadBehindProgress(CAnalyseurLDD& analyser, CBargraph& progress);

    RetroWindow m_window;
    bool m_bLecture = false; // a script is being read
    QPlainTextEdit* m_editScript = nullptr;
    QPushButton* m_btnImporter = nullptr;
    QPushButton* m_btnGenerer = nullptr;
};

// Opens the dialog on the window's document and runs it; true when it closed with OK or
// after a generation.
bool RunRetroDialog(const RetroWindow& window, QWidget* parent);
