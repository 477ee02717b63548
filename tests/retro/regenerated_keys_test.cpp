// Scripts reverse-engineered and derived again: the names the columns of a composite
// foreign key come back with, tables that refer to one another, and names the system
// reserves.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "retro_support.h"
#include "sql_rules/sql_types.h"

using namespace retrotest;

namespace {

// Each case names the two columns of a foreign key to course (dept, no), and only the column list
// of that key is compared. The role moves behind the referenced name: req_dept and req_no come
// back as dept_req and no_req. Where the columns share no role, the first one decides, so x and y
// give dept_x and no_x.
TEST(RegeneratedKeys, CompositeForeignKeyColumnsComeBackWithTheNamesTheyReferToAndTheRoleAsSuffix)
{
    struct Case {
        const char* first;
        const char* second;
        const char* regenerated; // the foreign key's columns in the regenerated script
    };
    // "no" is a reserved word: the model names it "no_".
    const Case cases[] = {
        {"dept", "no", "dept, no_"},
        {"dept", "num", "dept, no_"},
        {"req_dept", "req_no", "dept_req, no_req"},
        {"dept_req", "no_req", "dept_req, no_req"},
        {"a_dept", "b_no", "dept_a, no_a"},
        {"course_dept", "course_num", "dept_course, no_course"},
        {"x", "y", "dept_x, no_x"},
    };
    // The group captures what stands between the parentheses. The pattern allows no space before
    // them, which is how the regenerated script writes a key, unlike the source script below.
    static const QRegularExpression foreignKey(QStringLiteral(R"(FOREIGN KEY\(([^)]*)\) REFERENCES course\()"));
    for (const Case& c : cases) {
        const QString script =
            QStringLiteral("CREATE TABLE course (dept CHAR(4) NOT NULL, no SMALLINT NOT NULL, PRIMARY KEY (dept, no));\n"
                           "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, %1 CHAR(4), %2 SMALLINT,\n"
                           "  FOREIGN KEY (%1, %2) REFERENCES course (dept, no));\n")
                .arg(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        const QString sql = RegeneratedSql(script, SGBD_POSTGRESQL);
        const QRegularExpressionMatch match = foreignKey.match(sql);
        // Without a match there is no column list to compare, so the test stops here and prints
        // the script.
        ASSERT_TRUE(match.hasMatch()) << c.first << "\n" << sql.toStdString();
        EXPECT_EQ(match.captured(1), QString::fromLatin1(c.regenerated)) << c.first << ", " << c.second;
    }
}

TEST(RegeneratedKeys, TablesThatReferToOneAnotherGiveAScriptUnlessEveryReferenceIsMandatory)
{
    // Both texts are put after the type of a column, so an empty one leaves the reference
    // optional.
    struct Case {
        const char* head;  // the constraint of dept.head_id
        const char* dept;  // the constraint of emp.dept_id
        bool script;
    };
    const Case cases[] = {
        {"", "", true},
        {"NOT NULL", "", true},
        {"", "NOT NULL", true},
        {"NOT NULL", "NOT NULL", false},
    };
    for (const Case& c : cases) {
        // The first table refers to emp before emp is created, so the reference has to be resolved
        // after both are read.
        const QString script =
            QStringLiteral("CREATE TABLE dept (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40),\n"
                           "  head_id INTEGER %1 REFERENCES emp (id));\n"
                           "CREATE TABLE emp (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40),\n"
                           "  dept_id INTEGER %2 REFERENCES dept (id));\n")
                .arg(QString::fromLatin1(c.head), QString::fromLatin1(c.dept));
        const QString sql = RegeneratedSql(script, SGBD_POSTGRESQL);
        // With both references mandatory the result is an error message in place of a script, so
        // there are no tables to look for.
        if (!c.script) {
            EXPECT_TRUE(sql.startsWith(QStringLiteral("Impossible de générer le script SQL"))) << sql.toStdString();
            continue;
        }
        EXPECT_TRUE(sql.contains(QStringLiteral("CREATE TABLE dept("))) << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("CREATE TABLE emp("))) << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("FOREIGN KEY(head_id) REFERENCES emp(id)"))) << sql.toStdString();
        EXPECT_TRUE(sql.contains(QStringLiteral("FOREIGN KEY(dept_id) REFERENCES dept(id)"))) << sql.toStdString();
        // Exactly two such keys, one for each table, show that the cycle added no further table
        // keyed by id.
        EXPECT_EQ(sql.count(QStringLiteral("PRIMARY KEY(id)")), 2) << sql.toStdString();
    }
}

TEST(RegeneratedKeys, ANameTheSystemReservesComesBackQuoted)
{
    // SQL Server reserves LINENO: the script that names the column so must quote it.
    const QString sql = RegeneratedSql(QStringLiteral("CREATE TABLE [OrderLine] (\n"
                                                      "  [OrderId] INT NOT NULL,\n"
                                                      "  [LineNo] INT NOT NULL,\n"
                                                      "  [Qty] INT NULL,\n"
                                                      "  PRIMARY KEY ([OrderId], [LineNo]));\n"
                                                      "GO\n"),
                                       SGBD_SQLSERVER);
    // The source puts brackets around each name, but only LineNo keeps them, both in its column
    // and in the primary key. OrderId and Qty come back bare, so the quoting follows the name and
    // is not copied from the source.
    EXPECT_TRUE(sql.contains(QStringLiteral("   [LineNo] INT,\n"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("PRIMARY KEY(OrderId, [LineNo])"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("   Qty INT"))) << sql.toStdString();
}

} // namespace
