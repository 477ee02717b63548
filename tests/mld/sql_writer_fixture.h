#pragma once
// Logical-model records built by hand for the SQL writer tests: tables made of columns
// whose types come from real attributes, and foreign-key groups that point at the
// elements the referenced tables were built from.
#include <QString>

#include <deque>

#include "tables/mld_context.h"
#include "tables/mld_table.h"
#include "mld/sql_script_writer.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_write_context.h"
#include "mld/sql_xml_output.h"
#include "model/sgbd_perso.h"
#include "model/un_parametre.h"
#include "support/test_elements.h"

namespace sqltest {

inline CUnParametre Integer()
{
    CUnParametre p;
    p.nFamille = TYPE_NUMERIQUE;
    p.nGenreNumerique = NUMERIQUE_ENTIER;
    p.nTailleEntier = ENTIER_32_BITS;
    return p;
}

inline CUnParametre Counter()
{
    CUnParametre p = Integer();
    p.nGenreNumerique = NUMERIQUE_COMPTEUR;
    return p;
}

inline CUnParametre Text(int length, int charset = JEU_ASCII)
{
    CUnParametre p;
    p.nFamille = TYPE_TEXTE;
    p.nGenreTexte = TEXTE_VARIABLE;
    p.nJeuCaracteres = charset;
    p.nLongueur[charset == JEU_UNICODE ? LONGUEUR_VARIABLE_UNICODE : LONGUEUR_VARIABLE_ASCII] = length;
    return p;
}

inline CUnParametre Date(int kind = DATE_DATE)
{
    CUnParametre p;
    p.nFamille = TYPE_DATE;
    p.nGenreDate = kind;
    return p;
}

inline CUnParametre Decimal(int digits, int scale)
{
    CUnParametre p;
    p.nFamille = TYPE_NUMERIQUE;
    p.nGenreNumerique = NUMERIQUE_DECIMAL;
    p.nChiffres = digits;
    p.nDecimales = scale;
    return p;
}

// Records the XML elements as one text: <Name>x</Name>.
class RecordingXml : public SqlXmlOutput {
public:
    void StartElement(const QString& name) override { out += QLatin1Char('<') + name + QLatin1Char('>'); }
    void WriteElement(const QString& text) override { out += text; }
    void EndElement(const QString& name) override { out += QStringLiteral("</") + name + QLatin1Char('>'); }
    QString out;
};

// A model under construction; it owns the attributes and the source elements.
class Model {
public:
    explicit Model(int sgbd = SGBD_MYSQL) : m_sgbd(sgbd) {}

    // An attribute kept alive for the model's records.
    CUnParametre* Attribute(const CUnParametre& type)
    {
        m_attributes.push_back(type);
        return &m_attributes.back();
    }

    QString SqlType(const CUnParametre& p, bool foreignKeyForm = false) const
    {
        return GetSqlType(p, foreignKeyForm ? 1 : 0, m_sgbd, m_profile, QString(), QString());
    }

    MldTable* Table(const QString& name)
    {
        auto table = std::make_unique<MldTable>();
        table->strNom = name;
        m_sources.emplace_back();
        table->contenu.pSource = &m_sources.back();
        mld.lstTables.push_back(std::move(table));
        return mld.lstTables.back().get();
    }

    // A key column made from `attribute` ("suppz": the primary key is its only group).
    MldColonne* Key(MldTableContent& content, const QString& name, CUnParametre* attribute, int ordre = 1,
                    bool foreignKeyForm = false, const QString& groups = QStringLiteral("suppz"),
                    const QString& comment = QString())
    {
        const QString type = SqlType(*attribute, foreignKeyForm);
        return content.AddColonne(name, type, type, groups, attribute, 0, 0, QString(), QString(), comment, 0, 0,
                                  ordre);
    }

    MldIndex* Column(MldTableContent& content, const QString& name, const CUnParametre& type, bool notNull = false,
                     bool unique = false, const QString& groups = QString(), const QString& comment = QString())
    {
        const QString sql = SqlType(type);
        return content.AddIndex(name, sql, sql, groups, notNull ? 1 : 0, unique ? 1 : 0, QString(), comment, 0);
    }

    // A foreign-key group of `table` towards `target`, holding copies of the target's key
    // columns in foreign-key form.
    MldTableContent* ForeignKey(MldTable& table, const MldTable& target, bool notNull = true,
                                const QString& role = QString())
    {
        auto group = std::make_unique<MldTableContent>();
        group->pParent = &table.contenu;
        group->pSource = target.contenu.pSource;
        group->bNotNull = notNull ? 1 : 0;
        FillFrom(*group, target, role);
        table.contenu.lstSousTables2.push_back(std::move(group));
        return table.contenu.lstSousTables2.back().get();
    }

    // A key group of `table` borrowed from `target` (a relative identifier), at `ordre`.
    MldTableContent* BorrowedKey(MldTable& table, const MldTable& target, int ordre)
    {
        MldTableContent* group = MldTableContent::AddSousTable(&table.contenu, ordre);
        group->pSource = target.contenu.pSource;
        FillFrom(*group, target, QString());
        return group;
    }

    MldContext mld;

private:
    void FillFrom(MldTableContent& group, const MldTable& target, const QString& role)
    {
        for (const auto& col : target.contenu.lstColonnes) {
            const QString type = SqlType(*col->pSource, true);
            group.AddColonne(col->strNom, type, type, QStringLiteral("suppz"), col->pSource, 0, 0, role, QString(),
                             QString(), 0, 0, col->nOrdre);
        }
    }

    int m_sgbd;
    SgbdPerso m_profile;
    std::deque<CUnParametre> m_attributes;
    std::deque<TestElement> m_sources;
};

// The order example: CLIENT(num_client, nom) and COMMANDE(num_commande, date_commande NOT
// NULL, reference UNIQUE, num_client NOT NULL towards CLIENT).
struct OrderModel {
    explicit OrderModel(int sgbd = SGBD_MYSQL) : model(sgbd)
    {
        client = model.Table(QStringLiteral("CLIENT"));
        model.Key(client->contenu, QStringLiteral("num_client"), model.Attribute(Integer()));
        model.Column(client->contenu, QStringLiteral("nom"), Text(50));
        commande = model.Table(QStringLiteral("COMMANDE"));
        model.Key(commande->contenu, QStringLiteral("num_commande"), model.Attribute(Integer()));
        model.Column(commande->contenu, QStringLiteral("date_commande"), Date(), true);
        model.Column(commande->contenu, QStringLiteral("reference"), Text(50), false, true);
        fk = model.ForeignKey(*commande, *client);
    }

    Model model;
    MldTable* client = nullptr;
    MldTable* commande = nullptr;
    MldTableContent* fk = nullptr;
};

inline QString Script(MldContext& mld, const MldWriteOptions& options, const SqlScriptSettings& settings = {},
                      SqlXmlOutput* xml = nullptr)
{
    SqlWriteContext ctx;
    WriteSqlScript(ctx, mld, options, settings, xml);
    return ctx.txtCreate.Text();
}

inline MldWriteOptions Options(int naming = CONSTRAINT_NAME_NONE, int position = CONSTRAINT_IN_CREATE,
                               const QString& quotes = QString())
{
    MldWriteOptions o;
    o.nNomContrainteCle = naming;
    o.nPositionContrainte = position;
    o.strProtection = quotes;
    return o;
}

} // namespace sqltest
