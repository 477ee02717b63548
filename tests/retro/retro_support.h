#pragma once
// Helpers of the analyser tests: run an analysis, and describe its records in one line per
// column or key so that a test compares what the user would see in the generated model.
#include <QString>
#include <QStringList>

#include <memory>

#include "common/text_measurer.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/sgbd_perso.h"
#include "retro/analyseur_ldd.h"
#include "support/fake_text_measurer.h"

namespace retrotest {

// An analyser on `script` for database code `sgbd` and quote setting `quotes`, after Run.
std::unique_ptr<CAnalyseurLDD> Analyse(const QString& script, int sgbd = 1,
                                       const QString& quotes = QString(),
                                       const SgbdPerso& perso = SgbdPerso());

// The type of an attribute in words: "VARCHAR ASCII 50", "INT 32", "DECIMAL 10,2",
// "LIBRE 'MONTANT'"...
QString DescribeType(const CUnParametre& p);
QString DescribeType(const CTypeLDD& p);

// One column: "name TYPE [NN] [U] [PKn] [FK] {comment} <complement>".
QString DescribeColumn(const CElementLDD& e);

// Every column of a table, then its keys: "PK(a,b)", "FK(a)->t(b)", "UQ(a,b)".
QStringList DescribeTable(const CInstructionLDD& t);

// The lines of every table, in script order, each led by its table's name: "t: a INT 32".
QStringList DescribeTables(const CAnalyseurLDD& a);

// The statement of that name left after a run, or null.
const CInstructionLDD* FindTable(const CAnalyseurLDD& a, const QString& name);

// The SQL script that a new document set to `sgbd` generates for the model reverse-engineered
// from `script` (analysed for the same system); empty when the analysis failed.
QString RegeneratedSql(const QString& script, int sgbd, const QString& quotes = QString());

// The script file of the shared samples (empty when absent).
QString ReadSample(const QString& relativePath);

// A window that shows the attributes with their types and measures the texts, as the
// diagram view does: with fixed metrics, or with the machine's fonts (FontView).
template <class Measurer>
class MeasuringViewOf : public ViewContext, public TextMeasuringView {
public:
    MeasuringViewOf()
    {
        m_bAfficherTitre = 1;
        m_bAfficherRubrique = 1;
        m_bAfficherType = 1;
    }
    const TextMeasurer& GetTextMeasurer() const override { return measurer; }
    Measurer measurer;
};
using MeasuringView = MeasuringViewOf<FakeTextMeasurer>;
using FontView = MeasuringViewOf<QtTextMeasurer>;

} // namespace retrotest
