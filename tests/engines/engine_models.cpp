/*
 * Builds the logical table models the engine tests run on, by filling the table records directly.
 * BuildModel picks a builder, which describes its tables through LogicalModel; the derived model
 * alone is built elsewhere, from a drawn diagram. Column types are turned into SQL text as each
 * column is added, for the SGBD and profile held by the model. Foreign keys copy the owner's key
 * columns as they stand at that moment, so an owner needs its whole key before another table
 * refers to it. Tables and received columns point at attributes and sources stored in the model,
 * which must outlive them.
 */
#include "engine_models.h"

#include "common/constants.h"
#include "tables/mld_table.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_write_context.h"

namespace engines {

namespace {

// Attribute types ------------------------------------------------------------------------

CUnParametre Integer(int size = ENTIER_32_BITS)
{
    CUnParametre p;
    p.nFamille = TYPE_NUMERIQUE;
    p.nGenreNumerique = NUMERIQUE_ENTIER;
    p.nTailleEntier = size;
    return p;
}

CUnParametre Counter()
{
    // Starts from Integer, so a counter also has the 32-bit size set.
    CUnParametre p = Integer();
    p.nGenreNumerique = NUMERIQUE_COMPTEUR;
    return p;
}

CUnParametre Text(int length, int kind = TEXTE_VARIABLE, int charset = JEU_ASCII)
{
    CUnParametre p;
    p.nFamille = TYPE_TEXTE;
    p.nGenreTexte = kind;
    p.nJeuCaracteres = charset;
    // The length array has one run of slots for fixed text and one for variable text, each indexed
    // by character set. A fixed Unicode text of 5 goes to LONGUEUR_FIXE_ASCII + JEU_UNICODE. Every
    // kind other than TEXTE_FIXE, large text included, uses the variable run.
    const int base = kind == TEXTE_FIXE ? LONGUEUR_FIXE_ASCII : LONGUEUR_VARIABLE_ASCII;
    p.nLongueur[std::size_t(base + charset)] = length;
    return p;
}

// The numbers are stored unchecked, which lets BuildUnsetLengths pass -1 for the digits.
CUnParametre Decimal(int digits, int scale)
{
    CUnParametre p;
    p.nFamille = TYPE_NUMERIQUE;
    p.nGenreNumerique = NUMERIQUE_DECIMAL;
    p.nChiffres = digits;
    p.nDecimales = scale;
    return p;
}

// The precision is stored whatever the kind, so a money type made without one carries REEL_DOUBLE.
CUnParametre Numeric(int kind, int precision = REEL_DOUBLE)
{
    CUnParametre p;
    p.nFamille = TYPE_NUMERIQUE;
    p.nGenreNumerique = kind;
    p.nPrecisionReel = precision;
    return p;
}

CUnParametre Date(int kind = DATE_DATE, bool timeZone = false)
{
    CUnParametre p;
    p.nFamille = TYPE_DATE;
    p.nGenreDate = kind;
    p.bFuseauHoraire = timeZone ? 1 : 0;
    return p;
}

// For families that need no more than their number here, such as booleans, XML and the spatial
// types; all other fields keep their defaults.
CUnParametre Family(int family)
{
    CUnParametre p;
    p.nFamille = family;
    return p;
}

// Comments in the form of each comment mode, as the elements give them to the builders.
QString TableComment(const QStringList& lines, int mode)
{
    if (lines.isEmpty())
        return QString();
    switch (mode) {
    case SQL_COMMENT_BLOCK:
        return QStringLiteral("/* ") + lines.join(QStringLiteral("\n     ")) + QStringLiteral(" */");
    case SQL_COMMENT_LINE:
        // The join puts "--" before the second and later lines only, so the first gets its own; a
        // line without it would be read as SQL.
        return QStringLiteral("--") + lines.join(QStringLiteral("\n--"));
    case SQL_COMMENT_ON:
        // The bare text, with no comment marks, its lines separated by CR LF.
        return lines.join(QStringLiteral("\r\n"));
    default:
        return QString();
    }
}

QString ColumnComment(const QString& text, int mode)
{
    if (text.isEmpty())
        return QString();
    switch (mode) {
    case SQL_COMMENT_BLOCK:
        return QStringLiteral(" /* ") + text + QStringLiteral("*/");
    case SQL_COMMENT_LINE:
        return QStringLiteral(" --") + text;
    case SQL_COMMENT_ON:
        return text;
    default:
        return QString();
    }
}

} // namespace

// Builder ------------------------------------------------------------------------------------

QString LogicalModel::SqlType(const CUnParametre& p, bool foreignKeyForm) const
{
    // The foreign-key form matters for counters: the column that refers to one needs a plain type,
    // not another counter.
    return GetSqlType(p, foreignKeyForm ? 1 : 0, m_sgbd, m_profile, QString(), QString());
}

// The address of the new m_sources entry identifies the table: FromLeg copies it into each group
// that refers to it. Entries must therefore stay where they are while the list grows. The table
// itself is on the heap, so the pointer returned stays valid when more tables are added.
MldTable* LogicalModel::Table(const QString& name, const QStringList& comment)
{
    auto table = std::make_unique<MldTable>();
    table->strNom = name;
    table->strCommentaire = TableComment(comment, m_commentMode);
    m_sources.emplace_back();
    table->contenu.pSource = &m_sources.back();
    mld.lstTables.push_back(std::move(table));
    return mld.lstTables.back().get();
}

MldColonne* LogicalModel::Key(MldTable& table, const QString& name, const CUnParametre& type, int place,
                              const QString& comment)
{
    // The column keeps a pointer to this stored copy, not to the caller's temporary, and Receive
    // reads the type through it later. The store must not move its elements as it grows.
    m_attributes.push_back(type);
    CUnParametre* attribute = &m_attributes.back();
    // The place is set on the copy, so one type can serve for several key columns.
    attribute->nPlaceCle = place;
    const QString sql = SqlType(*attribute, false);
    return table.contenu.AddColonne(name, sql, sql, SUPPRESS_MARK, attribute, 0, 0, QString(), QString(),
                                    ColumnComment(comment, m_commentMode), 0, 0, place);
}

// No attribute is stored for an ordinary column: the type serves only to make the SQL text. Such
// columns go in as indexes, which Receive doesn't read, so they are never passed on to another
// table. `groups` carries key names with an optional place, such as "ref_fab(2)".
MldIndex* LogicalModel::Column(MldTable& table, const QString& name, const CUnParametre& type, bool notNull,
                               bool unique, const QString& groups, const QString& comment)
{
    const QString sql = SqlType(type, false);
    return table.contenu.AddIndex(name, sql, sql, groups, notNull ? 1 : 0, unique ? 1 : 0, QString(),
                                  ColumnComment(comment, m_commentMode), 0);
}

// The identifier columns of the owner (and, inside them, the keys it received as relative
// identifiers), in foreign-key form, named with the role.
void LogicalModel::Receive(MldTableContent& group, const MldTableContent& owner, const QString& role,
                           const QString& path)
{
    // Recursion keeps the nesting of the owner's key. From SALLE, the group gets num_salle, an
    // inner group with num_etage, and inside that one a third with code_batiment. It ends at an
    // owner whose key has no received part.
    for (const auto& inner : owner.lstSousTables) {
        MldTableContent* copy = MldTableContent::AddSousTable(&group, inner->nOrdre);
        // The copy points at the table the inner key first came from, not at the owner it passes
        // through. The inner group's cascade clauses are not carried over.
        copy->pSource = inner->pSource;
        Receive(*copy, *inner, role, path);
    }
    for (const auto& col : owner.lstColonnes) {
        // The type is worked out again from the original attribute, not copied from the owner's
        // text: a counter key must arrive as its foreign-key type. Each key column therefore needs
        // a non-null pSource, which Key supplies and the call below hands on.
        const QString type = SqlType(*col->pSource, true);
        // With the role "chef", matricule becomes matricule_chef. The suffix keeps the name apart
        // from the table's own column in a reflexive link.
        const QString name = role.isEmpty() ? col->strNom : col->strNom + QLatin1Char('_') + role;
        group.AddColonne(name, type, type, path, col->pSource, 0, 0, role, QString(), QString(), 0, 0, col->nOrdre);
    }
}

// Sets what a group says of the link itself: the table it refers to and its clauses. The flag for
// the free clause follows from its text, so the two can't disagree.
void LogicalModel::FromLeg(MldTableContent& group, const MldTable& owner, const LegClauses& clauses)
{
    group.pSource = owner.contenu.pSource;
    group.bOnDeleteCascade = clauses.onDeleteCascade ? 1 : 0;
    group.bOnUpdateCascade = clauses.onUpdateCascade ? 1 : 0;
    group.bAutreClause = clauses.other.isEmpty() ? 0 : 1;
    group.strAutreClause = clauses.other;
}

// The group goes into lstSousTables, the list Receive walks, so a key received here is passed on
// in turn to tables that refer to this one. No role is given, so the columns keep the owner's
// names.
MldTableContent* LogicalModel::KeyFrom(MldTable& table, const MldTable& owner, int place, const LegClauses& clauses)
{
    MldTableContent* group = MldTableContent::AddSousTable(&table.contenu, place);
    FromLeg(*group, owner, clauses);
    Receive(*group, owner.contenu, QString(), SUPPRESS_MARK);
    return group;
}

// The group goes into lstSousTables2, which Receive doesn't walk: a foreign key is not part of the
// table's own key and isn't handed on. It is attached only once filled, so a reflexive link reads
// the table's key without meeting its own group.
MldTableContent* LogicalModel::ForeignKeyTo(MldTable& table, const MldTable& owner, bool notNull, const QString& role,
                                            const QString& groups, const LegClauses& clauses)
{
    auto group = std::make_unique<MldTableContent>();
    group->pParent = &table.contenu;
    FromLeg(*group, owner, clauses);
    group->bNotNull = notNull ? 1 : 0;
    group->strRole = role;
    Receive(*group, owner.contenu, role, groups);
    table.contenu.lstSousTables2.push_back(std::move(group));
    return table.contenu.lstSousTables2.back().get();
}

// A third list, for received columns that are part of another candidate key. Calls with the same
// `groups` text add their columns to the same key. The link has no clauses of its own.
MldTableContent* LogicalModel::AlternateKeyFrom(MldTable& table, const MldTable& owner, const QString& groups)
{
    auto group = std::make_unique<MldTableContent>();
    group->pParent = &table.contenu;
    FromLeg(*group, owner, {});
    group->bPorteeNom = 1;
    Receive(*group, owner.contenu, QString(), groups);
    table.contenu.lstSousTables3.push_back(std::move(group));
    return table.contenu.lstSousTables3.back().get();
}

// The models ------------------------------------------------------------------------------

namespace {

void BuildCommerce(LogicalModel& m)
{
    MldTable* client = m.Table(QStringLiteral("CLIENT"),
                               {QStringLiteral("Clients de la boutique"), QStringLiteral("(particuliers et sociétés)")});
    m.Key(*client, QStringLiteral("num_client"), Counter(), 1, QStringLiteral("Numéro donné par la boutique"));
    m.Column(*client, QStringLiteral("nom"), Text(50), true, false, QString(), QStringLiteral("Nom d'usage"));
    m.Column(*client, QStringLiteral("prénom"), Text(30));
    // "—" and "œ" are outside Latin-1: the script file holds "?" for them.
    m.Column(*client, QStringLiteral("email"), Text(120), false, true, QString(),
             QStringLiteral("Adresse « courriel » — une par client, vœu du service"));

    MldTable* produit = m.Table(QStringLiteral("PRODUIT"));
    m.Key(*produit, QStringLiteral("code_famille"), Text(3, TEXTE_FIXE), 1);
    m.Key(*produit, QStringLiteral("num_produit"), Integer(ENTIER_16_BITS), 2);
    m.Column(*produit, QStringLiteral("libellé"), Text(80), true);
    // One alternate key over two columns, its places given in the other order.
    m.Column(*produit, QStringLiteral("ref_fabricant"), Text(20), false, true, QStringLiteral("ref_fab(2)"));
    m.Column(*produit, QStringLiteral("fabricant"), Text(40), false, true, QStringLiteral("ref_fab(1)"));
    m.Column(*produit, QStringLiteral("prix"), Decimal(10, 2), true);

    MldTable* commande = m.Table(QStringLiteral("COMMANDE"), {QStringLiteral("Commandes passées")});
    m.Key(*commande, QStringLiteral("num_commande"), Integer(), 1, QStringLiteral("Numéro de commande"));
    m.Column(*commande, QStringLiteral("date_commande"), Date(), true);
    // CLIENT has its key by now, so COMMANDE receives num_client, in the foreign-key form of a
    // counter.
    m.ForeignKeyTo(*commande, *client, true);

    // The association "contenir" between COMMANDE (0,n) and PRODUIT (0,n).
    MldTable* ligne = m.Table(QStringLiteral("LIGNE_COMMANDE"));
    // The key comes entirely from the two owners: num_commande from COMMANDE, then code_famille
    // and num_produit from PRODUIT, three columns in two groups.
    m.KeyFrom(*ligne, *commande, 1, LegClauses{true, false, QString()});
    m.KeyFrom(*ligne, *produit, 2, LegClauses{false, true, QString()});
    m.Column(*ligne, QStringLiteral("quantité"), Integer(ENTIER_16_BITS), true, false, QString(),
             QStringLiteral("Nombre d'unités"));
    m.Column(*ligne, QStringLiteral("prix_unitaire"), Decimal(10, 2));
}

void BuildBuildings(LogicalModel& m)
{
    MldTable* batiment = m.Table(QStringLiteral("BATIMENT"), {QStringLiteral("Bâtiments du site")});
    m.Key(*batiment, QStringLiteral("code_batiment"), Text(4, TEXTE_FIXE), 1, QStringLiteral("Code affiché"));
    m.Column(*batiment, QStringLiteral("nom"), Text(40), true, true);

    // Relative identifiers: ETAGE within BATIMENT, SALLE within ETAGE; SALLE's own column
    // comes first in its key.
    MldTable* etage = m.Table(QStringLiteral("ETAGE"));
    // ETAGE must have both parts of its key before SALLE receives from it below; a column added
    // later would be missing from SALLE and from everything that refers to SALLE.
    m.KeyFrom(*etage, *batiment, 1, LegClauses{true, false, QString()});
    m.Key(*etage, QStringLiteral("num_etage"), Integer(ENTIER_16_BITS), 1);

    MldTable* salle = m.Table(QStringLiteral("SALLE"), {QStringLiteral("Salles"), QStringLiteral("de réunion")});
    m.Key(*salle, QStringLiteral("num_salle"), Integer(ENTIER_16_BITS), 1, QStringLiteral("Numéro sur la porte"));
    m.KeyFrom(*salle, *etage, 2, LegClauses{true, true, QString()});
    m.Column(*salle, QStringLiteral("capacité"), Integer(), false, false, QString(), QStringLiteral("Places assises"));

    MldTable* personne = m.Table(QStringLiteral("PERSONNE"));
    m.Key(*personne, QStringLiteral("matricule"), Integer(), 1);
    m.Column(*personne, QStringLiteral("nom"), Text(60), true);
    // A reflexive link, and a foreign key towards a three-column key with a free clause.
    m.ForeignKeyTo(*personne, *personne, false, QStringLiteral("chef"));
    // Three columns, num_salle_bureau, num_etage_bureau and code_batiment_bureau: the role is
    // applied at each level of the nested key.
    m.ForeignKeyTo(*personne, *salle, false, QStringLiteral("bureau"), SUPPRESS_MARK,
                   LegClauses{false, false, QStringLiteral("ON DELETE SET NULL")});

    // One badge per person: the received key is unique.
    MldTable* badge = m.Table(QStringLiteral("BADGE"));
    m.Key(*badge, QStringLiteral("num_badge"), Integer(), 1);
    m.Column(*badge, QStringLiteral("date_emission"), Date(), true);
    m.ForeignKeyTo(*badge, *personne, true, QString(), DUMMY_NAME_PREFIX + QStringLiteral("arc71"),
                   LegClauses{true, false, QString()});

    MldTable* jour = m.Table(QStringLiteral("JOUR"));
    m.Key(*jour, QStringLiteral("date_jour"), Date(), 1);

    // The ternary association "occuper": a room and a day give the person, and a person
    // and a day give the room (a second candidate key).
    MldTable* occupation = m.Table(QStringLiteral("OCCUPATION"));
    // With JOUR below, the key has four columns: the three of SALLE and date_jour.
    m.KeyFrom(*occupation, *salle, 1, LegClauses{true, false, QString()});
    m.KeyFrom(*occupation, *jour, 2);
    m.ForeignKeyTo(*occupation, *personne, true, QString(), SUPPRESS_MARK, LegClauses{true, false, QString()});
    // The two calls name the same group, so matricule and date_jour make one candidate key
    // together, not one each. Without a role they keep the names already received above, as parts
    // of the foreign key and of the primary key.
    m.AlternateKeyFrom(*occupation, *personne, QStringLiteral("0"));
    m.AlternateKeyFrom(*occupation, *jour, QStringLiteral("0"));
    m.Column(*occupation, QStringLiteral("motif"), Text(100));
}

// One table with a column for each kind of type, so that one script shows how an SGBD writes them
// all, and a second table that refers to its counter.
void BuildTypes(LogicalModel& m)
{
    MldTable* types = m.Table(QStringLiteral("TOUS_TYPES"));
    m.Key(*types, QStringLiteral("id"), Counter(), 1);
    struct Named {
        const char* name;
        CUnParametre type;
    };
    const Named columns[] = {
        {"t_varchar", Text(30)},
        {"t_nvarchar", Text(30, TEXTE_VARIABLE, JEU_UNICODE)},
        {"t_varbinary", Text(16, TEXTE_VARIABLE, JEU_BINAIRE)},
        {"t_char", Text(5, TEXTE_FIXE)},
        {"t_nchar", Text(5, TEXTE_FIXE, JEU_UNICODE)},
        {"t_binary", Text(8, TEXTE_FIXE, JEU_BINAIRE)},
        {"t_text", Text(0, TEXTE_VOLUMINEUX)},
        {"t_ntext", Text(0, TEXTE_VOLUMINEUX, JEU_UNICODE)},
        {"t_blob", Text(0, TEXTE_VOLUMINEUX, JEU_BINAIRE)},
        {"t_int8", Integer(ENTIER_8_BITS)},
        {"t_int16", Integer(ENTIER_16_BITS)},
        {"t_int32", Integer(ENTIER_32_BITS)},
        {"t_int64", Integer(ENTIER_64_BITS)},
        {"t_decimal", Decimal(12, 3)},
        {"t_real", Numeric(NUMERIQUE_REEL, REEL_SIMPLE)},
        {"t_double", Numeric(NUMERIQUE_REEL, REEL_DOUBLE)},
        {"t_money", Numeric(NUMERIQUE_MONETAIRE)},
        {"t_date", Date(DATE_DATE)},
        {"t_time", Date(DATE_HEURE)},
        {"t_datetime", Date(DATE_DATE_HEURE)},
        {"t_datetime_tz", Date(DATE_DATE_HEURE, true)},
        {"t_boolean", Family(TYPE_BOOLEEN)},
        {"t_xml", Family(TYPE_XML)},
        {"t_geometric", Family(TYPE_GEOMETRIQUE)},
        {"t_geographic", Family(TYPE_GEOGRAPHIQUE)},
    };
    for (const Named& c : columns) {
        // PostgreSQL has the spatial types only with the PostGIS extension.
        const bool spatial = c.type.nFamille == TYPE_GEOMETRIQUE || c.type.nFamille == TYPE_GEOGRAPHIQUE;
        // Skipping both leaves 23 of the 25 listed columns for PostgreSQL; the other SGBDs get the
        // full list.
        if (spatial && m.Sgbd() == SGBD_POSTGRESQL)
            continue;
        m.Column(*types, QString::fromLatin1(c.name), c.type);
    }
    CUnParametre collated = Text(20);
    // The slot has to match the kind of text: Text(20) is variable, so the collation goes in the
    // variable one.
    collated.strCollation[COLLATION_VARIABLE] = TestCollation(m.Sgbd());
    m.Column(*types, QStringLiteral("t_collation"), collated);

    // A counter seen from a foreign key takes its foreign-key type.
    MldTable* ref = m.Table(QStringLiteral("REF_TYPES"));
    m.Key(*ref, QStringLiteral("num"), Integer(), 1);
    m.ForeignKeyTo(*ref, *types, true);
}

// Minus one stands for a length the user hasn't filled in. The decimal lacks its digits but has a
// scale of 2, so the two numbers are not missing together.
void BuildUnsetLengths(LogicalModel& m)
{
    MldTable* table = m.Table(QStringLiteral("LONGUEURS"));
    m.Key(*table, QStringLiteral("id"), Integer(), 1);
    m.Column(*table, QStringLiteral("libelle"), Text(-1));
    m.Column(*table, QStringLiteral("montant"), Decimal(-1, 2));
}

// Orders before their customers, customers before their category: each foreign key refers
// to a table further down the list.
void BuildForward(LogicalModel& m)
{
    // The three tables are created before any key because the list keeps the order of creation.
    // The keys come next and the foreign keys last, since those copy the keys they find.
    MldTable* commande = m.Table(QStringLiteral("COMMANDE"));
    MldTable* client = m.Table(QStringLiteral("CLIENT"));
    MldTable* categorie = m.Table(QStringLiteral("CATEGORIE"));
    m.Key(*commande, QStringLiteral("num_commande"), Counter(), 1);
    m.Key(*client, QStringLiteral("num_client"), Integer(), 1);
    m.Key(*categorie, QStringLiteral("code_categorie"), Text(2, TEXTE_FIXE), 1);
    m.Column(*categorie, QStringLiteral("libelle"), Text(30), true, true);
    m.ForeignKeyTo(*client, *categorie, true);
    // COMMANDE receives num_client only: the code_categorie that CLIENT has just received is a
    // foreign key there, not part of its key.
    m.ForeignKeyTo(*commande, *client, true);
}

} // namespace

// The name must be one the server knows, or the script would fail on the column. NOCASE, built
// into SQLite, is the answer for every SGBD not listed.
QString TestCollation(int sgbd)
{
    switch (sgbd) {
    case SGBD_POSTGRESQL:
        return QStringLiteral("ucs_basic");
    case SGBD_MARIADB:
    case SGBD_MYSQL:
        return QStringLiteral("utf8mb4_bin");
    default:
        return QStringLiteral("NOCASE");
    }
}

// With no default case, a compiler that checks enum switches can point out a new ModelId left
// without a name. The empty string after the switch is for a value outside the enum.
QString ModelName(ModelId id)
{
    switch (id) {
    case ModelId::Commerce:
        return QStringLiteral("commerce");
    case ModelId::Buildings:
        return QStringLiteral("buildings");
    case ModelId::Types:
        return QStringLiteral("types");
    case ModelId::UnsetLengths:
        return QStringLiteral("unsetlengths");
    case ModelId::Forward:
        return QStringLiteral("forward");
    case ModelId::Derived:
        return QStringLiteral("derived");
    }
    return QString();
}

std::unique_ptr<LogicalModel> BuildModel(ModelId id, int sgbd, int commentMode)
{
    // Taken before the plain model is made: the derived one is a subclass that also holds the
    // drawn document its tables come from.
    if (id == ModelId::Derived)
        return BuildDerivedModel(sgbd, commentMode);
    auto model = std::make_unique<LogicalModel>(sgbd, commentMode);
    switch (id) {
    case ModelId::Commerce:
        BuildCommerce(*model);
        break;
    case ModelId::Buildings:
        BuildBuildings(*model);
        break;
    case ModelId::Types:
        BuildTypes(*model);
        break;
    case ModelId::UnsetLengths:
        BuildUnsetLengths(*model);
        break;
    case ModelId::Forward:
        BuildForward(*model);
        break;
    case ModelId::Derived:
        break; // built above
    }
    return model;
}

} // namespace engines
