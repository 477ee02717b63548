/*
 * Shows a small progress window, on top of others but not modal, with three labelled bars numbered
 * from 1 by callers. SetTotal gives a bar its scale and SetPos turns a count into a percentage of
 * it. Open or Create must come before SetTotal, because they clear the totals.
 */
#include "widgets/bargraph.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

CBargraph::CBargraph(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Traitement"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("libelle%1").arg(i + 1));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(130);
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("barre%1").arg(i + 1));
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setMinimumWidth(480);
        // Ties the label to its bar, so a screen reader can name the bar by it.
        label->setBuddy(bar);
        grid->addWidget(label, i, 0);
        grid->addWidget(bar, i, 1);
        m_libelles[std::size_t(i)] = label;
        m_barres[std::size_t(i)] = bar;
    }
}

void CBargraph::Create()
{
    m_totaux.fill(0);
    m_valeurs.fill(0);
    for (QProgressBar* bar : m_barres)
        bar->setValue(0);
    show();
}

void CBargraph::Open(const QString& caption)
{
    setWindowTitle(caption);
    Create();
}

void CBargraph::SetLabel(int bar, const QString& label)
{
    if (QLabel* l = Label(bar))
        l->setText(label);
}

void CBargraph::SetTotal(int bar, qint64 total)
{
    if (bar < 1 || bar > 3)
        return;
    // The bar on screen keeps its old percentage until the next SetPos.
    m_totaux[std::size_t(bar - 1)] = total;
    m_valeurs[std::size_t(bar - 1)] = 0;
}

QProgressBar* CBargraph::Bar(int bar) const
{
    // Numbers outside 1 to 3 give null, which SetPos and SetLabel ignore.
    return bar >= 1 && bar <= 3 ? m_barres[std::size_t(bar - 1)] : nullptr;
}

QLabel* CBargraph::Label(int bar) const
{
    return bar >= 1 && bar <= 3 ? m_libelles[std::size_t(bar - 1)] : nullptr;
}

void CBargraph::SetPos(int bar, qint64 value)
{
    QProgressBar* b = Bar(bar);
    if (!b)
        return;
    const std::size_t i = std::size_t(bar - 1);
    m_valeurs[i] = value;
    const qint64 total = m_totaux[i];
    int percent = 0;
    // 250 of 400 gives 62, rounded down; 500 of 400 is capped to 100; without a total it stays 0.
    if (value > 0 && total > 0)
        percent = int(std::min<qint64>(value, total) * 100 / total);
    // Repainting only when the whole percentage changes keeps frequent calls cheap.
    if (percent == b->value())
        return;
    b->setValue(percent);
    // The work runs on this thread: the bar is painted now, not when the work is over.
    if (b->isVisible())
        b->repaint();
}
