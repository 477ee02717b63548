#pragma once
// "SGBD personnalisé": the display name and the 27 type texts of the document's custom
// database profile, which can be refilled from a built-in system ("basé sur"). It edits a
// copy; OK writes it into the caller's record.
#include <QDialog>

#include <array>

#include "model/sgbd_perso.h"

class CZizarirDoc;
class QComboBox;
class QLineEdit;

class CDlgSgbdPerso : public QDialog {
    Q_OBJECT
public:
    CDlgSgbdPerso(SgbdPerso* profile, QWidget* parent = nullptr);

    void accept() override;
    // The chosen built-in system's texts replace the type texts; the empty item does nothing.
    void OnBaseChanged();

private:
    void Exchange(bool save);

    SgbdPerso m_sgbdPerso;
    SgbdPerso* m_pSgbdPerso;
    QComboBox* m_comboBase;
    std::array<QLineEdit*, 28> m_edits{}; // by text number 0..27
    std::array<int, 10> m_codesBase{};
};

// After OK on the document's profile: offers to make it the target system when it is not,
// then marks the document modified and regenerates, as one undo step.
void AfterSgbdPersoEdited(CZizarirDoc& doc);
