/*
 * Builds the form for a custom database profile and addresses each field by its text number
 * through one array. The dialog works on a copy of the profile: the constructor shows it, choosing
 * a base system refills it, and only accept writes it back to the caller's record. Exchange moves
 * all the fields at once in one direction, so the 28 fields must exist before its first call. The
 * free function at the end is for the caller once OK is given: it may change the document's target
 * system, then marks the document modified and regenerates it.
 */
#include "dialogs/dlg_sgbd_perso.h"

#include <QDialogButtonBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/dialog_buttons.h"
#include "mld/sgbd_perso_base.h"
#include "sql_rules/sql_types.h"
#include "model/services/settings_editor.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"

// With a null profile the form starts from a default record and accept has nowhere to write. The
// pointer is used again in accept, so the caller's record must still exist then.
CDlgSgbdPerso::CDlgSgbdPerso(SgbdPerso* profile, QWidget* parent)
    : QDialog(parent)
    , m_sgbdPerso(profile ? *profile : SgbdPerso())
    , m_pSgbdPerso(profile)
{
    setWindowTitle(QStringLiteral("SGBD personnalisé"));
    auto* layout = new QVBoxLayout(this);
    // Files the new field in m_edits under its text number, which is also its slot in the profile.
    // Each number from 0 to 27 needs a field before Exchange runs, since it dereferences the whole
    // array.
    const auto edit = [this](int text) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("texte%1").arg(text));
        m_edits[std::size_t(text)] = e;
        return e;
    };

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Nom"), this));
    top->addWidget(edit(0), 1);
    top->addWidget(new QLabel(QStringLiteral("basé sur"), this));
    m_comboBase = new QComboBox(this);
    m_comboBase->setObjectName(QStringLiteral("base"));
    top->addWidget(m_comboBase);
    layout->addLayout(top);

    // Texts: rows variable, fixed, large; columns ASCII, Unicode, binary.
    auto* texte = new QGroupBox(QStringLiteral("Texte"), this);
    auto* grid = new QGridLayout(texte);
    const QString colonnes[] = {QStringLiteral("Caractères ASCII"), QStringLiteral("Caractères Unicode"),
                                QStringLiteral("Binaire")};
    const QString lignes[] = {QStringLiteral("Variable"), QStringLiteral("Fixe"), QStringLiteral("Volumineux")};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(colonnes[c], texte), 0, c + 1);
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(lignes[r], texte), r + 1, 0);
        // Texts 1 to 9 fill the grid row by row: Fixe with Unicode is r = 1, c = 1, so text 1 + 3
        // + 1 = 5; the last cell is text 9.
        for (int c = 0; c < 3; ++c)
            grid->addWidget(edit(1 + 3 * r + c), r + 1, c + 1);
    }
    // Two columns keep the dialog low enough for a small screen.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);
    left->addWidget(texte);

    const auto group = [&](QVBoxLayout* column, const QString& title, const std::vector<std::pair<QString, int>>& rows) {
        auto* box = new QGroupBox(title, this);
        auto* g = new QGridLayout(box);
        int r = 0;
        for (const auto& [label, text] : rows) {
            g->addWidget(new QLabel(label, box), r, 0);
            g->addWidget(edit(text), r, 1);
            ++r;
        }
        column->addWidget(box);
    };
    group(right, QStringLiteral("Numérique"),
          {{QStringLiteral("Entier 8 bits"), 10}, {QStringLiteral("Entier 16 bits"), 11},
           {QStringLiteral("Entier 32 bits"), 12}, {QStringLiteral("Entier 64 bits"), 13},
           {QStringLiteral("Décimal"), 14}, {QStringLiteral("Réel simple"), 15}, {QStringLiteral("Réel double"), 16},
           {QStringLiteral("Monétaire"), 17}, {QStringLiteral("Compteur"), 18},
           {QStringLiteral("Clé étrangère compteur"), 19}});
    group(left, QStringLiteral("Date / Heure"),
          {{QStringLiteral("Date"), 20}, {QStringLiteral("Heure"), 21}, {QStringLiteral("Date-Heure"), 22},
           {QStringLiteral("(avec fuseau horaire)"), 23}});
    // The geographic edit holds text 27, the geometric one text 26.
    group(left, QStringLiteral("Autre"),
          {{QStringLiteral("Booléen"), 24}, {QStringLiteral("Xml"), 25}, {QStringLiteral("Géographique"), 27},
           {QStringLiteral("Géométrique"), 26}});
    left->addStretch(1);
    right->addStretch(1);
    layout->addWidget(MakeOkCancelButtons(this));

    Exchange(false);
    // Filled after the texts so that it opens without a choice: the base is not stored.
    const std::pair<const char*, int> bases[] = {{"", -1},        {"Access", 0},     {"DB2", 6},
                                                 {"MariaDB", 7},  {"MySQL", 1},      {"Oracle", 2},
                                                 {"PostgreSQL", 3}, {"SQL Server", 4}, {"SQLite", 8},
                                                 {"Sybase", 5}};
    // The code is kept at the item's own index, so the display order is free: MySQL is item 4 with
    // code 1. m_codesBase has ten places, as many as the list; a new system needs both to grow.
    for (std::size_t i = 0; i < std::size(bases); ++i) {
        m_comboBase->addItem(QString::fromUtf8(bases[i].first));
        m_codesBase[i] = bases[i].second;
    }
    // Qt selects the first item added to an empty combo box, so the choice is cleared here. The
    // signal is connected only afterwards, or filling the list would already call OnBaseChanged.
    m_comboBase->setCurrentIndex(-1);
    connect(m_comboBase, &QComboBox::currentIndexChanged, this, &CDlgSgbdPerso::OnBaseChanged);
}

void CDlgSgbdPerso::Exchange(bool save)
{
    for (int text = 0; text < int(m_edits.size()); ++text) {
        if (save)
            m_sgbdPerso.SetSlot(text, m_edits[std::size_t(text)]->text());
        else
            m_edits[std::size_t(text)]->setText(m_sgbdPerso.Slot(text));
    }
}

void CDlgSgbdPerso::OnBaseChanged()
{
    // What the user has typed is saved first, because Exchange(false) rewrites all the fields from
    // the record.
    Exchange(true);
    const int index = m_comboBase->currentIndex();
    // No choice (index -1) and the empty item (code -1) leave the record as typed.
    if (index >= 0 && index < int(m_codesBase.size()) && m_codesBase[std::size_t(index)] >= 0)
        FillSgbdPersoFrom(m_sgbdPerso, m_codesBase[std::size_t(index)]);
    Exchange(false);
}

void CDlgSgbdPerso::accept()
{
    Exchange(true);
    if (m_pSgbdPerso)
        *m_pSgbdPerso = m_sgbdPerso;
    QDialog::accept();
}

void AfterSgbdPersoEdited(CZizarirDoc& doc)
{
    if (doc.m_settings.FormatSGBD != SGBD_PERSO) {
        // Without a prompt service the question is not asked and the target stays as it is. The
        // steps at the end run whatever the answer.
        UserPrompt* prompt = doc.Services().prompt;
        if (prompt && prompt->AskYesNo(QStringLiteral("Souhaitez-vous que ce SGBD personnalisé soit le SGBD cible ? "))) {
            doc.m_settings.FormatSGBD = SGBD_PERSO;
            // The pane shows the new target at once, its groups as the user left them.
            if (SettingsEditor* pane = doc.Services().properties) {
                pane->SaveGroupState(&doc);
                pane->ShowDocument(&doc);
            }
        }
    }
    // A setting: the document is modified and regenerated, and no undo step is taken (the
    // undo states hold elements only).
    doc.SetModifiedMark(true);
    doc.Regenerate();
    doc.UpdateAllViews();
}
