#pragma once
// Small pieces the link dialogs share: the questions they ask through the document's
// prompt, the "Lissage cassure" rule, and new property items that keep the dates of the
// item they replace (so that confirming an unchanged dialog changes no byte), and their named
// check boxes and line edits.
#include <QString>

#include "model/un_parametre.h"

class CDlgTexteForme;
class CDrawObj;
class CZizarirDoc;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QWidget;

// "Corriger" (true) or "Ignorer".
bool AskCorrectIgnore(CZizarirDoc* doc, QWidget* parent, const QString& text);
// Yes (true) or No, with the question icon.
bool AskYesNo(CZizarirDoc* doc, QWidget* parent, const QString& text);
// A link whose chain is exactly two nodes has no bend to smooth.
bool LissageVisible(CDrawObj* link);
// A new item of `genre` carrying the dates of the last item of that kind in `list`.
CUnParametre* NewItemLike(const CPtrListParametre& list, int genre);
// The last item of `genre`, or null.
CUnParametre* LastItemOfKind(const CPtrListParametre& list, int genre);
// A check box and a line edit carrying the object name the dialog tests find them by.
QCheckBox* NamedCheck(QWidget* parent, const QString& text, const char* name);
QLineEdit* NamedEdit(QWidget* parent, const char* name);
// The "Construction index composé" group, and the "Complément SQL pour clés étrangères"
// group of the ON DELETE / ON UPDATE options, with their fields made and named.
QGroupBox* MakeIndexGroup(QWidget* parent, QCheckBox*& cleDansIndex, QLineEdit*& index);
QGroupBox* MakeCascadeGroup(QWidget* parent, QCheckBox*& onDelete, QCheckBox*& onUpdate, QCheckBox*& autre,
                            QLineEdit*& autreTexte);
