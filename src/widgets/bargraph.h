#pragma once
// "Traitement": the small window that long work shows while it runs on the user-interface
// thread (reverse engineering of a script): three labelled bars in percent. Each bar has
// a total and a current value; a bar moves only when its percentage changes.
#include <QDialog>

#include <array>

#include "retro/retro_progress.h"

class QLabel;
class QProgressBar;

class CBargraph : public QDialog, public RetroProgress {
    Q_OBJECT
public:
    explicit CBargraph(QWidget* parent = nullptr);

    // Shows the window, every total and value at 0.
    void Create();
    void SetPos1(qint64 value) { SetPos(1, value); }
    void SetPos2(qint64 value) { SetPos(2, value); }
    void SetPos3(qint64 value) { SetPos(3, value); }

    void Open(const QString& caption) override;
    void SetLabel(int bar, const QString& label) override;
    // A new total restarts its bar's count at 0.
    void SetTotal(int bar, qint64 total) override;
    void SetValue(int bar, qint64 value) override { SetPos(bar, value); }

    // Bar 1 to 3 and its label (null for another number).
    QProgressBar* Bar(int bar) const;
    QLabel* Label(int bar) const;

private:
    void SetPos(int bar, qint64 value);

    std::array<QProgressBar*, 3> m_barres{};
    std::array<QLabel*, 3> m_libelles{};
    std::array<qint64, 3> m_totaux{};
    std::array<qint64, 3> m_valeurs{};
};
