// The command table read whole: every command once, with the text and the keys the user
// meets on the ribbon, the menus and the keyboard, and a handler for each command that is
// offered.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QSet>

#include <variant>

#include "app/action_table.h"

namespace {

// Splits a shortcut text at '|' into key sequences, kept in the order they are written:
// "Ctrl+X|Shift+Del" gives two, Ctrl+X first. The order counts, because the lists are compared
// element by element.
QList<QKeySequence> Keys(const QString& shortcut)
{
    QList<QKeySequence> keys;
    // Splitting an empty string still yields one empty part. Without this test a command that has
    // no keys would come back with one empty sequence and would not equal the {} expected for it.
    if (!shortcut.isEmpty())
        for (const QString& key : shortcut.split(QLatin1Char('|')))
            keys.append(QKeySequence(key));
    return keys;
}

// One row of the reference list. The ids are plain numbers rather than the cmd constants, so a
// command renumbered in the table is no longer found here and the test fails.
struct Expected {
    int id;
    // UTF-8 bytes, decoded with fromUtf8 before the comparison. The '&' that marks the mnemonic
    // letter is part of the text, so moving it to another letter fails the test.
    const char* text;
    QList<QKeySequence> keys;
};

} // namespace

// Compares the table with the reference list in both directions: each expected row is looked up by
// id, then the table itself is walked for repeated ids, repeated keys and the presence of a
// handler.
TEST(ActionTable, EveryCommandOnceWithItsTextItsKeysAndItsHandler)
{
    using K = QKeySequence;
    // The rows may stand in any order, since they are looked up by id. Texts cannot serve as keys:
    // "Standard" and "." each appear three times and "Centrer la sélection" twice. A command added
    // to the table needs its row here too.
    const Expected expected[] = {
        {57600, "&Nouveau", {K(Qt::CTRL | Qt::Key_N)}},
        {57601, "&Ouvrir...", {K(Qt::CTRL | Qt::Key_O)}},
        {57603, "&Enregistrer", {K(Qt::CTRL | Qt::Key_S)}},
        {57604, "Enregistrer &sous...", {}},
        {57602, "&Fermer", {}},
        {57607, "&Imprimer", {K(Qt::CTRL | Qt::Key_P)}},
        {57608, "&Imprimer rapidement", {}},
        {57609, "Aperçu &de l'impression", {}},
        {57606, "Config&uration de l'impression", {}},
        {33137, "E&xporter", {}},
        {33138, "&Modèle graphique vers le presse-papiers", {}},
        {33136, "Modèle &graphique au format image...", {}},
        {33187, "MLD &textuel au format XML...", {}},
        {33154, "&Script LDD au format TXT...", {}},
        {33190, "&Paramètres LDD", {}},
        {33191, "&Configuration du SGBD personnalisé", {}},
        {33194, "&Types libres prédéfinis", {}},
        {33192, "Compléments script &LDD", {}},
        {33200, "&Urbanisation", {K(Qt::CTRL | Qt::Key_U)}},
        {33207, "&Rétroconception", {K(Qt::CTRL | Qt::Key_R)}},
        {33193, "&À propos", {}},
        {33139, "Annuler", {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)}},
        {33134, "Rétablir", {K(Qt::CTRL | Qt::Key_Y)}},
        {57665, "&Quitter", {}},
        {57664, "À propos de Zizarir", {}},
        {33188, "Nouvelle version disponible", {}},
        {210, "Par défaut", {}},
        {215, "Style &bleu", {}},
        {216, "Style &noir", {}},
        {217, "Style a&rgenté", {}},
        {218, "Style cya&n", {}},
        {219, "&Classique", {}},
        {33180, ".", {}},
        {33110, "Standard", {}},
        {33111, "Flèche pour DF", {}},
        {33112, "Asso simplifiée", {}},
        {33148, ".", {}},
        {33113, "Standard", {}},
        {33114, "Simplifié", {}},
        {32788, ".", {}},
        {33115, "Standard", {}},
        {33116, "Crow’s foot", {}},
        {33108, "Rubriques", {}},
        {33126, "Types données", {}},
        {33130, "Illustrations", {}},
        {33182, "Zoom      100%", {}},
        {33181, "Ajuster à la fenêtre", {}},
        {32783, "Zoom", {}},
        {33128, "50%", {}},
        {32790, "100%", {}},
        {33129, "150%", {}},
        {32773, "Sélection", {}},
        {33195, "Prof", {}},
        {32771, "Entité", {}},
        {32772, "Association", {}},
        {33163, "Héritage", {}},
        {33164, "Contrainte", {}},
        {33165, "CIF", {}},
        {33166, "Règle", {}},
        {33173, "Lien", {}},
        {32775, "Cassure", {}},
        {33143, "Sous-modèle", {}},
        {32776, "Texte", {}},
        {33167, "Ligne", {}},
        {33171, "Flèche", {}},
        {33168, "Rectangle", {}},
        {33170, "Ellipse", {}},
        {33196, "Crayon", {}},
        {33172, "Image", {}},
        {33132, "Couper", {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)}},
        {33109, "Copier", {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)}},
        {33133, "Coller", {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)}},
        {33250, "Supprimer", {K(Qt::Key_Delete)}},
        {33251, "Transformer les associations en entités", {K(Qt::CTRL | Qt::Key_D)}},
        {33197, "Tout sélectionner", {}},
        {33185, "Inverser la sélection", {}},
        {33120, "Passer la sélection au premier plan", {}},
        {33122, "Monter la sélection", {}},
        {33199, "Passer toutes les illustrations au premier plan", {}},
        {33121, "Passer la sélection au dernier plan", {}},
        {33123, "Descendre la sélection", {}},
        {33198, "Passer toutes les illustrations au dernier plan", {}},
        {33155, "Aligner la sélection à gauche", {}},
        {33157, "Centrer la sélection", {}},
        {33158, "Aligner la sélection à droite", {}},
        {33159, "Aligner la sélection en haut", {}},
        {33160, "Centrer la sélection", {}},
        {33161, "Aligner la sélection en bas", {}},
        {33212, "Activer la grille", {}},
        {33213, "Activer la grille fine", {}},
        {33214, "Désactiver la grille", {}},
        {32785, "Activer grille", {}},
        {32786, "Afficher grille", {}},
        {33222, "Vue", {}},
        {131, "Organiser", {}},
        {57648, "&Nouvelle fenêtre", {}},
        {32787, "Propriétés", {}},
        {33149, "MLD textuel", {}},
        {33147, "Script LDD", {}},
        {33221, "Nouvelle vue", {}},
        {57680, "Volet suivant", {K(Qt::Key_F6)}},
        {57681, "Volet précédent", {K(Qt::SHIFT | Qt::Key_F6)}},
    };

    const std::vector<ActionRow>& table = ActionTable();
    // Equal sizes, together with every expected id found and no id twice in the table, leave no
    // room for a row the list does not know. This holds as long as the list itself repeats no id.
    EXPECT_EQ(table.size(), std::size(expected));
    for (const Expected& e : expected) {
        const ActionRow* row = FindActionRow(e.id);
        // Stops the test at the first id not found, because the next lines read through the
        // pointer. The id is printed, as the row has nothing else to show.
        ASSERT_NE(row, nullptr) << e.id;
        EXPECT_EQ(row->text, QString::fromUtf8(e.text)) << e.id;
        // Parsed sequences are compared, not the shortcut texts, so another spelling of the same
        // key passes, while two keys in swapped order do not.
        EXPECT_EQ(Keys(row->shortcut), e.keys) << e.id;
    }

    QSet<int> ids;
    // Shared by all the rows, not reset for each one: Qt treats a key held by two actions of the
    // same window as ambiguous and triggers neither.
    QSet<QKeySequence> keys;
    for (const ActionRow& row : table) {
        EXPECT_FALSE(ids.contains(row.id)) << "twice: " << row.id;
        ids.insert(row.id);
        for (const QKeySequence& key : Keys(row.shortcut)) {
            // A stray '|' at the start or end of a shortcut leaves an empty part, which becomes an
            // empty sequence and is caught here.
            EXPECT_FALSE(key.isEmpty()) << row.id << " " << row.shortcut.toStdString();
            EXPECT_FALSE(keys.contains(key)) << "key twice: " << key.toString().toStdString();
            keys.insert(key);
        }
        // A command offered is carried out; a control acts through its widget, and a command
        // not built is shown disabled; neither has a handler.
        const bool handled = !std::holds_alternative<std::monostate>(row.handler);
        // The equality works both ways: a missing handler on an offered command fails, and so does
        // a handler on a control or on an unavailable command. std::monostate is the variant's "no
        // handler" state.
        EXPECT_EQ(handled, row.available && !row.control) << row.id;
    }
    // The controls: the zoom label and the zoom slider; the one command not built.
    for (int id : {33182, 32783})
        EXPECT_TRUE(FindActionRow(id)->control) << id;
    // Read without a null check, as the loop over the expected rows has already stopped the test
    // if this id was absent.
    EXPECT_FALSE(FindActionRow(33190)->available);
}
