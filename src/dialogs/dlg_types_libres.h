#pragma once
// "Types libres prédéfinis": the 40 free type texts the attribute editor offers. The
// dialog edits a copy of the document's record; OK writes the copy back when it differs,
// marks the document modified and refreshes its windows. Cancel writes nothing.
#include <QDialog>

#include <array>

#include "model/types_libres.h"

class CZizarirDoc;
class QLineEdit;

class CDlgTypesLibres : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEditCount = TypesLibres::kLastOffered - TypesLibres::kFirstOffered + 1;

    CDlgTypesLibres(CZizarirDoc* doc, QWidget* parent = nullptr);

    void accept() override;

    // The edit of type text `number` (1 to 40), object name "typeLibre<number>".
    QLineEdit* TypeEdit(int number) const;

private:
    CZizarirDoc* m_pDoc;
    TypesLibres m_copie;
    std::array<QLineEdit*, kEditCount> m_edits{};
};
