/*
 * Builds a modal warning with an icon, a message and two buttons, and turns the answer into a
 * bool. The button roles carry the result: the accept role ends in `accept()`, the reject role in
 * `reject()`, and `ShowCorrigerIgnorer` compares what `exec()` returns.
 */
#include "widgets/dlg_message_corriger_ignorer.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "widgets/static_png.h"

CDlgMessageCorrigerIgnorer::CDlgMessageCorrigerIgnorer(const QString& message, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zizarir"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_image = new CStaticPng(this);
    m_image->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48).toImage());
    m_message = new QPlainTextEdit(message, this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAccessibleName(QStringLiteral("Message"));
    m_message->setReadOnly(true);
    // Text that cannot be edited needs no keyboard focus; Tab then moves between the buttons only.
    m_message->setFocusPolicy(Qt::NoFocus);
    // A long message scrolls inside the text box rather than stretching the dialog.
    m_message->setMinimumSize(320, 80);
    row->addWidget(m_image, 0, Qt::AlignTop);
    row->addWidget(m_message, 1);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* corriger = buttons->addButton(QStringLiteral("Corriger"), QDialogButtonBox::AcceptRole);
    corriger->setObjectName(QStringLiteral("corriger"));
    corriger->setDefault(true);
    QPushButton* ignorer = buttons->addButton(QStringLiteral("Ignorer"), QDialogButtonBox::RejectRole);
    ignorer->setObjectName(QStringLiteral("ignorer"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Set last, once the button is in the dialog, so that Space as well as Enter answers
    // "Corriger".
    corriger->setFocus();
}

QString CDlgMessageCorrigerIgnorer::Message() const
{
    return m_message->toPlainText();
}

bool ShowCorrigerIgnorer(const QString& message, QWidget* parent)
{
    // `exec()` blocks until an answer, so the dialog can live on the stack. Closing it by Escape
    // rejects it and gives false.
    CDlgMessageCorrigerIgnorer dialog(message, parent);
    return dialog.exec() == QDialog::Accepted;
}
