#include "report_support.h"

#include <gtest/gtest.h>

namespace reporttest {

std::unique_ptr<platform::report::Report> reportFrom(const QString& members, const QString& name)
{
    const QString text = QStringLiteral("{ \"format\": \"rehabmed-report/1\"%1%2 }")
                             .arg(members.trimmed().isEmpty() ? QString() : QStringLiteral(", "), members);
    return platform::report::Report::fromText(text.toUtf8(), name);
}

platform::RowSet rows(const QStringList& columns, const std::vector<std::vector<QVariant>>& values)
{
    platform::RowSet rs(columns);
    for (const auto& r : values)
        rs.appendRow(r);
    return rs;
}

platform::report::QueryRunner RecordingRunner::runner()
{
    return [this](const QString& sql, const QVariantList& params) {
        calls.push_back({sql, params});
        return answer ? answer(sql, params) : platform::RowSet();
    };
}

} // namespace reporttest
