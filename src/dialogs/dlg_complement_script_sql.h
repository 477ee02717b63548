#pragma once
// "Compléments script LDD": the SQL texts written before and after the script and before
// and after each table creation. The dialog edits a copy of the document's record; OK
// writes the copy back when it differs, marks the document modified and starts a
// generation so that the SQL pane shows the new texts. Cancel writes nothing.
#include <QDialog>

#include <array>

#include "model/complements_script.h"

class CZizarirDoc;
class QPlainTextEdit;

class CDlgComplementScriptSQL : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEditCount = 4; // texts 0 to 3; the fifth has no edit

    CDlgComplementScriptSQL(CZizarirDoc* doc, QWidget* parent = nullptr);

    void accept() override;

    // The edit of text `index` (ComplementsScript::DebutScript to ApresTable).
    QPlainTextEdit* TextEdit(int index) const;

private:
    CZizarirDoc* m_pDoc;
    ComplementsScript m_copie;
    std::array<QPlainTextEdit*, kEditCount> m_edits{};
};
