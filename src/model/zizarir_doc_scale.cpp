// The document's sizes multiplied for a picture drawn at a higher resolution, and put back.
#include "model/zizarir_doc.h"

// Copies the sizes aside, multiplies them in place and assigns the copies back, so SaveScaledSizes
// must run before ScaleSettings.
CZizarirDoc::ScaledSizes CZizarirDoc::SaveScaledSizes() const
{
    ScaledSizes saved;
    saved.settings = m_settings;
    saved.metriques = m_metriques;
    saved.nGrille = m_nGrille;
    saved.teteFleche = m_teteFleche;
    return saved;
}

void CZizarirDoc::RestoreScaledSizes(const ScaledSizes& saved)
{
    m_settings = saved.settings;
    m_metriques = saved.metriques;
    m_nGrille = saved.nGrille;
    m_teteFleche = saved.teteFleche;
    // The scale mark and the zoom are not in the saved copy: both go back to fixed values.
    m_bEchelle = 0;
    m_dZoom = 1.0;
}

void CZizarirDoc::ScaleSettings(double factor)
{
    m_settings.ScaleSettings(factor);
    m_metriques.ScaleSettings(factor);
    // A grid step of 0 becomes 1, whatever the factor.
    m_nGrille = m_nGrille == 0 ? 1 : ScaleSize(m_nGrille, factor);
    for (TeteFleche& head : m_teteFleche) {
        head.nLongueur = ScaleSize(head.nLongueur, factor);
        head.nLargeur = ScaleSize(head.nLargeur, factor);
    }
    m_bEchelle = 1;
    m_dZoom = factor;
}
