/*
 * Gives the link dialogs their questions, a visibility rule for smoothing, property item lookups
 * and ready-made field groups. Questions go to the document's prompt service when there is one and
 * fall back to a Qt message box, so callers get a plain bool either way. New items start from the
 * last item of the same kind in the list. The group builders hand the fields they create back
 * through reference parameters, and Qt parenting owns the widgets.
 */
#include "dialogs/link_dialog_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "model/draw_obj.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"
#include "model/chain_walk.h"

// True only when the "Corriger" button was clicked; closing the box with Escape counts as
// "Ignorer", the box's only reject button.
bool AskCorrectIgnore(CZizarirDoc* doc, QWidget* parent, const QString& text)
{
    if (doc && doc->Services().prompt)
        return doc->Services().prompt->AskCorrectIgnore(text);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zizarir"), text, QMessageBox::NoButton, parent);
    QPushButton* corriger = box.addButton(QStringLiteral("Corriger"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Ignorer"), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == corriger;
}

bool AskYesNo(CZizarirDoc* doc, QWidget* parent, const QString& text)
{
    if (doc && doc->Services().prompt)
        return doc->Services().prompt->AskYesNo(text);
    return QMessageBox::question(parent, QStringLiteral("Zizarir"), text) == QMessageBox::Yes;
}

// Walks from the chain's head, so any node of the link gives the same answer. Chain A-B gives
// false, A-B-C gives true, and a null link or a lone node also gives true.
bool LissageVisible(CDrawObj* link)
{
    CDrawObj* head = link ? ChainHead(link) : nullptr;
    if (!head || !head->m_pSuivant)
        return true;
    return head->m_pSuivant->m_pSuivant != nullptr;
}

// The scan runs to the end without stopping at a match, so with duplicates of a kind the latest
// one wins. Null entries are skipped.
CUnParametre* LastItemOfKind(const CPtrListParametre& list, int genre)
{
    CUnParametre* found = nullptr;
    for (CUnParametre* item : list)
        if (item && item->nGenre == genre)
            found = item;
    return found;
}

// The caller receives a raw pointer that it must own or hand on, since the item is not added to
// the list.
CUnParametre* NewItemLike(const CPtrListParametre& list, int genre)
{
    auto* item = new CUnParametre;
    // Reset comes before the dates are copied, so that it cannot overwrite them.
    item->Reset();
    if (const CUnParametre* old = LastItemOfKind(list, genre)) {
        item->dtCreation = old->dtCreation;
        item->dtModification = old->dtModification;
    }
    item->nGenre = genre;
    return item;
}

QCheckBox* NamedCheck(QWidget* parent, const QString& text, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit* NamedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QGroupBox* MakeIndexGroup(QWidget* parent, QCheckBox*& cleDansIndex, QLineEdit*& index)
{
    auto* group = new QGroupBox(QStringLiteral("Construction index composé"), parent);
    group->setObjectName(QStringLiteral("indexGroup"));
    auto* l = new QHBoxLayout(group);
    cleDansIndex = NamedCheck(group, QStringLiteral("Clé étrangère dans index"), "cleDansIndex");
    index = NamedEdit(group, "index");
    l->addWidget(cleDansIndex);
    l->addWidget(index);
    return group;
}

QGroupBox* MakeCascadeGroup(QWidget* parent, QCheckBox*& onDelete, QCheckBox*& onUpdate, QCheckBox*& autre,
                            QLineEdit*& autreTexte)
{
    auto* group = new QGroupBox(QStringLiteral("Complément SQL pour clés étrangères"), parent);
    group->setObjectName(QStringLiteral("cascadeGroup"));
    auto* l = new QGridLayout(group);
    onDelete = NamedCheck(group, QStringLiteral("ON DELETE CASCADE"), "onDelete");
    onUpdate = NamedCheck(group, QStringLiteral("ON UPDATE CASCADE"), "onUpdate");
    autre = NamedCheck(group, QStringLiteral("Autre"), "autre");
    autreTexte = NamedEdit(group, "autreTexte");
    l->addWidget(onDelete, 0, 0);
    l->addWidget(onUpdate, 0, 1);
    l->addWidget(autre, 1, 0);
    l->addWidget(autreTexte, 1, 1);
    return group;
}
