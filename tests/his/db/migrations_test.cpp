// The migrations are one list of steps: every DDL file of the program's
// migrations is the step of the version its name numbers, each version
// once, in order from 2, and the schema's files are the tables and then
// those steps.
#include "his/db/Migrations.h"
#include "his/db/Schema.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace his::db;

TEST(Migrations, EveryMigrationFileIsTheStepOfItsVersionInOrder)
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/schema/migrations"));
    while (it.hasNext())
        files << it.next();
    files.sort();
    ASSERT_FALSE(files.isEmpty());

    QStringList stepped;
    int version = 1;
    for (const MigrationStep& step : MigrationSteps()) {
        SCOPED_TRACE(step.version);
        EXPECT_EQ(step.version, ++version) << "one step for each version, in order";
        for (const QString& file : step.files) {
            static const QRegularExpression numbered(QStringLiteral("/(\\d{3})_[a-z0-9_]+\\.sql$"));
            const QRegularExpressionMatch m = numbered.match(file);
            ASSERT_TRUE(m.hasMatch()) << file.toStdString();
            EXPECT_EQ(m.captured(1).toInt(), step.version) << file.toStdString();
            stepped << file;
        }
    }
    EXPECT_EQ(stepped, files) << "every file a step, none missing";
    EXPECT_EQ(latestSchemaVersion(), version);
    EXPECT_EQ(schemaFiles().mid(schemaFiles().size() - stepped.size()), stepped);
}
